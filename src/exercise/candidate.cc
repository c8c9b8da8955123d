/*
 * Draws random exercises as sets of attribute ids, judges whether one is fit to use, and turns it
 * into named input or text. Dependencies are drawn first, because schemas are often built around
 * one of them. A draw may still fall short, so looks_like_exercise has to be asked before a
 * candidate is used. Id sets are kept ascending throughout, which the duplicate and containment
 * tests rely on, and lhs[d] and rhs[d] together form dependency d.
 */
#include "exercise/candidate.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "analysis/closure/closure_engine.h"
#include "model/types.h"

namespace fdpreserve::exercise {
using namespace core;

namespace {

// `k` different attributes below `n` outside `taken`, ascending; fewer when
// there are not that many. A partial Fisher-Yates shuffle of the attributes
// left, on the stack: candidates are drawn by the ten thousand.
std::vector<AttributeId> draw_set(std::size_t n, std::size_t k, std::span<const AttributeId> taken,
                                  RandomSource& random) {
  // The pool has a fixed size, so n must not exceed kMaxAttributes.
  std::array<AttributeId, kMaxAttributes> pool{};
  std::size_t size = 0;
  for (AttributeId a = 0; a < n; ++a) {
    if (std::find(taken.begin(), taken.end(), a) == taken.end()) pool[size++] = a;
  }
  k = std::min(k, size);
  // With n = 5 and 1 taken, the pool is 0 2 3 4. For k = 2, offsets 2 and 2 swap it to 3 2 0 4 and
  // then 3 4 0 2, so {3, 4} is chosen.
  for (std::size_t j = 0; j < k; ++j) {
    const std::size_t at = j + random.below(static_cast<std::uint32_t>(size - j));
    std::swap(pool[j], pool[at]);
  }
  std::vector<AttributeId> chosen(pool.begin(), pool.begin() + static_cast<std::ptrdiff_t>(k));
  // Sorting makes equal sets compare equal as vectors, whatever order they were drawn in.
  std::sort(chosen.begin(), chosen.end());
  return chosen;
}

// No dependency follows from the others, no left-side name is needed, no
// right-side name follows from the rest.
bool dependencies_look_right(const Candidate& candidate) {
  const std::size_t n = candidate.attribute_count;
  const std::size_t m = candidate.lhs.size();
  DependencyIndex index(n);
  for (std::size_t d = 0; d < m; ++d)
    index.add(candidate.lhs[d], candidate.rhs[d]);
  ClosureComputer closure(index, n);
  std::vector<char> left_out(m, 0);
  std::vector<AttributeId> start;
  auto none = [](std::uint32_t) {};
  auto go_on = [](AttributeId) { return true; };
  for (std::size_t d = 0; d < m; ++d) {
    const std::vector<AttributeId>& lhs = candidate.lhs[d];
    const std::vector<AttributeId>& rhs = candidate.rhs[d];
    // No name of the left side is needed: the rest reaches part of the right side.
    if (lhs.size() > 1) {
      // Dependency d itself stays in force here. With B->A and AB->C, dropping A leaves B, which
      // reaches A and then C, so A was not needed.
      for (std::size_t drop = 0; drop < lhs.size(); ++drop) {
        start.assign(lhs.begin(), lhs.end());
        start.erase(start.begin() + static_cast<std::ptrdiff_t>(drop));
        closure.run(start, none, go_on);
        for (AttributeId b : rhs) {
          if (closure.holds(b)) return false;
        }
      }
    }
    // A name of the right side follows from the other dependencies and the
    // rest of the right side.
    left_out[d] = 1;
    closure.leave_out(left_out);
    for (AttributeId b : rhs) {
      start.assign(lhs.begin(), lhs.end());
      // Leaving out d removes its whole right side, so the other right-side names are put in by
      // hand. For A->BC beside B->C, the start for C is {A, B}, which reaches C, and the set is
      // refused.
      for (AttributeId c : rhs) {
        if (c != b) start.push_back(c);
      }
      closure.run(start, none, go_on);
      if (closure.holds(b)) {
        closure.leave_out({});
        return false;
      }
    }
    // The next round's left-side test needs all dependencies in force again.
    left_out[d] = 0;
    closure.leave_out({});
  }
  return true;
}

// Left sides of one name mostly, two often, three now and then; right sides
// of one name, two at times.
void draw_dependencies(const ExerciseOptions& options, RandomSource& random, Candidate& candidate) {
  const std::size_t n = candidate.attribute_count;
  // The limit on tries ends the loop when no fitting dependency turns up, so fewer than asked may
  // come out. Refused draws count as tries too.
  for (std::size_t tries = 0; candidate.lhs.size() < options.dependencies && tries < 16 * n;
       ++tries) {
    const std::uint32_t roll = random.below(100);
    std::size_t lhs_size = roll < 55 ? 1 : roll < 95 ? 2 : 3;
    // The left side must leave at least one attribute for the right: with n = 3, a roll of 97 asks
    // for three names and gets two.
    lhs_size = std::min(lhs_size, n <= 4 ? n - 1 : lhs_size);
    lhs_size = std::min(lhs_size, n - 1);
    const std::size_t rhs_size = random.percent(25) && n - lhs_size >= 2 ? 2 : 1;
    std::vector<AttributeId> lhs = draw_set(n, lhs_size, {}, random);
    // Passing lhs as taken keeps the two sides disjoint, so no name determines itself.
    std::vector<AttributeId> rhs = draw_set(n, rhs_size, lhs, random);
    // A->B and A->C would both pass dependencies_look_right, so a repeated left side has to be
    // refused separately.
    if (std::find(candidate.lhs.begin(), candidate.lhs.end(), lhs) != candidate.lhs.end()) {
      continue;
    }
    // A dependency that the others imply, or that makes one of them
    // redundant, is drawn again.
    candidate.lhs.push_back(std::move(lhs));
    candidate.rhs.push_back(std::move(rhs));
    // The whole set is tested again, not just the newcomer: adding B->A to AB->C spoils the older
    // one. Both vectors are popped together to stay parallel.
    if (!dependencies_look_right(candidate)) {
      candidate.lhs.pop_back();
      candidate.rhs.pop_back();
    }
  }
}

void draw_schemas(const ExerciseOptions& options, RandomSource& random, Candidate& candidate) {
  const std::size_t n = candidate.attribute_count;
  if (options.schemas == 1) {
    std::vector<AttributeId> all(n);
    for (AttributeId a = 0; a < n; ++a)
      all[a] = a;
    candidate.schemas.push_back(std::move(all));
    return;
  }
  // Marks the attributes that some schema already holds, so that the leftovers can be placed at
  // the end.
  std::vector<char> covered(n, 0);
  for (std::size_t s = 0; s < options.schemas; ++s) {
    // For n = 6 this gives 2 to 4 names. It is a target, not a limit: a schema started from a
    // larger dependency keeps all its names.
    const std::size_t size = std::min(
        n - 1, 2 + static_cast<std::size_t>(
                       random.below(static_cast<std::uint32_t>(std::max<std::size_t>(1, n / 2)))));
    std::vector<AttributeId> schema;
    // Starting from both sides of a dependency puts that dependency wholly inside one schema. The
    // emptiness test comes first because there may be none to pick from.
    if (!candidate.lhs.empty() && random.percent(60)) {
      const std::uint32_t d = random.below(static_cast<std::uint32_t>(candidate.lhs.size()));
      schema = candidate.lhs[d];
      schema.insert(schema.end(), candidate.rhs[d].begin(), candidate.rhs[d].end());
      std::sort(schema.begin(), schema.end());
    }
    // The guard also keeps the unsigned subtraction below from wrapping when the dependency
    // already exceeds the target size.
    if (schema.size() < size) {
      std::vector<AttributeId> more = draw_set(n, size - schema.size(), schema, random);
      schema.insert(schema.end(), more.begin(), more.end());
      std::sort(schema.begin(), schema.end());
    }
    for (AttributeId a : schema)
      covered[a] = 1;
    candidate.schemas.push_back(std::move(schema));
  }
  // Each attribute no schema took goes into a random one, at its sorted place. This can make one
  // schema contain another, which looks_like_exercise refuses later.
  for (AttributeId a = 0; a < n; ++a) {
    if (covered[a] != 0) continue;
    std::vector<AttributeId>& schema =
        candidate.schemas[random.below(static_cast<std::uint32_t>(options.schemas))];
    schema.insert(std::upper_bound(schema.begin(), schema.end(), a), a);
  }
}

// Both sets must be ascending. Equal sets count as within each other, so repeated schemas are
// caught as well.
bool within(std::span<const AttributeId> inner, std::span<const AttributeId> outer) {
  return std::includes(outer.begin(), outer.end(), inner.begin(), inner.end());
}

}  // namespace

Candidate draw_candidate(const ExerciseOptions& options, RandomSource& random) {
  Candidate candidate;
  candidate.attribute_count = options.attributes;
  draw_dependencies(options, random, candidate);
  draw_schemas(options, random, candidate);
  return candidate;
}

// The cheap comparisons come first and the closure runs last, as many candidates may be tried for
// one that fits.
bool looks_like_exercise(const Candidate& candidate, std::size_t dependencies_asked) {
  const std::size_t n = candidate.attribute_count;
  const std::size_t m = candidate.lhs.size();
  if (m != dependencies_asked) return false;
  for (std::size_t i = 0; i < candidate.schemas.size(); ++i) {
    for (std::size_t j = 0; j < candidate.schemas.size(); ++j) {
      if (i != j && within(candidate.schemas[i], candidate.schemas[j])) return false;
    }
  }
  std::size_t names_on_dependencies = 0;
  for (std::size_t d = 0; d < m; ++d)
    names_on_dependencies += candidate.lhs[d].size() + candidate.rhs[d].size();
  // Every attribute must occur in a dependency, but only if there are enough places for them,
  // counted with repeats. With n = 5, A->B, B->C and C->A have six places yet miss D and E, so
  // they are refused; with n = 8 the same three would pass this test.
  if (names_on_dependencies >= n) {
    std::vector<char> named(n, 0);
    for (std::size_t d = 0; d < m; ++d) {
      for (AttributeId a : candidate.lhs[d])
        named[a] = 1;
      for (AttributeId a : candidate.rhs[d])
        named[a] = 1;
    }
    if (std::find(named.begin(), named.end(), 0) != named.end()) return false;
  }

  return dependencies_look_right(candidate);
}

namespace {

AttributeList named(const std::vector<AttributeId>& ids, const std::vector<std::string>& names) {
  AttributeList list;
  list.reserve(ids.size());
  for (AttributeId a : ids)
    list.push_back(names[a]);
  return list;
}

void append_names(std::string& text, const std::vector<AttributeId>& ids,
                  const std::vector<std::string>& names) {
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i > 0) text += ", ";
    text += names[ids[i]];
  }
}

}  // namespace

