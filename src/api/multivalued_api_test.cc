// The public library with multivalued dependencies: reading them, and every
// answer on small random inputs against the definitions (truth assignments,
// the literal chase, forms by enumeration) of the brute-force reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "analysis/reference/forms_by_definition.h"
#include "analysis/reference/mvd_by_definition.h"
#include "analysis/reference/random_input.h"
#include "fdpreserve/fdpreserve.h"
#include "model/interned.h"

namespace fp = fdpreserve;

namespace {

using fdpreserve::core::Attribute;
using fdpreserve::core::NameSet;

// Sorts the names and drops duplicates. std::includes and std::set_difference below rely on that
// sorted order.
NameSet set_of(const fp::Names& names) {
  return NameSet(names.begin(), names.end());
}

// The way back to the list type that the public calls take; the names come out in the order of the
// set.
fp::Names names_in(const NameSet& set) {
  return fp::Names(set.begin(), set.end());
}

// Sorting the outer list too makes a comparison independent of the order in which keys or basis
// blocks are returned. A set listed twice stays twice, so a repeated key would still show as a
// difference.
std::vector<NameSet> sets_of(const std::vector<fp::Names>& lists) {
  std::vector<NameSet> sets;
  for (const fp::Names& names : lists)
    sets.push_back(set_of(names));
  std::sort(sets.begin(), sets.end());
  return sets;
}

// A random subset of `universe`.
NameSet random_subset(std::mt19937& random, const NameSet& universe) {
  NameSet subset;
  for (const Attribute& a : universe) {
    // Each name is kept about one time in three, so the sets stay small. The empty set can come
    // out and is a valid question.
    if (random() % 3 == 0) subset.insert(a);
  }
  return subset;
}

// Some X ->> Y that follows has Y ∩ set = w: w is a 4NF witness for x.
bool witnesses_fourth(const fdpreserve::core::MixedByDefinition& truth, const NameSet& set,
                      const NameSet& x, const NameSet& w) {
  // What the sub-schema has beyond x. A 4NF violation must split this remainder into two parts
  // that are both non-empty.
  NameSet rest;
  std::set_difference(set.begin(), set.end(), x.begin(), x.end(), std::inserter(rest, rest.end()));
  // Rejects a w that splits nothing or reaches outside the remainder. With set = {A,B,C} and x =
  // {A}, the remainder is {B,C}: w = {B} goes on, while {}, {B,C} and {A,B} are refused.
  if (w.empty() || w == rest || !std::includes(rest.begin(), rest.end(), w.begin(), w.end())) {
    return false;
  }
  // Names that Y may hold without changing its intersection with the sub-schema. Those of x are
  // left out, as adding part of the left side to Y does not change whether X ->> Y holds.
  std::vector<Attribute> outside;
  for (const Attribute& a : truth.universe) {
    if (!set.count(a) && !x.count(a)) outside.push_back(a);
  }
  // Tries w together with each subset of the outside names; mask 0 is w alone. With D and E
  // outside, that is four candidates: w, w+D, w+E and w+D+E. The shift needs fewer than 32 outside
  // names, which small inputs keep.
  for (unsigned mask = 0; mask < (1U << outside.size()); ++mask) {
    NameSet y = w;
    for (std::size_t i = 0; i < outside.size(); ++i) {
      if ((mask & (1U << i)) != 0) y.insert(outside[i]);
    }
    // The last argument asks for the multivalued reading, X ->> Y, rather than X -> Y.
    if (implies_by_truth(truth, x, y, true)) return true;
  }
  return false;
}

TEST(PublicMultivalued, AnswersMatchDefinitionsOnSmallInputs) {
  // A fixed seed makes the round number in a failure message enough to reproduce it. The generator
  // also feeds random_subset, so one more or one fewer draw in the loop changes the inputs of all
  // later rounds.
  std::mt19937 random(2828);
  // These three count how often the interesting cases came up; the checks after the loop need
  // them.
  int lossy = 0;
  int fourth = 0;
  int witnessed = 0;
  for (int round = 0; round < 250; ++round) {
    const fdpreserve::core::MixedInput small = fdpreserve::core::random_mixed_input(random);
    // The same input in the library's own type, with the line left empty. The reference side below
    // is built from `small` directly, so a mistake in the library's reading cannot reach both
    // sides of a comparison.
    std::vector<fp::Dependency> dependencies;
    for (const auto& fd : small.dependencies)
      dependencies.push_back({fd.lhs, fd.rhs, {}, fp::DependencyKind::fd});
    for (const auto& mvd : small.multivalued)
      dependencies.push_back({mvd.lhs, mvd.rhs, {}, fp::DependencyKind::mvd});
    const fp::Decomposition built = fp::make_decomposition(small.decomposition, dependencies);
    // Fatal, as the later checks mean nothing if the kinds were already mixed up here.
    ASSERT_EQ(built.multivalued_count(), small.multivalued.size());
    // Its text reads back as the same input.
    const fp::Decomposition d = fp::parse(fp::input_text(built));
    ASSERT_EQ(d.schemas(), built.schemas());
    ASSERT_EQ(d.dependency_count(), built.dependency_count());
    ASSERT_EQ(d.multivalued_count(), built.multivalued_count());
    // Sides and kind are compared one by one rather than as whole dependencies: the text gives
    // each one a line number, while the built ones were given none.
    for (std::size_t m = 0; m < d.multivalued_count(); ++m) {
      EXPECT_EQ(d.multivalued(m).lhs, built.multivalued(m).lhs);
      EXPECT_EQ(d.multivalued(m).rhs, built.multivalued(m).rhs);
      EXPECT_EQ(d.multivalued(m).kind, fp::DependencyKind::mvd);
    }

    const fdpreserve::core::InternedInput input =
        fdpreserve::core::intern(small.decomposition, small.dependencies, small.multivalued);
    // The reference form of the input, whose truth-assignment and chase answers serve as the
    // expected values from here on.
    const fdpreserve::core::MixedByDefinition truth = fdpreserve::core::mixed_by_definition(input);
    // The functional dependencies that follow from both kinds together. The reference for keys and
    // forms works on functional dependencies alone, so the effect of the multivalued ones on them
    // enters through this list.
    const std::vector<fdpreserve::core::NameDependency> implied =
        fdpreserve::core::implied_fds(truth);
    const fp::Names attributes = d.attributes();
    const NameSet r = set_of(attributes);

    // The questions, over the names of the sub-schemas and the dependencies.
    const NameSet x = random_subset(random, truth.universe);
    const NameSet y = random_subset(random, truth.universe);
    std::vector<NameSet> basis =
        sets_of(fp::dependency_basis(names_in(x), dependencies, attributes));
    // The enumeration gives its blocks in an order of its own, so both lists are sorted before
    // they are compared.
    std::vector<NameSet> want_basis = fdpreserve::core::basis_by_enumeration(truth, x);
    std::sort(want_basis.begin(), want_basis.end());
    EXPECT_EQ(basis, want_basis) << "round " << round;
    // The same pair is asked as both kinds. X -> Y implies X ->> Y but not the reverse, so the
    // right answers can differ, and a call that ignored the kind would be caught on such a pair.
    for (fp::DependencyKind kind : {fp::DependencyKind::fd, fp::DependencyKind::mvd}) {
      const fp::Dependency question{names_in(x), names_in(y), {}, kind};
      EXPECT_EQ(fp::implies(dependencies, question, attributes),
                implies_by_truth(truth, x, y, kind == fp::DependencyKind::mvd))
          << "round " << round;
    }
    EXPECT_EQ(set_of(fp::closure(names_in(x), dependencies)),
              fdpreserve::core::closure_by_truth(truth, x))
        << "round " << round;

    // The analysis: the join, the keys of R, the form of each sub-schema.
    const fp::Analysis a = fp::analyse(d);
    // Kept in the order of the decomposition, because forms[s] is matched to schemas[s] by index
    // further down.
    std::vector<NameSet> schemas;
    for (const fp::Names& schema : d.schemas())
      schemas.push_back(set_of(schema));
    std::vector<Attribute> columns;
    const bool lossless = fdpreserve::core::has_whole_row(
        fdpreserve::core::mixed_chase_by_definition(truth, schemas, columns), columns, schemas);
    // The answer is optional; this makes sure there is one before it is compared.
    ASSERT_TRUE(a.lossless_decided());
    EXPECT_EQ(a.lossless(), lossless) << "round " << round;
    lossy += lossless ? 0 : 1;
    const fp::Chase chase = a.chase();
    // When the quick tests settled the join, the tableau is not examined; the row is looked at
    // only when the chase itself gave the answer.
    if (lossless && !chase.by_quick_tests) {
      // The whole row, which may be one the multivalued dependencies added.
      const std::size_t width = chase.columns.size();
      // Both checks are fatal because the next one dereferences the row index and uses it on the
      // tableau. A whole row is one whose cells are all 0.
      ASSERT_TRUE(chase.row.has_value());
      ASSERT_LT(*chase.row, chase.tableau.size());
      EXPECT_TRUE(std::all_of(chase.tableau[*chase.row].begin(), chase.tableau[*chase.row].end(),
                              [](std::uint32_t v) { return v == 0; }))
          << "round " << round << " width " << width;
    }
    // The lambda turns the reference's key sets into name lists, so that sets_of puts both sides
    // in the same order. The comparison is exact: a missing key, an extra one or one that is not
    // minimal fails.
    EXPECT_EQ(sets_of(a.keys().keys), sets_of([&] {
                std::vector<fp::Names> keys;
                for (const NameSet& key : fdpreserve::core::forms_by_definition(r, implied).keys)
                  keys.push_back(names_in(key));
                return keys;
              }()))
        << "round " << round;
    // key() is only required to determine all of R here; that it is minimal is not checked on this
    // line.
    const NameSet key_closure = fdpreserve::core::closure_by_truth(truth, set_of(a.key()));
    EXPECT_TRUE(std::includes(key_closure.begin(), key_closure.end(), r.begin(), r.end()))
        << "round " << round;

    const std::vector<fp::FormVerdict> forms = a.forms();
    ASSERT_EQ(forms.size(), schemas.size());
    for (std::size_t s = 0; s < schemas.size(); ++s) {
      const auto by_definition = fdpreserve::core::forms_by_definition(schemas[s], implied);
      // The cast relies on the reference's enum and the public one giving the same number to the
      // same form. Reordering either of them would break this comparison.
      fp::NormalForm want = static_cast<fp::NormalForm>(by_definition.form);
      const auto violation = fdpreserve::core::fourth_form_violation(truth, schemas[s]);
      // The reference form looks at functional dependencies only, so BCNF is raised to 4NF when no
      // multivalued dependency violates it. For {A,B,C} with just A ->> B, no functional
      // dependency breaks BCNF, but A ->> B splits off B, so the form expected stays BCNF.
      if (want == fp::NormalForm::boyce_codd && !violation) want = fp::NormalForm::fourth;
      ASSERT_TRUE(forms[s].decided);
      EXPECT_EQ(forms[s].form, want) << "round " << round << " schema " << s;
      fourth += want == fp::NormalForm::fourth ? 1 : 0;
      // A multivalued violation is reported exactly when the form stops at BCNF: not for 4NF, and
      // not for lower forms, which functional dependencies already explain.
      EXPECT_EQ(forms[s].multivalued_violation.has_value(), want == fp::NormalForm::boyce_codd);
      if (forms[s].multivalued_violation) {
        const NameSet lhs = set_of(forms[s].multivalued_violation->lhs);
        // First half of a violation: the left side must not be a superkey, so its closure has to
        // miss some name of the sub-schema.
        const NameSet closed = fdpreserve::core::closure_by_truth(truth, lhs);
        EXPECT_FALSE(
            std::includes(closed.begin(), closed.end(), schemas[s].begin(), schemas[s].end()));
        // Second half: the right side must come from a dependency that really follows. A
        // sub-schema can have several violations, so the reported one is verified instead of being
        // compared with the one the reference found.
        EXPECT_TRUE(
            witnesses_fourth(truth, schemas[s], lhs, set_of(forms[s].multivalued_violation->rhs)))
            << "round " << round;
        ++witnessed;
      }
    }
  }
  // Without these minimums, a change to the generator could leave the loop with few lossy joins,
  // 4NF schemas or violations, and the test would pass while checking next to nothing.
  EXPECT_GE(lossy, 20);
  EXPECT_GE(fourth, 20);
  EXPECT_GE(witnessed, 20);
}

// Every part of a 4NF proposal is in 4NF, the join is lossless, no part
// lies within another, and they cover R: by the definitions.
TEST(PublicMultivalued, FourthProposalsKeepTheirPromises) {
  // Another seed than in the test above, so the proposals are tried on other inputs.
  std::mt19937 random(2929);
  int split = 0;
  for (int round = 0; round < 150; ++round) {
    const fdpreserve::core::MixedInput small = fdpreserve::core::random_mixed_input(random);
    std::vector<fp::Dependency> dependencies;
    for (const auto& fd : small.dependencies)
      dependencies.push_back({fd.lhs, fd.rhs, {}, fp::DependencyKind::fd});
    for (const auto& mvd : small.multivalued)
      dependencies.push_back({mvd.lhs, mvd.rhs, {}, fp::DependencyKind::mvd});
    const fp::Decomposition d = fp::make_decomposition(small.decomposition, dependencies);
    const fp::Proposal p = fp::propose(d, fp::NormalForm::fourth);
    EXPECT_EQ(p.goal(), fp::NormalForm::fourth);
    const fdpreserve::core::InternedInput input =
        fdpreserve::core::intern(small.decomposition, small.dependencies, small.multivalued);
    const fdpreserve::core::MixedByDefinition truth = fdpreserve::core::mixed_by_definition(input);
    const std::vector<fdpreserve::core::NameDependency> implied =
        fdpreserve::core::implied_fds(truth);
    std::vector<NameSet> parts;
    NameSet covered;
    for (const fp::Names& schema : p.decomposition().schemas()) {
      parts.push_back(set_of(schema));
      covered.insert(schema.begin(), schema.end());
    }
    // Equality, not just inclusion: the parts may neither lose a name of R nor bring in a new one.
    EXPECT_EQ(covered, set_of(d.attributes())) << "round " << round;
    // Counts the proposals that really split R; a single part would meet several of the checks
    // below trivially.
    split += parts.size() > 1 ? 1 : 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      // 4NF is checked in two steps: BCNF under the implied functional dependencies here, then no
      // violating multivalued dependency on the next check.
      EXPECT_EQ(fdpreserve::core::forms_by_definition(parts[i], implied).form,
                fdpreserve::core::NormalForm::boyce_codd)
          << "round " << round;
      EXPECT_FALSE(fdpreserve::core::fourth_form_violation(truth, parts[i])) << "round " << round;
      for (std::size_t j = 0; j < parts.size(); ++j) {
        // A part is skipped against itself only. Two equal parts at different positions contain
        // each other, so duplicates fail too.
        EXPECT_TRUE(i == j || !std::includes(parts[j].begin(), parts[j].end(), parts[i].begin(),
                                             parts[i].end()))
            << "round " << round;
      }
    }
    // With no parts there is no join to chase and no lowest form to ask for.
    if (!parts.empty()) {
      std::vector<Attribute> columns;
      EXPECT_TRUE(fdpreserve::core::has_whole_row(
          fdpreserve::core::mixed_chase_by_definition(truth, parts, columns), columns, parts))
          << "round " << round;
      // The tool's own re-check says the same.
      EXPECT_EQ(p.checks().lossless(), true);
      EXPECT_EQ(p.checks().lowest_form(), fp::NormalForm::fourth);
    }
  }
  EXPECT_GE(split, 30);
}

