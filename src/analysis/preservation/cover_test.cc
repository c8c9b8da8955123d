#include "analysis/preservation/cover.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <string>

#include "analysis/reference/brute_force.h"
#include "analysis/reference/random_input.h"

namespace fdpreserve::core {

namespace {

std::string name(const char* prefix, int i) {
  std::string out = prefix;
  out += std::to_string(i);
  return out;
}

std::string name(int i) {
  return name("A", i);
}

// A chain A0 -> A1 -> ... -> An with, when asked, a dependency with an empty
// left side that brings A0 into every closure, and dependencies A_i, C ->
// D_i that reach down the chain: inputs whose checks close over the whole
// chain again and again.
SmallInput chain(int n, bool empty_left_side, bool two_name_sides) {
  SmallInput input;
  if (empty_left_side) input.dependencies.push_back({{}, {name(0)}, 0});
  for (int i = 0; i < n; ++i) {
    input.decomposition.push_back({name(i), name(i + 1)});
    input.dependencies.push_back({{name(i)}, {name(i + 1)}, 0});
  }
  if (two_name_sides) {
    for (int i = 0; i < n; ++i) {
      const std::string d = name("D", i);
      input.decomposition.push_back({name(i), "C", d});
      input.dependencies.push_back({{name(i), "C"}, {d, name(i + 1)}, 0});
    }
  }
  // Some implied ones, to be left out when the checks can afford it.
  input.dependencies.push_back({{name(0)}, {name(n)}, 0});
  input.dependencies.push_back({{name(1), "C"}, {name(2), name(n)}, 0});
  return input;
}

DependencySet as_dependencies(const InternedInput& input, const DependencyIndex& index) {
  DependencySet out;
  for (std::uint32_t d = 0; d < index.size(); ++d) {
    FunctionalDependency f;
    for (AttributeId a : index.lhs(d))
      f.lhs.emplace_back(input.name(a));
    for (AttributeId a : index.rhs(d))
      f.rhs.emplace_back(input.name(a));
    out.push_back(f);
  }
  return out;
}

// Whether every dependency of `these` follows from `those`, by the closure
// taken literally.
bool all_implied(const DependencySet& these, const DependencySet& those) {
  const std::vector<NameDependency> under = as_name_sets(those);
  for (const NameDependency& d : as_name_sets(these)) {
    const NameSet closure = closure_by_fixpoint(d.lhs, under);
    for (const Attribute& a : d.rhs) {
      if (!closure.contains(a)) return false;
    }
  }
  return true;
}

constexpr std::uint64_t kUnbounded = std::numeric_limits<std::uint64_t>::max();

// Whatever the work allowed for the checks, the subset is equivalent to the
// input: it implies every input dependency, and the input implies it.
TEST(ImplyingSubset, EquivalentToTheInputUnderAnyWork) {
  std::mt19937 random(20261218);
  std::vector<SmallInput> inputs = {chain(60, true, false), chain(60, false, true),
                                    chain(60, true, true), chain(1, true, true)};
  for (int i = 0; i < 200; ++i)
    inputs.push_back(random_small_input(random));
  const std::uint64_t works[] = {0, 1, 2, kImplyingWorkPerId, kUnbounded};
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const InternedInput input = intern(inputs[i].decomposition, inputs[i].dependencies);
    for (std::uint64_t work : works) {
      SCOPED_TRACE("input " + std::to_string(i) + ", work per id " + std::to_string(work));
      const DependencySet subset = as_dependencies(input, implying_subset(input, nullptr, work));
      EXPECT_TRUE(all_implied(inputs[i].dependencies, subset));
      EXPECT_TRUE(all_implied(subset, inputs[i].dependencies));
    }
  }
}

// With work enough, no member follows from those that joined before it;
// without, every dependency joins whole, merged by left side.
TEST(ImplyingSubset, LeavesOutImpliedDependenciesWhileTheWorkLasts) {
  const SmallInput small = chain(60, true, true);
  const InternedInput input = intern(small.decomposition, small.dependencies);

  const DependencySet checked = as_dependencies(input, implying_subset(input, nullptr, kUnbounded));
  for (std::size_t d = 0; d < checked.size(); ++d) {
    const DependencySet before(checked.begin(), checked.begin() + static_cast<std::ptrdiff_t>(d));
    EXPECT_FALSE(all_implied({checked[d]}, before)) << "member " << d;
    EXPECT_FALSE(checked[d].rhs.empty()) << "member " << d;
  }

  // Without work for the checks, one member per distinct left side.
  std::set<NameSet> left_sides;
  for (const NameDependency& d : as_name_sets(small.dependencies))
    left_sides.insert(d.lhs);
  EXPECT_EQ(implying_subset(input, nullptr, 0).size(), left_sides.size());
}

}  // namespace

}  // namespace fdpreserve::core