// Ids index into names, so there must be a name for each attribute of the candidate.
InternedInput interned(const Candidate& candidate, const std::vector<std::string>& names) {
  Decomposition decomposition;
  for (const std::vector<AttributeId>& schema : candidate.schemas)
    decomposition.push_back(named(schema, names));
  DependencySet dependencies;
  for (std::size_t d = 0; d < candidate.lhs.size(); ++d) {
    FunctionalDependency dependency;
    dependency.lhs = named(candidate.lhs[d], names);
    dependency.rhs = named(candidate.rhs[d], names);
    dependencies.push_back(std::move(dependency));
  }
  return intern(decomposition, dependencies);
}

// Two schemas and one dependency give "A, B", "B, C", an empty line and "A -> B", each with a line
// feed. The empty line is what ends the schema section for parse_input in src/cli/reader.cc, which
// also trims the spaces around names.
std::string input_text(const Candidate& candidate, const std::vector<std::string>& names) {
  std::string text;
  for (const std::vector<AttributeId>& schema : candidate.schemas) {
    append_names(text, schema, names);
    text += '\n';
  }
  text += '\n';
  for (std::size_t d = 0; d < candidate.lhs.size(); ++d) {
    append_names(text, candidate.lhs[d], names);
    text += " -> ";
    append_names(text, candidate.rhs[d], names);
    text += '\n';
  }
  return text;
}

}  // namespace fdpreserve::exercise
