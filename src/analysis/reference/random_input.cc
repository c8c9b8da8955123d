/*
 * Draws small random decompositions and dependencies for the exponential algorithms to handle. The
 * first generator picks names with replacement, so its lists can be empty or repeat a name; the
 * other two shuffle a fixed table and cut it, so a list there never repeats one. All draws advance
 * the caller's generator, so their order shapes the result.
 */
#include "analysis/reference/random_input.h"

#include <algorithm>

namespace fdpreserve::core {

SmallInput random_small_input(std::mt19937& random) {
  static const AttributeList kNames = {"A", "B", "C", "D", "E", "", "a", "A ", "B\xE1"};
  auto pick_list = [&](unsigned max_size, unsigned name_count) {
    AttributeList list(random() % (max_size + 1));
    for (Attribute& a : list)
      a = kNames[random() % name_count];
    return list;
  };
  SmallInput input;
  // Gives 3 to 9, the size of the table, so every index is valid; a small count makes shared names
  // likely.
  unsigned name_count = 3 + random() % (kNames.size() - 2);
  input.decomposition.resize(random() % 5);
  for (AttributeList& schema : input.decomposition)
    schema = pick_list(4, name_count);
  input.dependencies.resize(random() % 6);
  for (FunctionalDependency& d : input.dependencies) {
    // Braced initialisers are evaluated left to right, which fixes the order of the draws for the
    // two sides.
    d = FunctionalDependency{pick_list(random() % 8 == 0 ? 0 : 3, name_count),
                             pick_list(3, name_count), 0};
  }
  return input;
}

namespace {

// `size` of the names A..G, drawn at random, in a random order.
AttributeList random_names(std::mt19937& random, unsigned size) {
  static const AttributeList kNames = {"A", "B", "C", "D", "E", "F", "G"};
  AttributeList names = kNames;
  std::shuffle(names.begin(), names.end(), random);
  // The size must not exceed the seven names, or resize would pad with empty ones; the callers ask
  // for at most 6.
  names.resize(size);
  return names;
}

}  // namespace

SmallInput random_form_input(std::mt19937& random) {
  auto pick_set = [&](unsigned size) { return random_names(random, size); };
  SmallInput input;
  input.decomposition.resize(1 + random() % 4);
  for (AttributeList& schema : input.decomposition)
    schema = pick_set(2 + random() % 5);
  input.dependencies.resize(random() % 8);
  for (FunctionalDependency& d : input.dependencies) {
    // About one left side in ten is empty. The sides are drawn independently, so they may overlap.
    d = FunctionalDependency{pick_set(random() % 10 == 0 ? 0 : 1 + random() % 3),
                             pick_set(1 + random() % 2), 0};
  }
  return input;
}

MixedInput random_mixed_input(std::mt19937& random) {
  auto pick_set = [&](unsigned size) { return random_names(random, size); };
  MixedInput input;
  input.decomposition.resize(1 + random() % 3);
  for (AttributeList& schema : input.decomposition)
    schema = pick_set(2 + random() % 5);
  input.dependencies.resize(random() % 5);
  for (FunctionalDependency& d : input.dependencies) {
    d = FunctionalDependency{pick_set(random() % 8 == 0 ? 0 : 1 + random() % 2),
                             pick_set(1 + random() % 2), 0};
  }
  // At least one multivalued dependency is present, while the functional ones may be absent.
  input.multivalued.resize(1 + random() % 3);
  for (MultivaluedDependency& d : input.multivalued) {
    d = MultivaluedDependency{pick_set(random() % 8 == 0 ? 0 : 1 + random() % 2),
                              pick_set(1 + random() % 3)};
  }
  return input;
}

}  // namespace fdpreserve::core
