#include "analysis/lossless/chase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>

#include "analysis/lossless/lossless_explanation.h"
#include "analysis/lossless/quick_join.h"
#include "analysis/preservation/cover.h"
#include "analysis/preservation/explanation.h"
#include "analysis/preservation/preservation.h"
#include "analysis/reference/brute_force.h"
#include "analysis/reference/random_input.h"
#include "analysis/reference/shapes.h"

namespace fdpreserve::core {

namespace {

using L = AttributeList;

FunctionalDependency fd(L lhs, L rhs) {
  return FunctionalDependency{lhs, rhs, 0};
}

ChaseResult chase_of(const InternedInput& input) {
  const DependencyIndex index(input.lhs, input.rhs, input.attribute_count());
  return chase(input.schemas, index, input.attribute_count());
}

NameSet names_of(const InternedInput& input, const std::vector<AttributeId>& ids) {
  NameSet names;
  for (AttributeId id : ids)
    names.emplace(input.name(id));
  return names;
}

std::vector<std::vector<unsigned>> rows_of(const ChaseResult& result, std::size_t row_count) {
  std::vector<std::vector<unsigned>> rows;
  const std::size_t width = result.attributes.size();
  EXPECT_EQ(result.tableau.size(), row_count * width);
  for (std::size_t r = 0; r < row_count; ++r) {
    auto begin = result.tableau.begin() + static_cast<std::ptrdiff_t>(r * width);
    rows.emplace_back(begin, begin + static_cast<std::ptrdiff_t>(width));
  }
  return rows;
}

TEST(Chase, TextbookCases) {
  struct Case {
    const char* what;
    Decomposition schemas;
    DependencySet dependencies;
    bool lossless;
  };
  const Case cases[] = {
      // Two sub-schemas: lossless exactly when their common names determine
      // one of them.
      {"common part determines the second", {{"A", "B"}, {"B", "C"}}, {fd({"B"}, {"C"})}, true},
      {"common part determines the first", {{"A", "B"}, {"B", "C"}}, {fd({"B"}, {"A"})}, true},
      {"common part determines neither", {{"A", "B"}, {"B", "C"}}, {fd({"A"}, {"B"})}, false},
      {"nothing in common", {{"A"}, {"B"}}, {fd({"A"}, {"B"})}, false},
      {"common part determines a part",
       {{"A", "B", "C"}, {"A", "D", "E"}},
       {fd({"A"}, {"D"})},
       false},
      {"student, course, teacher",
       {{"Student", "Teacher"}, {"Course", "Teacher"}},
       {fd({"Student", "Course"}, {"Teacher"}), fd({"Teacher"}, {"Course"})},
       true},
      // Five sub-schemas where the chase has to equate unmarked values
      // before a row becomes whole.
      {"unmarked values equated first",
       {{"A", "D"}, {"A", "B"}, {"B", "E"}, {"C", "D", "E"}, {"A", "E"}},
       {fd({"A"}, {"C"}), fd({"B"}, {"C"}), fd({"C"}, {"D"}), fd({"D", "E"}, {"C"}),
        fd({"C", "E"}, {"A"})},
       true},
      // The common name determines C only through H, outside every
      // sub-schema: the dependencies on R still hold it.
      {"through a name outside",
       {{"A", "B"}, {"A", "C"}},
       {fd({"A"}, {"H"}), fd({"H"}, {"C"})},
       true},
      // C joins rows 1 and 2 and rows 2 and 3, but it lies outside R: on R,
      // A or B alone determines nothing, so rows 1 and 3 never agree on
      // more than D. Chasing with the names outside as columns would make
      // row 3 whole.
      {"names outside do not link rows",
       {{"A", "D", "E"}, {"A", "B"}, {"B", "D"}, {"A", "E"}},
       {fd({"A"}, {"C"}), fd({"B"}, {"C"}), fd({"C", "D"}, {"E"}), fd({"E"}, {"A"})},
       false},
      {"one sub-schema", {{"A", "B"}}, {}, true},
      {"a repeated empty sub-schema", {{}, {}}, {}, true},
      {"empty left side", {{"A"}, {"B"}}, {fd({}, {"B"})}, true},
  };
  for (const Case& c : cases) {
    const InternedInput input = intern(c.schemas, c.dependencies);
    const ChaseResult result = chase_of(input);
    EXPECT_EQ(result.lossless, c.lossless) << c.what;
    EXPECT_EQ(result.whole_row.has_value(), c.lossless) << c.what;
    EXPECT_EQ(lossless_by_definition(c.schemas, c.dependencies), c.lossless) << c.what;
  }
}

TEST(Chase, NoSubSchemaHasNoJoin) {
  const ChaseResult result = chase_of(intern({}, {fd({"A"}, {"B"})}));
  EXPECT_FALSE(result.lossless.has_value());
  EXPECT_TRUE(result.tableau.empty());
}

TEST(Chase, StepsOfTheTextbookChase) {
  const InternedInput input = intern({{"A", "B"}, {"B", "C"}}, {fd({"B"}, {"C"})});
  const ChaseResult result = chase_of(input);
  ASSERT_EQ(result.steps.size(), 1u);
  EXPECT_EQ(result.steps[0].first_row, 0u);
  EXPECT_EQ(result.steps[0].second_row, 1u);
  EXPECT_EQ(names_of(input, result.steps[0].agree), (NameSet{"B"}));
  EXPECT_EQ(names_of(input, result.steps[0].equated), (NameSet{"C"}));
  EXPECT_EQ(result.whole_row, 0u);
  // Row 1 whole; row 2 keeps its own value on A.
  EXPECT_EQ(result.tableau, (std::vector<std::uint32_t>{0, 0, 0, 2, 0, 0}));
}

// Against the literal chase on small random inputs with every oddity the
// reader lets through: the verdict, the final tableau of a lossy join up to
// the names of its values, the counterexample's properties, the key, and the
// full repair.
TEST(Chase, AgreesWithTheDefinition) {
  std::mt19937 random(20261215);
  int lossless = 0;
  int lossy = 0;
  int repaired = 0;
  for (int i = 0; i < 4000; ++i) {
    const SmallInput small = random_small_input(random);
    const InternedInput input = intern(small.decomposition, small.dependencies);
    const Explanation preservation = explain_preservation(input);
    const LosslessExplanation e =
        explain_lossless_join(input, preservation, implying_subset(input));
    const ChaseResult& result = e.chase;
    std::string what = "input " + std::to_string(i);
    std::vector<Attribute> columns;
    const auto slow = chase_by_definition(small.decomposition, small.dependencies, columns);
    if (small.decomposition.empty()) {
      EXPECT_FALSE(result.lossless.has_value()) << what;
      EXPECT_TRUE(e.key.empty()) << what;
      continue;
    }
    ASSERT_TRUE(result.lossless.has_value()) << what;
    ASSERT_EQ(names_of(input, result.attributes), NameSet(columns.begin(), columns.end()));
    if (*result.lossless) {
      ++lossless;
      ASSERT_TRUE(result.whole_row.has_value()) << what;
      EXPECT_TRUE(row_is_whole(slow[*result.whole_row])) << what;
      EXPECT_TRUE(row_is_whole(rows_of(result, slow.size())[*result.whole_row])) << what;
    } else {
      ++lossy;
      EXPECT_FALSE(std::any_of(slow.begin(), slow.end(), row_is_whole)) << what;
      const auto rows = rows_of(result, slow.size());
      EXPECT_EQ(rows, slow) << what;
      EXPECT_TRUE(satisfies_dependencies_on(rows, columns, small.dependencies)) << what;
      for (std::size_t r = 0; r < rows.size(); ++r) {
        for (const Attribute& a : small.decomposition[r]) {
          auto c = std::find(columns.begin(), columns.end(), a) - columns.begin();
          EXPECT_EQ(rows[r][static_cast<std::size_t>(c)], 0u) << what;
        }
      }
    }
    EXPECT_TRUE(is_key_by_definition(names_of(input, e.key),
                                     NameSet(columns.begin(), columns.end()), small.dependencies))
        << what;
    // Both repairs added: preserving and lossless, by the definitions.
    Decomposition full = small.decomposition;
    for (const auto* added : {&preservation.repair, &e.repair}) {
      for (const std::vector<AttributeId>& schema : *added) {
        NameSet names = names_of(input, schema);
        full.emplace_back(names.begin(), names.end());
      }
    }
    repaired += e.repair.empty() ? 0 : 1;
    EXPECT_TRUE(e.repair_holds) << what;
    // The budget is ample: the tests run again decide, no rule stands in.
    EXPECT_EQ(e.repair_basis, RepairBasis::checked) << what;
    EXPECT_TRUE(preserved_by_definition(full, small.dependencies)) << what;
    const auto slow_full = chase_by_definition(full, small.dependencies, columns);
    EXPECT_TRUE(std::any_of(slow_full.begin(), slow_full.end(), row_is_whole)) << what;
  }
  std::printf("lossless %d lossy %d repaired %d\n", lossless, lossy, repaired);
  EXPECT_GE(lossless, 300);
  EXPECT_GE(lossy, 300);
  EXPECT_GE(repaired, 100);
}

QuickJoin quick_of(const InternedInput& input, std::uint64_t budget = kDefaultWorkBudget) {
  const DependencyIndex index(input.lhs, input.rhs, input.attribute_count());
  ClosureComputer closure(index, input.attribute_count());
  const IdLists members = distinct_sorted(input.schemas);
  std::vector<AttributeId> attributes = members.ids;
  keep_distinct_sorted(attributes);
  WorkBudget work{budget};
  return quick_join_test(members, attributes, closure, work);
}

// The quick tests against the literal chase: when they decide, they decide
// as it does, and the row they name becomes whole in it.
void expect_quick_agrees(const Decomposition& decomposition, const DependencySet& dependencies,
                         const QuickJoin& quick, const std::string& what) {
  if (!quick.lossless) return;
  std::vector<Attribute> columns;
  const auto slow = chase_by_definition(decomposition, dependencies, columns);
  EXPECT_EQ(*quick.lossless, std::any_of(slow.begin(), slow.end(), row_is_whole)) << what;
  EXPECT_EQ(quick.whole_row.has_value(), *quick.lossless) << what;
  if (quick.whole_row) {
    ASSERT_LT(*quick.whole_row, slow.size()) << what;
    EXPECT_TRUE(row_is_whole(slow[*quick.whole_row])) << what;
  }
}

// Stars, chains, trees, vertical partitions and wide relations are decided
// by the quick tests alone, as the literal chase decides them; large ones
// within a budget of a few units per id of the input, with the row the
// quick tests name and without the chase's tableau.
TEST(Chase, ShapesAreDecidedQuicklyAsTheLiteralChaseDecides) {
  std::mt19937 random(20261216);
  for (Shape shape : kShapes) {
    for (int n : {1, 2, 5, 12, 30}) {
      const std::string what = std::string(shape_name(shape)) + " of " + std::to_string(n);
      const ShapeInput small = shape_input(shape, n, random);
      EXPECT_EQ(lossless_by_definition(small.decomposition, small.dependencies), small.lossless)
          << what;
      const InternedInput input = intern(small.decomposition, small.dependencies);
      const QuickJoin quick = quick_of(input);
      ASSERT_TRUE(quick.lossless.has_value()) << what;
      expect_quick_agrees(small.decomposition, small.dependencies, quick, what);
      EXPECT_EQ(chase_of(input).lossless, small.lossless) << what;
    }
    const ShapeInput large = shape_input(shape, 3000, random);
    const InternedInput input = intern(large.decomposition, large.dependencies);
    const DependencyIndex index(input.lhs, input.rhs, input.attribute_count());
    ChaseLimits limits;
    limits.work = 20 * (input.schemas.ids.size() + input.lhs.ids.size() + input.rhs.ids.size());
    const ChaseResult result = chase(input.schemas, index, input.attribute_count(), limits);
    EXPECT_TRUE(result.decided) << shape_name(shape);
    EXPECT_EQ(result.lossless, large.lossless) << shape_name(shape);
    EXPECT_EQ(result.whole_row, quick_of(input).whole_row) << shape_name(shape);
    if (input.schemas.size() > 1) {
      EXPECT_TRUE(result.tableau.empty()) << shape_name(shape);
    }
  }
}

TEST(Chase, QuickTestsAgreeWithTheDefinition) {
  std::mt19937 random(1216);
  int decided = 0;
  for (int i = 0; i < 4000; ++i) {
    const SmallInput small = random_small_input(random);
    const QuickJoin quick = quick_of(intern(small.decomposition, small.dependencies));
    expect_quick_agrees(small.decomposition, small.dependencies, quick,
                        "input " + std::to_string(i));
    decided += quick.lossless ? 1 : 0;
  }
  EXPECT_GE(decided, 2000);
}

// Under a small budget the join is decided as the literal chase decides it,
// with its counterexample, or left open (no verdict, no steps), never
// answered otherwise; the full repair still holds by the definitions. The
// verdict names the test that gave it, and the full repair what it rests on.
TEST(Chase, SmallBudgetsLeaveTheJoinOpenOrDecideItRight) {
  std::mt19937 random(161216);
  int open = 0;
  int decided = 0;
  int by_quick_tests = 0;
  int by_theorem = 0;
  for (int i = 0; i < 4000; ++i) {
    const SmallInput small = random_small_input(random);
    if (small.decomposition.empty()) continue;
    const InternedInput input = intern(small.decomposition, small.dependencies);
    const std::string what = "input " + std::to_string(i);
    ChaseLimits limits;
    limits.work = random() % 30;
    const Explanation preservation = explain_preservation(input);
    const LosslessExplanation e =
        explain_lossless_join(input, preservation, implying_subset(input), limits);
    const ChaseResult& result = e.chase;
    std::vector<Attribute> columns;
    const auto slow = chase_by_definition(small.decomposition, small.dependencies, columns);
    if (!result.decided) {
      ++open;
      EXPECT_FALSE(result.lossless.has_value()) << what;
      EXPECT_TRUE(result.steps.empty() && result.tableau.empty()) << what;
      EXPECT_FALSE(result.steps_complete) << what;
    } else {
      ++decided;
      ASSERT_TRUE(result.lossless.has_value()) << what;
      EXPECT_EQ(*result.lossless, std::any_of(slow.begin(), slow.end(), row_is_whole)) << what;
      if (result.whole_row) {
        EXPECT_TRUE(row_is_whole(slow[*result.whole_row])) << what;
      }
      if (!*result.lossless && !result.tableau.empty()) {
        EXPECT_EQ(rows_of(result, slow.size()), slow) << what;
      }
      // On a small input the chase leaves its tableau whenever it ran to a
      // verdict (one with a column at least): without one, only the quick
      // tests can have given it.
      if (!result.attributes.empty()) {
        EXPECT_EQ(result.by_quick_tests, result.tableau.empty()) << what;
      }
      if (result.by_quick_tests) {
        ++by_quick_tests;
        EXPECT_TRUE(result.steps.empty()) << what;
      }
    }
    Decomposition full = small.decomposition;
    for (const auto* added : {&preservation.repair, &e.repair}) {
      for (const std::vector<AttributeId>& schema : *added) {
        NameSet names = names_of(input, schema);
        full.emplace_back(names.begin(), names.end());
      }
    }
    EXPECT_TRUE(e.repair_holds) << what;
    EXPECT_TRUE(lossless_by_definition(full, small.dependencies)) << what;
    if (e.repair_basis == RepairBasis::theorem) {
      // What the rule needs holds by the definitions: the repaired
      // decomposition preserves the dependencies and the sub-schema added
      // last is a key of all its attributes.
      ++by_theorem;
      ASSERT_FALSE(e.repair.empty()) << what;
      EXPECT_TRUE(preserved_by_definition(full, small.dependencies)) << what;
      NameSet relation;
      for (const std::vector<Attribute>& schema : full)
        relation.insert(schema.begin(), schema.end());
      EXPECT_TRUE(
          is_key_by_definition(names_of(input, e.repair.back()), relation, small.dependencies))
          << what;
    }
  }
  EXPECT_GE(open, 200);
  EXPECT_GE(decided, 1000);
  EXPECT_GE(by_quick_tests, 100);
  EXPECT_GE(by_theorem, 100);
}

// A, B | C, D with A -> B, C -> D, B -> C: B -> C is lost, and {B, C} added
// makes the join lossless (A reaches everything along the rows). One unit of
// work decides no chase, neither the input's nor the repaired one's: the key
// {A} is added and the full repair rests on the rule. With the default
// budget the chase run again decides it, and no key is needed.
TEST(Chase, FullRepairSaysWhatItRestsOn) {
  const InternedInput input =
      intern({{"A", "B"}, {"C", "D"}}, {fd({"A"}, {"B"}), fd({"C"}, {"D"}), fd({"B"}, {"C"})});
  const Explanation preservation = explain_preservation(input);
  struct Case {
    std::uint64_t work;
    RepairBasis basis;
    std::vector<NameSet> added;
  };
  for (const Case& c : {Case{1, RepairBasis::theorem, {{"A"}}},
                        Case{kDefaultWorkBudget, RepairBasis::checked, {}}}) {
    ChaseLimits limits;
    limits.work = c.work;
    const LosslessExplanation e =
        explain_lossless_join(input, preservation, implying_subset(input), limits);
    EXPECT_EQ(e.chase.decided, c.work != 1) << c.work;
    EXPECT_EQ(e.repair_basis, c.basis) << c.work;
    EXPECT_TRUE(e.repair_holds) << c.work;
    std::vector<NameSet> added;
    for (const std::vector<AttributeId>& schema : e.repair)
      added.push_back(names_of(input, schema));
    EXPECT_EQ(added, c.added) << c.work;
  }
}

}  // namespace

}  // namespace fdpreserve::core