TEST(PublicMultivalued, ReadsMultivaluedLinesUnlessAskedNotTo) {
  const std::string text = "A,B,C\n\nA->>B\nB \xE2\x86\xA0 C\nA->C\n";
  const fp::Decomposition d = fp::parse(text);
  EXPECT_EQ(d.dependencies(), (std::vector<fp::Dependency>{{{"A"}, {"C"}, 5}}));
  EXPECT_EQ(d.multivalued_dependencies(),
            (std::vector<fp::Dependency>{{{"A"}, {"B"}, 3, fp::DependencyKind::mvd},
                                         {{"B"}, {"C"}, 4, fp::DependencyKind::mvd}}));
  // Indexes 0 and 1 exist, so 2 is the first one past the end.
  EXPECT_THROW(d.multivalued(2), std::out_of_range);
  fp::ReadOptions functional;
  // With the option off, none of the lines is dropped: all three count as functional dependencies.
  functional.multivalued = false;
  const fp::Decomposition f = fp::parse(text, functional);
  EXPECT_EQ(f.dependency_count(), 3U);
  EXPECT_EQ(f.multivalued_count(), 0U);

  const fp::Decomposition sheet = fp::parse("R(ABC)\nF = {A \xE2\x86\xA0 B, B -> C}\nA ->> C\n",
                                            std::nullopt, fp::Notation::letters);
  EXPECT_EQ(sheet.multivalued_dependencies(),
            (std::vector<fp::Dependency>{{{"A"}, {"B"}, 2, fp::DependencyKind::mvd},
                                         {{"A"}, {"C"}, 3, fp::DependencyKind::mvd}}));
  EXPECT_EQ(sheet.dependencies(), (std::vector<fp::Dependency>{{{"B"}, {"C"}, 2}}));

  EXPECT_EQ(fp::parse_dependency("A, B ->> C").kind, fp::DependencyKind::mvd);
  EXPECT_EQ(fp::parse_dependency("A \xE2\x86\xA0 C").rhs, fp::Names{"C"});
  EXPECT_EQ(fp::parse_dependency("A -> C").kind, fp::DependencyKind::fd);
  // The builder takes the kind from the arrow in a line, or directly through add_multivalued. Of
  // the three added here, two are multivalued and one is functional.
  fp::DecompositionBuilder builder;
  builder.add_schema({"A", "B", "C"});
  builder.add_dependency_line("A ->> B");
  builder.add_multivalued({"C"}, {"A"});
  builder.add_dependency_line("A -> C");
  const fp::Decomposition b = builder.finish();
  EXPECT_EQ(b.dependency_count(), 1U);
  EXPECT_EQ(b.multivalued_count(), 2U);
  // A name with the multivalued arrow on a left side would not read back.
  EXPECT_THROW(fp::make_decomposition({{"A"}}, {{{"A\xE2\x86\xA0"}, {"B"}, {}}}),
               std::invalid_argument);
}

