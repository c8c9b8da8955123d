#include "analysis/mvd/mixed_chase.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "analysis/mvd/fourth_decomposition.h"
#include "analysis/mvd/mixed_quick_join.h"
#include "analysis/reference/mvd_by_definition.h"
#include "analysis/reference/random_input.h"

namespace fdpreserve::core {

namespace {

std::vector<NameSet> schema_names(const InternedInput& input, const IdLists& schemas) {
  std::vector<NameSet> sets;
  for (std::size_t s = 0; s < schemas.size(); ++s)
    sets.push_back(names_of(input, schemas[s]));
  return sets;
}

bool lossless_by_definition(const MixedByDefinition& truth, const std::vector<NameSet>& schemas) {
  std::vector<Attribute> columns;
  return has_whole_row(mixed_chase_by_definition(truth, schemas, columns), columns, schemas);
}

// Whether `rows` (columns by id) satisfy every dependency of `input`.
bool satisfies(const std::vector<std::vector<std::uint32_t>>& rows, const InternedInput& input) {
  auto agree = [](const auto& s, const auto& t, std::span<const AttributeId> on) {
    return std::all_of(on.begin(), on.end(), [&](AttributeId a) { return s[a] == t[a]; });
  };
  for (const auto& s : rows) {
    for (const auto& t : rows) {
      for (std::size_t d = 0; d < input.lhs.size(); ++d) {
        if (agree(s, t, input.lhs[d]) && !agree(s, t, input.rhs[d])) return false;
      }
      for (std::size_t d = 0; d < input.mvd_lhs.size(); ++d) {
        if (!agree(s, t, input.mvd_lhs[d])) continue;
        std::vector<std::uint32_t> want = t;
        for (AttributeId a : input.mvd_lhs[d])
          want[a] = s[a];
        for (AttributeId a : input.mvd_rhs[d])
          want[a] = s[a];
        if (std::find(rows.begin(), rows.end(), want) == rows.end()) return false;
      }
    }
  }
  return true;
}

TEST(MixedChase, MatchesTheLiteralChaseOnSmallInputs) {
  std::mt19937 random(2812);
  int lossless = 0, lossy = 0, grown = 0, cut_short = 0;
  for (int round = 0; round < 1200; ++round) {
    MixedInput small = random_mixed_input(random);
    // More sub-schemas than the forms' inputs have, to make joins worth asking.
    if (random() % 2 == 0) small.decomposition.push_back({"A", "B", "C"});
    const InternedInput input = intern(small.decomposition, small.dependencies, small.multivalued);
    const MixedByDefinition truth = mixed_by_definition(input);
    const DependencyIndex index = functional_index(input);
    MixedClosure mixed(index, input.mvd_lhs, input.mvd_rhs, input.attribute_count());
    WorkBudget budget;
    const MixedChase chase = chase_with_multivalued(input.schemas, mixed, budget);
    const bool expected = lossless_by_definition(truth, schema_names(input, input.schemas));
    ASSERT_TRUE(chase.decided);
    ASSERT_EQ(chase.lossless, expected) << "round " << round;
    (expected ? lossless : lossy) += 1;
    grown += chase.rows.size() > input.schemas.size() ? 1 : 0;
    if (!expected) {
      // A counterexample: every dependency holds in it, and no row is whole.
      EXPECT_TRUE(satisfies(chase.rows, input)) << "round " << round;
    } else {
      ASSERT_TRUE(chase.whole_row.has_value());
      for (AttributeId a : input.schemas.ids)
        EXPECT_EQ(chase.rows[*chase.whole_row][a], 0u);
    }
    WorkBudget small_budget{.limit = random() % 40};
    const MixedChase partial = chase_with_multivalued(input.schemas, mixed, small_budget);
    if (partial.decided) {
      EXPECT_EQ(partial.lossless, expected);
    } else {
      EXPECT_FALSE(partial.lossless.has_value());
      ++cut_short;
    }
  }
  EXPECT_GE(lossless, 200);
  EXPECT_GE(lossy, 200);
  EXPECT_GE(grown, 100);
  EXPECT_GE(cut_short, 100);
}

// The quick test never calls a lossy join lossless, and decides most
// lossless ones, also those that only the multivalued dependencies make
// lossless (the functional ones alone leave them lossy by definition).
TEST(MixedQuickJoin, IsSoundAndDecidesMostLosslessJoins) {
  std::mt19937 random(1980);
  int lossless = 0, decided = 0, through_multivalued = 0;
  for (int round = 0; round < 1200; ++round) {
    MixedInput small = random_mixed_input(random);
    if (random() % 2 == 0) small.decomposition.push_back({"A", "B", "C"});
    const InternedInput input = intern(small.decomposition, small.dependencies, small.multivalued);
    const MixedByDefinition truth = mixed_by_definition(input);
    const DependencyIndex index = functional_index(input);
    MixedClosure mixed(index, input.mvd_lhs, input.mvd_rhs, input.attribute_count());
    const IdLists members = distinct_sorted(input.schemas);
    WorkBudget budget;
    const std::optional<std::uint32_t> whole = mixed_quick_join(members, mixed, budget);
    const std::vector<NameSet> schemas = schema_names(input, input.schemas);
    const bool expected = lossless_by_definition(truth, schemas);
    if (whole) {
      ASSERT_TRUE(expected) << "round " << round;
      ASSERT_LT(*whole, input.schemas.size());
    }
    if (!expected) continue;
    ++lossless;
    decided += whole ? 1 : 0;
    MixedByDefinition fds_alone = truth;
    fds_alone.mvds.clear();
    if (whole && !lossless_by_definition(fds_alone, schemas)) ++through_multivalued;
  }
  EXPECT_GE(decided * 10, lossless * 9) << decided << " of " << lossless;
  EXPECT_GE(through_multivalued, 100);
}

// A lossless join at scale: a chain of sub-schemas (ai, ai+1) joined by
// ai ->> ai+1 alone, where each step needs a multivalued dependency; the
// quick test decides it and the chase gives no rows, as its tableau is
// large.
TEST(MixedQuickJoin, DecidesALongChainOfMultivaluedDependencies) {
  constexpr int kLength = 300;
  Decomposition decomposition;
  MultivaluedSet mvds;
  auto name = [](int i) {
    Attribute a = std::to_string(i);
    a.insert(a.begin(), 'a');
    return a;
  };
  for (int i = 0; i + 1 < kLength; ++i) {
    const Attribute a = name(i);
    const Attribute b = name(i + 1);
    decomposition.push_back({a, b});
    mvds.push_back({{a}, {b}});
  }
  const InternedInput input = intern(decomposition, {}, mvds);
  const DependencyIndex index = functional_index(input);
  MixedClosure mixed(index, input.mvd_lhs, input.mvd_rhs, input.attribute_count());
  WorkBudget budget;
  const MixedChase chase = chase_with_multivalued(input.schemas, mixed, budget);
  EXPECT_EQ(chase.lossless, true);
  EXPECT_TRUE(chase.by_quick_tests);
  EXPECT_TRUE(chase.rows.empty());
  // Without the last dependency nothing joins the last sub-schema on: the
  // quick test does not call the join lossless.
  MultivaluedSet short_of_one(mvds.begin(), mvds.end() - 1);
  const InternedInput broken = intern(decomposition, {}, short_of_one);
  const DependencyIndex broken_index = functional_index(broken);
  MixedClosure broken_mixed(broken_index, broken.mvd_lhs, broken.mvd_rhs, broken.attribute_count());
  WorkBudget quick_budget;
  EXPECT_FALSE(mixed_quick_join(distinct_sorted(broken.schemas), broken_mixed, quick_budget));
}

// The budget bounds the tableau the chase builds, its first rows too: on
// pairs of names that share none, joined by nothing, the chase never holds
// more cells than it was given, and what it decides is right.
TEST(MixedChase, TheBudgetBoundsTheTableau) {
  auto name = [](int i) {
    Attribute a = std::to_string(i);
    a.insert(a.begin(), 'a');
    return a;
  };
  for (const int pairs : {4, 60}) {
    Decomposition decomposition;
    MultivaluedSet mvds;
    for (int i = 0; i < 2 * pairs; i += 2) {
      decomposition.push_back({name(i), name(i + 1)});
      mvds.push_back({{name(i)}, {name(i + 1)}});
    }
    const InternedInput input = intern(decomposition, {}, mvds);
    const DependencyIndex index = functional_index(input);
    MixedClosure mixed(index, input.mvd_lhs, input.mvd_rhs, input.attribute_count());
    const std::size_t columns = input.attribute_count();
    std::optional<bool> expected;
    if (pairs == 4) {
      expected =
          lossless_by_definition(mixed_by_definition(input), schema_names(input, input.schemas));
    }
    for (const std::uint64_t limit : {50U, 500U, 5'000U, 50'000U}) {
      WorkBudget budget{.limit = limit};
      const MixedChase chase = chase_with_multivalued(input.schemas, mixed, budget);
      EXPECT_LE(chase.rows.size() * columns, limit + columns) << pairs << " " << limit;
      if (chase.decided && expected) {
        EXPECT_EQ(chase.lossless, expected) << limit;
      }
    }
  }
}

// Every part in 4NF and the join lossless, both by definition; no part
// within another.
void expect_fourth_decomposition(const InternedInput& input, const MixedByDefinition& truth,
                                 const FourthDecomposition& design, const char* what) {
  ASSERT_TRUE(design.decided) << what;
  std::vector<AttributeId> relation = input.schemas.ids;
  keep_distinct_sorted(relation);
  std::vector<AttributeId> covered = design.schemas.ids;
  keep_distinct_sorted(covered);
  EXPECT_EQ(covered, relation) << what;
  const std::vector<NameSet> parts = schema_names(input, design.schemas);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    EXPECT_FALSE(fourth_form_violation(truth, parts[i]).has_value()) << what << " part " << i;
    for (std::size_t j = 0; j < parts.size(); ++j) {
      if (i != j) {
        EXPECT_FALSE(
            std::includes(parts[j].begin(), parts[j].end(), parts[i].begin(), parts[i].end()))
            << what;
      }
    }
  }
  EXPECT_TRUE(lossless_by_definition(truth, parts)) << what;
}

TEST(FourthDecomposition, IsLosslessAndInFourthFormOnSmallInputs) {
  std::mt19937 random(1977);
  int split = 0;
  for (int round = 0; round < 300; ++round) {
    const MixedInput small = random_mixed_input(random);
    const InternedInput input = intern(small.decomposition, small.dependencies, small.multivalued);
    const MixedByDefinition truth = mixed_by_definition(input);
    const DependencyIndex index = functional_index(input);
    MixedClosure mixed(index, input.mvd_lhs, input.mvd_rhs, input.attribute_count());
    std::vector<AttributeId> relation = input.schemas.ids;
    keep_distinct_sorted(relation);
    const FourthDecomposition design = decompose_into_fourth(relation, mixed);
    expect_fourth_decomposition(input, truth, design, "random");
    split += design.schemas.size() > 1 ? 1 : 0;
    // The tool's own chase agrees that the join is lossless.
    WorkBudget budget;
    EXPECT_EQ(chase_with_multivalued(design.schemas, mixed, budget).lossless, true);
  }
  EXPECT_GE(split, 100);
}

// Published exercises with multivalued dependencies. Whether R is in 4NF is
// the brute-force definition's answer; the decomposition must pass the
// definitions.
TEST(FourthDecomposition, TextbookExercises) {
  struct Case {
    const char* source;
    AttributeList relation;
    DependencySet fds;
    MultivaluedSet mvds;
  };
  const Case cases[] = {
      // Silberschatz, Korth and Sudarshan, Database System Concepts: the 4NF
      // decomposition of R = (A, B, C, G, H, I).
      {"Silberschatz et al.",
       {"A", "B", "C", "G", "H", "I"},
       {},
       {{{"A"}, {"B"}}, {{"B"}, {"H", "I"}}, {{"C", "G"}, {"H"}}}},
      // Elmasri and Navathe, Fundamentals of Database Systems: EMP.
      {"Elmasri and Navathe",
       {"Ename", "Pname", "Dname"},
       {},
       {{{"Ename"}, {"Pname"}}, {{"Ename"}, {"Dname"}}}},
      // Garcia-Molina, Ullman and Widom, Database Systems: the Complete Book:
      // drinkers with an address, phones and beers liked.
      {"Garcia-Molina et al.",
       {"name", "addr", "phone", "beer"},
       {{{"name"}, {"addr"}, 0}},
       {{{"name"}, {"phone"}}}},
      // Ramakrishnan and Gehrke, Database Management Systems: CTB.
      {"Ramakrishnan and Gehrke", {"course", "teacher", "book"}, {}, {{{"course"}, {"teacher"}}}},
  };
  for (const Case& c : cases) {
    const InternedInput input = intern({c.relation}, c.fds, c.mvds);
    const MixedByDefinition truth = mixed_by_definition(input);
    ASSERT_TRUE(fourth_form_violation(truth, names_of(input, input.schemas[0])).has_value())
        << c.source;
    const DependencyIndex index = functional_index(input);
    MixedClosure mixed(index, input.mvd_lhs, input.mvd_rhs, input.attribute_count());
    std::vector<AttributeId> relation = input.schemas.ids;
    keep_distinct_sorted(relation);
    const FourthDecomposition design = decompose_into_fourth(relation, mixed);
    EXPECT_GE(design.schemas.size(), 2u) << c.source;
    expect_fourth_decomposition(input, truth, design, c.source);
  }
}

}  // namespace

}  // namespace fdpreserve::core
