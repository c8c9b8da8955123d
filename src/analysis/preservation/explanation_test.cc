/*
 * Checks explain_preservation against answers written by hand and against a slow computation from
 * the definition. Two worked decompositions fix whole explanations, a table fixes the statuses of
 * edge cases, and a random test rebuilds the expected statuses, closures and missing names from
 * plain sets of names. Explanations speak in attribute ids, so ids are read back as names through
 * the same InternedInput that was explained. The recorded steps are not compared with a second
 * search in the random test but replayed one by one, which accepts any valid order of steps.
 */
#include "analysis/preservation/explanation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "analysis/preservation/preservation.h"
#include "analysis/reference/brute_force.h"
#include "analysis/reference/random_input.h"

namespace fdpreserve::core {

namespace {

using L = AttributeList;
using Status = DependencyStatus;

// Lets cases be written as two braced name lists; the third field is 0 for each dependency built
// here.
FunctionalDependency fd(L lhs, L rhs) {
  return FunctionalDependency{lhs, rhs, 0};
}

// Keeps the order and any repeats of the ids, so a comparison with the result also checks how the
// list is ordered.
L names_of(const InternedInput& input, const std::vector<AttributeId>& ids) {
  L names;
  for (AttributeId id : ids)
    names.emplace_back(input.name(id));
  return names;
}

// Drops order and repeats, so a caller that cares about either must also look at the id list
// itself, as the random test does with is_sorted and size().
NameSet set_of(const InternedInput& input, const std::vector<AttributeId>& ids) {
  L names = names_of(input, ids);
  return NameSet(names.begin(), names.end());
}

// One expected entry of a derivation, with names in place of the ids that a Step holds.
struct ExpectedStep {
  std::uint32_t schema;
  L from;
  L gained;
};

TEST(ExplainPreservation, Examples) {
  {
    const Decomposition schemas = {{"Varos", "Utca"}, {"Utca", "Iranyitoszam"}};
    const DependencySet dependencies = {fd({"Varos", "Utca"}, {"Iranyitoszam"}),
                                        fd({"Iranyitoszam"}, {"Varos"})};
    const InternedInput input = intern(schemas, dependencies);
    const Explanation e = explain_preservation(input);
    EXPECT_FALSE(e.preserving);
    ASSERT_EQ(e.dependencies.size(), 2u);
    EXPECT_EQ(e.dependencies[0].status, Status::lost);
    // Holds only if ids follow the order of the names: Utca is expected before Varos although the
    // sub-schema lists Varos first.
    EXPECT_EQ(names_of(input, e.derivation_of(0).reached), (L{"Utca", "Varos"}));
    EXPECT_EQ(names_of(input, e.derivation_of(0).missing), (L{"Iranyitoszam"}));
    // No step is recorded: sub-schema 0 is reached whole from the start, and in sub-schema 1 only
    // Utca is reached, which determines nothing more.
    EXPECT_TRUE(e.derivation_of(0).steps.empty());
    EXPECT_EQ(e.dependencies[1].status, Status::lost);
    EXPECT_EQ(names_of(input, e.derivation_of(1).reached), (L{"Iranyitoszam"}));
    // Iranyitoszam determines Varos, but the only sub-schema that holds Iranyitoszam lacks Varos,
    // so nothing is gained there.
    EXPECT_EQ(names_of(input, e.derivation_of(1).missing), (L{"Varos"}));
    EXPECT_EQ(e.first_lost, 0u);
    // One new sub-schema serves both: the second would lie within the first.
    ASSERT_EQ(e.repair.size(), 1u);
    EXPECT_EQ(names_of(input, e.repair[0]), (L{"Iranyitoszam", "Utca", "Varos"}));
    EXPECT_TRUE(e.repair_preserves);
  }
  {
    const Decomposition schemas = {{"Kurzus", "Oktato", "Terem"},
                                   {"Kurzus", "Idopont", "Terem"},
                                   {"Hallgato", "Kurzus", "Jegy"}};
    const DependencySet dependencies = {
        fd({"Kurzus"}, {"Oktato"}), fd({"Idopont", "Terem"}, {"Kurzus"}),
        fd({"Hallgato", "Kurzus"}, {"Jegy"}), fd({"Kurzus", "Idopont"}, {"Terem"}),
        fd({"Idopont", "Terem"}, {"Oktato"})};
    const InternedInput input = intern(schemas, dependencies);
    const Explanation e = explain_preservation(input);
    EXPECT_TRUE(e.preserving);
    EXPECT_FALSE(e.first_lost.has_value());
    EXPECT_TRUE(e.repair.empty());
    // The second value is the expected sub-schema and is read for local dependencies only; the 0
    // beside the derived one is a filler.
    const std::pair<Status, std::uint32_t> expected[] = {{Status::local, 0},
                                                         {Status::local, 1},
                                                         {Status::local, 2},
                                                         {Status::local, 1},
                                                         {Status::derived, 0}};
    for (std::size_t d = 0; d < 5; ++d) {
      EXPECT_EQ(e.dependencies[d].status, expected[d].first) << d;
      if (expected[d].first == Status::local) {
        EXPECT_EQ(e.dependencies[d].schema, expected[d].second) << d;
      }
    }
    const std::vector<Step>& steps = e.derivation_of(4).steps;
    // Sub-schema 1 has to come first: from Idopont and Terem it gains Kurzus. Until then only
    // Terem is reached in sub-schema 0, and Terem alone determines nothing; with Kurzus there,
    // Kurzus -> Oktato applies. A step starts from everything reached within its sub-schema, so
    // Terem is listed although Kurzus alone would do.
    const ExpectedStep expected_steps[] = {{1, {"Idopont", "Terem"}, {"Kurzus"}},
                                           {0, {"Kurzus", "Terem"}, {"Oktato"}}};
    // Ends the test on a wrong count, since the loop below indexes both lists up to 2.
    ASSERT_EQ(steps.size(), 2u);
    for (std::size_t s = 0; s < 2; ++s) {
      EXPECT_EQ(steps[s].schema, expected_steps[s].schema);
      EXPECT_EQ(names_of(input, steps[s].from), expected_steps[s].from);
      EXPECT_EQ(names_of(input, steps[s].gained), expected_steps[s].gained);
    }
  }
}

TEST(ExplainPreservation, StatusCases) {
  struct Case {
    const char* name;
    Decomposition schemas;
    DependencySet dependencies;
    std::vector<Status> expected;
  };
  // C -> {} is trivial though no sub-schema holds C, because an empty right side lies within any
  // left side. A, C -> B is lost with the sub-schema {A, B}: only A is reached there, and A alone
  // does not determine B. In the last case C -> D is lost because C lies only in {B, C} and D only
  // in {A, D}.
  const Case cases[] = {
      {"right side within left side, empty sides",
       {{"A"}},
       {fd({"B", "A"}, {"A", "A"}), fd({}, {}), fd({"C"}, {})},
       {Status::trivial, Status::trivial, Status::trivial}},
      {"local in a later sub-schema, repeated names",
       {{"A"}, {"B", "A", "B"}},
       {fd({"A", "A"}, {"B"})},
       {Status::local}},
      {"left-side name outside every sub-schema",
       {{"A", "B"}},
       {fd({"A", "C"}, {"B"})},
       {Status::lost}},
      {"no sub-schemas", {}, {fd({"A"}, {"A"}), fd({"A"}, {"B"})}, {Status::trivial, Status::lost}},
      {"empty left side reaching across sub-schemas",
       {{"A", "B"}, {"B", "C"}},
       {fd({}, {"B"}), fd({"B"}, {"C"}), fd({"A"}, {"C"})},
       {Status::local, Status::local, Status::derived}},
      {"a lost dependency after a derived one",
       {{"A", "B"}, {"B", "C"}, {"A", "D"}},
       {fd({"A"}, {"B"}), fd({"B"}, {"C"}), fd({"A"}, {"C"}), fd({"C"}, {"D"})},
       {Status::local, Status::local, Status::derived, Status::lost}},
  };
  for (const Case& c : cases) {
    const Explanation e = explain_preservation(intern(c.schemas, c.dependencies));
    ASSERT_EQ(e.dependencies.size(), c.expected.size()) << c.name;
    for (std::size_t d = 0; d < c.expected.size(); ++d) {
      EXPECT_EQ(e.dependencies[d].status, c.expected[d]) << c.name << ", dependency " << d;
    }
  }
  // The local one names the first sub-schema that holds both sides.
  EXPECT_EQ(explain_preservation(intern({{"A"}, {"A", "B"}, {"B", "A"}}, {fd({"A"}, {"B"})}))
                .dependencies[0]
                .schema,
            1u);
}

// Random inputs with the reader's oddities, each explanation checked against
// the definition: the status of every dependency, that each step follows
// from the dependencies, that the steps of a derived dependency reach its
// right side and those of a lost one reach exactly the closure under the
// projections, and that the repair makes the decomposition preserving.
TEST(ExplainPreservation, AgreesWithDefinition) {
  // The fixed seed makes the generator yield the same sequence in each run, so a failing round
  // comes up again.
  std::mt19937 random(20261216);
  // Indexed by the numeric value of the status, so the four statuses must have the values 0 to 3.
  int seen[4] = {0, 0, 0, 0};
  int multi_step = 0;
  for (int round = 0; round < 6000; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const auto [schemas, dependencies] = random_small_input(random);
    const InternedInput input = intern(schemas, dependencies);
    const Explanation e = explain_preservation(input);
    const std::vector<NameDependency> f = as_name_sets(dependencies);
    // Closures under g tell what can be reached through the sub-schemas, closures under f what
    // follows from the dependencies at all.
    const std::vector<NameDependency> g = projections(schemas, f);

    ASSERT_EQ(e.dependencies.size(), dependencies.size());
    std::optional<std::size_t> first_lost;
    for (std::size_t d = 0; d < f.size(); ++d) {
      const DependencyExplanation& x = e.dependencies[d];
      // Called for trivial and local dependencies too, so derivation_of must return a usable
      // object even where x.derivation is kNoDerivation.
      const Derivation& how = e.derivation_of(d);
      const NameSet& lhs = f[d].lhs;
      const NameSet& rhs = f[d].rhs;
      NameSet both = lhs;
      both.insert(rhs.begin(), rhs.end());
      // A sub-schema may list names out of order or more than once, while std::includes needs
      // sorted ranges, hence the set.
      auto holds_both = [&](const AttributeList& schema) {
        NameSet s(schema.begin(), schema.end());
        return std::includes(s.begin(), s.end(), both.begin(), both.end());
      };
      const NameSet closure_g = closure_by_fixpoint(lhs, g);
      Status expected = Status::derived;
      // The order of the tests matters, as a dependency can meet several: A, B -> A with a
      // sub-schema {A, B} is trivial and would also pass as local. Derived is what remains when
      // none applies.
      if (std::includes(lhs.begin(), lhs.end(), rhs.begin(), rhs.end())) {
        expected = Status::trivial;
      } else if (std::any_of(schemas.begin(), schemas.end(), holds_both)) {
        expected = Status::local;
      } else if (!std::includes(closure_g.begin(), closure_g.end(), rhs.begin(), rhs.end())) {
        expected = Status::lost;
      }
      ASSERT_EQ(x.status, expected) << "dependency " << d;
      ++seen[static_cast<int>(expected)];
      if (expected == Status::local) {
        auto first = std::find_if(schemas.begin(), schemas.end(), holds_both);
        // find_if gives the earliest match, so naming a later sub-schema that also holds both
        // sides is a failure.
        EXPECT_EQ(x.schema, first - schemas.begin());
      }
      if (expected == Status::lost && !first_lost) first_lost = d;

      // Replay the steps.
      NameSet reached = lhs;
      // A step must start from names already reached, stay within its sub-schema and gain only
      // what its start determines under f. Together these make from -> gained a dependency that
      // holds within that sub-schema.
      for (const Step& step : how.steps) {
        ASSERT_LT(step.schema, schemas.size());
        const NameSet schema(schemas[step.schema].begin(), schemas[step.schema].end());
        const NameSet from = set_of(input, step.from);
        const NameSet gained = set_of(input, step.gained);
        EXPECT_TRUE(std::is_sorted(step.from.begin(), step.from.end()));
        EXPECT_TRUE(std::is_sorted(step.gained.begin(), step.gained.end()));
        // The set drops repeats, so equal sizes mean that no id is listed twice.
        EXPECT_EQ(from.size(), step.from.size());
        EXPECT_FALSE(gained.empty());
        EXPECT_TRUE(std::includes(reached.begin(), reached.end(), from.begin(), from.end()));
        EXPECT_TRUE(std::includes(schema.begin(), schema.end(), from.begin(), from.end()));
        EXPECT_TRUE(std::includes(schema.begin(), schema.end(), gained.begin(), gained.end()));
        const NameSet from_closure = closure_by_fixpoint(from, f);
        EXPECT_TRUE(
            std::includes(from_closure.begin(), from_closure.end(), gained.begin(), gained.end()));
        // insert yields false for a name already present, which catches a step that gains part of
        // its own start or of an earlier step's gain.
        for (const Attribute& a : gained)
          EXPECT_TRUE(reached.insert(a).second) << "gained twice: " << a;
      }
      if (expected == Status::derived) {
        // Containing the right side is enough here, since the steps may stop before the whole
        // closure is reached.
        EXPECT_TRUE(std::includes(reached.begin(), reached.end(), rhs.begin(), rhs.end()));
        multi_step += how.steps.size() > 1;
      } else if (expected == Status::lost) {
        // A lost dependency needs the full closure: only a search run to its end shows that the
        // missing names are out of reach.
        EXPECT_EQ(reached, closure_g);
        EXPECT_EQ(set_of(input, how.reached), closure_g);
        EXPECT_TRUE(std::is_sorted(how.reached.begin(), how.reached.end()));
        EXPECT_EQ(how.reached.size(), closure_g.size());
        NameSet missing;
        std::set_difference(rhs.begin(), rhs.end(), closure_g.begin(), closure_g.end(),
                            std::inserter(missing, missing.end()));
        EXPECT_EQ(set_of(input, how.missing), missing);
        EXPECT_EQ(how.missing.size(), missing.size());
      } else {
        // Left for trivial and local dependencies, whose status needs no chain of steps to back
        // it.
        EXPECT_EQ(x.derivation, kNoDerivation);
      }
    }
    EXPECT_EQ(e.first_lost, first_lost);
    EXPECT_EQ(e.preserving, !first_lost.has_value());
    EXPECT_EQ(e.preserving, is_dependency_preserving(input));

    if (e.preserving) {
      EXPECT_TRUE(e.repair.empty());
      continue;
    }
    ASSERT_FALSE(e.repair.empty());
    // The new sub-schemas go behind the given ones, so repair r sits at schemas.size() + r; the
    // containment check below uses this to skip a repair's comparison with itself.
    Decomposition repaired = schemas;
    for (const std::vector<AttributeId>& schema : e.repair)
      repaired.push_back(names_of(input, schema));
    EXPECT_TRUE(e.repair_preserves);
    // The flag is only the explanation's own claim, so the definition is applied to the extended
    // decomposition as well.
    EXPECT_TRUE(preserved_by_definition(repaired, dependencies));
    for (std::size_t r = 0; r < e.repair.size(); ++r) {
      const NameSet added = set_of(input, e.repair[r]);
      for (std::size_t other = 0; other < repaired.size(); ++other) {
        if (other == schemas.size() + r) continue;
        const NameSet s(repaired[other].begin(), repaired[other].end());
        // Equal sets contain each other, so this also rejects a repair that repeats a given
        // sub-schema or another repair.
        EXPECT_FALSE(std::includes(s.begin(), s.end(), added.begin(), added.end()))
            << "repair " << r << " lies within sub-schema " << other;
      }
    }
  }
  // Every status must be well represented for the comparison to mean much.
  for (int count : seen)
    EXPECT_GT(count, 500);
  // Counts derived dependencies with two or more steps, so that chains from one sub-schema to the
  // next are covered too.
  EXPECT_GT(multi_step, 100);
}

}  // namespace

}  // namespace fdpreserve::core