TEST(PublicMultivalued, FormsUpToFourthWithMultivaluedDependencies) {
  // 4NF is listed only on request, and then last, so callers without multivalued dependencies see
  // the four forms below it.
  EXPECT_EQ(fp::normal_forms().size(), 4U);
  ASSERT_EQ(fp::normal_forms(true).size(), 5U);
  EXPECT_EQ(fp::normal_forms(true).back(), fp::NormalForm::fourth);
  EXPECT_STREQ(fp::form_name(fp::NormalForm::fourth), "4NF");
  // The name is found in lower case too, but only with the flag; without it even the exact
  // spelling is unknown.
  EXPECT_EQ(fp::form_named("4nf", true), fp::NormalForm::fourth);
  EXPECT_EQ(fp::form_named("4NF"), std::nullopt);
  EXPECT_STREQ(fp::kind_name(fp::DependencyKind::mvd), "mvd");
  // Equivalence and projections are about functional dependencies.
  const std::vector<fp::Dependency> mixed{fp::parse_dependency("A ->> B")};
  // A multivalued dependency is refused with an exception rather than silently skipped, which
  // would give a cover of a different set.
  EXPECT_THROW(fp::minimal_cover(mixed), std::invalid_argument);
  // One mixed side is enough for the refusal, even when the other is empty.
  EXPECT_THROW(fp::equivalent(mixed, {}), std::invalid_argument);
}

}  // namespace
