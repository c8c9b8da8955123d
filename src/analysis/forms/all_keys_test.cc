/*
 * Runs all_keys over inputs whose answers can be had independently and compares the results by
 * name. Random small inputs go through twice, once with the default budget, where the answer must
 * be complete, and once with a tiny limit, where a partial answer must still be true as far as it
 * goes. Families built from paired names then cover what is too large to check by definition:
 * there the keys are known by their shape and number. The shared helpers build those families and
 * check one answer or one key at a time.
 */
#include "analysis/forms/all_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "analysis/reference/brute_force.h"
#include "analysis/reference/forms_by_definition.h"
#include "analysis/reference/random_input.h"

namespace fdpreserve::core {

namespace {

// The order all_keys promises for its list, restated here so that the tests do not depend on its
// own comparison: {7} comes before {1, 2}, and {1, 2} before {1, 3}.
bool by_size_then_ids(const std::vector<AttributeId>& x, const std::vector<AttributeId>& y) {
  return x.size() != y.size() ? x.size() < y.size() : x < y;
}

// What any answer must satisfy, whatever the budget: every key listed is a
// key, in order; names listed prime are prime and names not listed either
// way are not; a complete list is every key.
void expect_consistent(const KeyList& found, const FormsByDefinition& truth,
                       const InternedInput& input, const NameSet& set) {
  // The reference works on names and all_keys on ids, so keys are translated before they are
  // looked up.
  std::vector<NameSet> keys;
  for (const std::vector<AttributeId>& key : found.keys) {
    keys.push_back(names_of(input, key));
    EXPECT_NE(std::find(truth.keys.begin(), truth.keys.end(), keys.back()), truth.keys.end());
  }
  EXPECT_TRUE(std::is_sorted(found.keys.begin(), found.keys.end(), by_size_then_ids));
  // Comparing neighbours finds every repeat only because the list was just checked to be sorted.
  EXPECT_EQ(std::adjacent_find(found.keys.begin(), found.keys.end()), found.keys.end());
  if (found.complete) {
    // Equal counts are enough: the keys listed are distinct and each is in the reference, so none
    // can be missing.
    EXPECT_EQ(keys.size(), truth.keys.size());
  }
  const NameSet prime = names_of(input, found.prime);
  const NameSet undecided = names_of(input, found.prime_undecided);
  // Undecided names pass unchecked, so an answer that leaves everything open is accepted here.
  // Callers that expect a full answer must also test complete and prime_complete().
  for (const Attribute& name : set) {
    if (prime.count(name)) {
      EXPECT_TRUE(truth.prime.count(name)) << name;
    } else if (!undecided.count(name)) {
      EXPECT_FALSE(truth.prime.count(name)) << name;
    }
  }
}

TEST(AllKeys, MatchTheDefinitionOnSmallInputs) {
  // The fixed seed repeats the same rounds on each run. The small limits below are drawn from this
  // generator too, so adding or removing a draw changes the later inputs and the counts checked at
  // the end.
  std::mt19937 random(20261215);
  int sets = 0, several_keys = 0, outside_names = 0, cut_short = 0;
  for (int round = 0; round < 5000; ++round) {
    const SmallInput small = random_form_input(random);
    const InternedInput input = intern(small.decomposition, small.dependencies);
    const std::vector<NameDependency> dependencies = as_name_sets(small.dependencies);
    const DependencyIndex index(input.lhs, input.rhs, input.attribute_count());
    ClosureComputer closure(index, input.attribute_count());
    // Every sub-schema, and all their names together.
    IdLists all_sets = input.schemas;
    // Reads from input.schemas, since all_sets.ids grows inside the loop. A name shared by two
    // sub-schemas is appended twice, which also exercises the dropping of repeats in all_keys.
    for (std::size_t s = 0; s < input.schemas.size(); ++s)
      all_sets.ids.insert(all_sets.ids.end(), input.schemas[s].begin(), input.schemas[s].end());
    all_sets.end_list();
    for (std::size_t s = 0; s < all_sets.size(); ++s) {
      const NameSet set = names_of(input, all_sets[s]);
      const FormsByDefinition truth = forms_by_definition(set, dependencies);
      ++sets;
      several_keys += truth.keys.size() > 1 ? 1 : 0;
      outside_names += set.size() < input.attribute_count() ? 1 : 0;

      WorkBudget budget;
      const KeyList found = all_keys(all_sets[s], closure, budget);
      EXPECT_TRUE(found.complete);
      EXPECT_TRUE(found.prime_complete());
      EXPECT_EQ(names_of(input, found.prime), truth.prime);
      expect_consistent(found, truth, input, set);

      // A limit from 0 to 119, so that runs stop at many different points of the search.
      WorkBudget small_budget{.limit = random() % 120};
      const KeyList partial = all_keys(all_sets[s], closure, small_budget);
      expect_consistent(partial, truth, input, set);
      // Use may pass the limit, but by no more than the size of the index plus one.
      EXPECT_LE(small_budget.used, small_budget.limit + index.size() + 1);
      cut_short += partial.complete && partial.prime_complete() ? 0 : 1;
    }
  }
  // These floors keep the test from passing on inputs that are too plain: enough sets must have
  // several keys, leave out some names, or run out of budget.
  EXPECT_GE(several_keys, 800);
  EXPECT_GE(outside_names, 5000);
  EXPECT_GE(cut_short, 2000);
  EXPECT_GE(sets, 15000);
}

// A1 <-> B1, ..., An <-> Bn: a key takes one name of each pair, 2^n keys.
struct Pairs {
  InternedInput input;
  std::vector<AttributeId> all;
};

Pairs pairs(int n) {
  Decomposition schemas(1);
  DependencySet dependencies;
  for (int i = 0; i < n; ++i) {
    const std::string number = std::to_string(i);
    const std::string a = 'A' + number, b = 'B' + number;
    schemas[0].push_back(a);
    schemas[0].push_back(b);
    dependencies.push_back({{a}, {b}, 0});
    dependencies.push_back({{b}, {a}, 0});
  }
  Pairs result{intern(schemas, dependencies), {}};
  result.all.resize(result.input.attribute_count());
  // Ids run from 0 without gaps, so this list is ascending and can be compared directly with
  // found.prime.
  for (AttributeId id = 0; id < result.all.size(); ++id)
    result.all[id] = id;
  return result;
}

// One name of each pair: the names, with their first letter dropped, are
// the pair numbers, each once.
bool one_of_each_pair(const InternedInput& input, const std::vector<AttributeId>& key, int n) {
  // "A12" and "B12" both count towards entry 12. A 0 at the end means a pair was missed, a 2 that
  // both its names were taken. Names must be one letter followed by a number below n.
  std::vector<int> seen(static_cast<std::size_t>(n), 0);
  for (AttributeId id : key)
    ++seen[static_cast<std::size_t>(std::stoi(std::string(input.name(id).substr(1))))];
  return std::all_of(seen.begin(), seen.end(), [](int c) { return c == 1; });
}

TEST(AllKeys, PairsHaveTwoToTheNKeys) {
  for (int n = 1; n <= 8; ++n) {
    const Pairs p = pairs(n);
    const DependencyIndex index(p.input.lhs, p.input.rhs, p.input.attribute_count());
    ClosureComputer closure(index, p.input.attribute_count());
    WorkBudget budget;
    const KeyList found = all_keys(p.all, closure, budget);
    ASSERT_TRUE(found.complete) << n;
    // With no repeats and one name of each pair in every key, 2^n keys can only be all of them: 8
    // for n = 3.
    EXPECT_EQ(found.keys.size(), std::size_t{1} << n);
    EXPECT_EQ(std::adjacent_find(found.keys.begin(), found.keys.end()), found.keys.end());
    for (const std::vector<AttributeId>& key : found.keys)
      EXPECT_TRUE(one_of_each_pair(p.input, key, n));
    EXPECT_EQ(found.prime, p.all);
  }
}

TEST(AllKeys, TooManyKeysStayWithinTheBudget) {
  for (int n : {20, 25, 30}) {
    const Pairs p = pairs(n);
    const DependencyIndex index(p.input.lhs, p.input.rhs, p.input.attribute_count());
    ClosureComputer closure(index, p.input.attribute_count());
    for (std::uint64_t limit : {std::uint64_t{0}, std::uint64_t{5000}, kDefaultWorkBudget}) {
      WorkBudget budget{.limit = limit};
      const KeyList found = all_keys(p.all, closure, budget);
      EXPECT_LE(budget.used, limit + index.size() + 1);
      EXPECT_FALSE(found.complete);
      EXPECT_TRUE(std::is_sorted(found.keys.begin(), found.keys.end(), by_size_then_ids));
      EXPECT_EQ(std::adjacent_find(found.keys.begin(), found.keys.end()), found.keys.end());
      for (const std::vector<AttributeId>& key : found.keys)
        EXPECT_TRUE(one_of_each_pair(p.input, key, n));
      // Every name is prime; whatever is not shown so must be left open.
      EXPECT_EQ(found.prime.size() + found.prime_undecided.size(), p.all.size());
      // The first key holds one name of each pair, and swapping in each partner gives n more keys.
      // For n = 20, 21 keys already show all 40 names to be prime, long before the list could be
      // complete.
      if (limit == kDefaultWorkBudget) {
        EXPECT_GT(found.keys.size(), 100u);
        EXPECT_EQ(found.prime, p.all);
      }
    }
  }
}

// Pairs A1 <-> B1, ..., An <-> Bn beside many free names F1..Fm and H -> all
// of them: H is in every key and the free names in none, so the keys are H
// with one name of each pair. Most names' closures are a name or two, one is
// nearly all of the set: the closures of single names are kept both ways.
TEST(AllKeys, WideSetWithOneNameThatBringsInTheRest) {
  // The set has 2007 names. The closure of a pair name adds one other, kept as a list since 1 * 4
  // < 2007; that of H adds 2000, kept as flags since 8000 is not below 2007.
  constexpr int kPairs = 3;
  constexpr int kFree = 2000;
  Decomposition schemas(1);
  DependencySet dependencies;
  Pairs p = pairs(kPairs);
  for (AttributeId id : p.all)
    schemas[0].emplace_back(p.input.name(id));
  // Dependencies are carried over by name because the wider schema is interned afresh. Each side
  // made by pairs() is a single name, hence the [0].
  for (std::size_t d = 0; d < p.input.lhs.size(); ++d) {
    dependencies.push_back({{std::string(p.input.name(p.input.lhs[d][0]))},
                            {std::string(p.input.name(p.input.rhs[d][0]))},
                            0});
  }
  FunctionalDependency brings{{"H"}, {}, 0};
  schemas[0].push_back("H");
  for (int f = 0; f < kFree; ++f) {
    schemas[0].push_back('F' + std::to_string(f));
    brings.rhs.push_back('F' + std::to_string(f));
  }
  dependencies.push_back(brings);
  const InternedInput input = intern(schemas, dependencies);
  const DependencyIndex index(input.lhs, input.rhs, input.attribute_count());
  ClosureComputer closure(index, input.attribute_count());
  std::vector<AttributeId> all(input.attribute_count());
  for (AttributeId id = 0; id < all.size(); ++id)
    all[id] = id;
  WorkBudget budget;
  const KeyList found = all_keys(all, closure, budget);
  ASSERT_TRUE(found.complete);
  ASSERT_EQ(found.keys.size(), std::size_t{1} << kPairs);
  for (const std::vector<AttributeId>& key : found.keys) {
    NameSet names = names_of(input, key);
    // Checks that H is in the key and removes it, as its name has no number for one_of_each_pair
    // to read.
    ASSERT_EQ(names.erase("H"), 1u);
    std::vector<AttributeId> rest;
    for (AttributeId id : key) {
      if (input.name(id) != "H") rest.push_back(id);
    }
    EXPECT_TRUE(one_of_each_pair(input, rest, kPairs));
  }
  NameSet prime = names_of(input, found.prime);
  // Six pair names and H make seven, which leaves no room for a free name.
  EXPECT_EQ(prime.size(), 2 * kPairs + 1);
  EXPECT_EQ(prime.count("H"), 1u);
}

}  // namespace

}  // namespace fdpreserve::core
