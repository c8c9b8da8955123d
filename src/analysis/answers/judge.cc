/*
 * Compares an answer about a decomposition with the computed analysis, and returns an empty
 * Judgement when it holds or one Finding with the evidence when it does not. Each question runs
 * its checks in a fixed order and stops at the first failure, so later checks may rely on earlier
 * ones. Yes/no answers and forms are read off the analysis. Keys and covers are tested through
 * closures, since a cover can be right in more than one shape, and a design is analysed afresh
 * with its parts as the sub-schemas. Sets are compared as sorted lists of distinct ids.
 */
#include "analysis/answers/judge.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "analysis/closure/closure_engine.h"

namespace fdpreserve::core {

namespace {

Judgement wrong(Finding finding) {
  return Judgement{std::move(finding)};
}

Finding finding(FindingKind kind) {
  Finding f;
  f.kind = kind;
  return f;
}

std::vector<AttributeId> sorted_ids(std::span<const AttributeId> ids) {
  std::vector<AttributeId> out(ids.begin(), ids.end());
  keep_distinct_sorted(out);
  return out;
}

// Both lists must be sorted, as std::includes requires; an empty part is held by any list.
bool holds_all(std::span<const AttributeId> sorted, std::span<const AttributeId> sorted_part) {
  return std::includes(sorted.begin(), sorted.end(), sorted_part.begin(), sorted_part.end());
}

// Closures under a list of dependencies, with some of them left out on
// request: the one engine over an index of the list.
class Closures {
 public:
  // build() fills index_ and hands it back, so the dependencies are in place before computer_ is
  // constructed over it. This needs index_ to be declared before computer_.
  Closures(std::span<const IdDependency> dependencies, std::size_t attribute_count)
      : index_(attribute_count), computer_(build(dependencies), attribute_count) {}
  Closures(const InternedInput& input)
      : index_(input.lhs, input.rhs, input.attribute_count()),
        computer_(index_, input.attribute_count()) {}

  // The closure of `start`, sorted; the dependencies flagged in `left_out`
  // (one flag each, or none) never fire. With `wanted` (sorted) it stops
  // once it holds all of them: what it gives then is part of the closure,
  // and the whole closure when it does not hold them all. A long closure
  // asked for a name near its start then costs little.
  std::vector<AttributeId> of(std::span<const AttributeId> start,
                              std::span<const char> left_out = {},
                              std::span<const AttributeId> wanted = {}) {
    std::vector<AttributeId> reached(start.begin(), start.end());
    keep_distinct_sorted(reached);
    // Counts the wanted names that `start` lacks: with start {2} and wanted {2, 5} it is 1. At 0
    // the engine need not run at all.
    std::size_t missing = wanted.size();
    for (AttributeId a : wanted)
      missing -= std::binary_search(reached.begin(), reached.end(), a) ? 1 : 0;
    if (!wanted.empty() && missing == 0) return reached;
    computer_.leave_out(left_out);
    computer_.run(
        start, [](std::uint32_t) {},
        [&](AttributeId a) {
          reached.push_back(a);
          if (std::binary_search(wanted.begin(), wanted.end(), a)) --missing;
          // False ends the run. With nothing wanted, `missing` is 0 from the start, so the first
          // test is what lets the run go on to the whole closure.
          return wanted.empty() || missing > 0;
        });
    computer_.leave_out({});
    keep_distinct_sorted(reached);
    return reached;
  }

 private:
  const DependencyIndex& build(std::span<const IdDependency> dependencies) {
    for (const IdDependency& d : dependencies)
      index_.add(d.lhs, d.rhs);
    return index_;
  }

  DependencyIndex index_;
  ClosureComputer computer_;
};

// The lossy chase's finding: its tableau over R, the rows' sub-schemas.
Finding lossy(const ChaseResult& chase, const IdLists& schemas) {
  Finding f = finding(FindingKind::lossy);
  f.set = chase.attributes;
  f.tableau = chase.tableau;
  for (std::size_t s = 0; s < schemas.size(); ++s)
    f.rows.push_back(sorted_ids(schemas[s]));
  return f;
}

// Asks the explanation itself and not Analysis::derivation_of, whose tracer serves only derived
// dependencies; `d` must be a lost one.
Finding lost_dependency(const InternedInput& input, const Explanation& preservation,
                        std::size_t d) {
  Finding f = finding(FindingKind::lost_dependency);
  f.index = d;
  f.lhs = sorted_ids(input.lhs[d]);
  f.rhs = sorted_ids(input.rhs[d]);
  const Derivation& derivation = preservation.derivation_of(d);
  f.set = derivation.reached;
  f.other = derivation.missing;
  return f;
}

}  // namespace

Judge::Judge(const InternedInput& input, const Analysis& analysis, std::uint64_t budget,
             StopFlag stop)
    : input_(input), analysis_(analysis), budget_(budget), stop_(stop) {
  // R is the union of the sub-schemas: {0, 1} and {1, 2} give {0, 1, 2}. It is kept sorted for the
  // inclusion and difference tests below.
  relation_.assign(input.schemas.ids.begin(), input.schemas.ids.end());
  keep_distinct_sorted(relation_);
}

Judgement Judge::preserving(bool yes) const {
  const Explanation& truth = analysis_.preservation;
  if (yes == truth.preserving) return {};
  if (truth.preserving) return wrong(finding(FindingKind::nothing_lost));
  // Relies on first_lost being set whenever `preserving` is false.
  return wrong(lost_dependency(input_, truth, *truth.first_lost));
}

Judgement Judge::lossless(bool yes) const {
  const ChaseResult& chase = analysis_.lossless.chase;
  // Comes before the comparison, so that neither yes nor no is accepted while the chase is
  // undecided.
  if (!chase.decided) return wrong(finding(FindingKind::undecided));
  // A decided chase that carries no verdict counts as lossless.
  const bool truth = chase.lossless.value_or(true);
  if (yes == truth) return {};
  if (!truth) return wrong(lossy(chase, input_.schemas));
  Finding f = finding(FindingKind::lossless_row);
  f.index = chase.whole_row.value_or(0);
  return wrong(std::move(f));
}

Judgement Judge::lost(std::span<const IdDependency> listed) const {
  // The input's dependencies by their sides as sets; the first of equal ones.
  std::map<IdDependency, std::size_t> by_sides;
  // emplace leaves an existing entry alone, so if dependencies 0 and 2 have equal sides, both are
  // known as 0.
  for (std::size_t d = 0; d < input_.dependency_count(); ++d)
    by_sides.emplace(IdDependency{sorted_ids(input_.lhs[d]), sorted_ids(input_.rhs[d])}, d);
  std::set<std::size_t> named;
  for (const IdDependency& dependency : listed) {
    // The map's sides are sorted and distinct, so a listed dependency is found only if its own
    // sides are too.
    const auto found = by_sides.find(dependency);
    if (found == by_sides.end()) {
      Finding f = finding(FindingKind::not_in_input);
      f.lhs = dependency.lhs;
      f.rhs = dependency.rhs;
      return wrong(std::move(f));
    }
    named.insert(found->second);
  }
  const Explanation& truth = analysis_.preservation;
  // `named` is an ordered set: dependencies listed twice count once, and the one reported is the
  // first in input order, not in the order listed.
  for (std::size_t d : named) {
    const DependencyExplanation& e = truth.dependencies[d];
    if (e.status == DependencyStatus::lost) continue;
    Finding f = finding(FindingKind::not_lost);
    f.index = d;
    f.lhs = sorted_ids(input_.lhs[d]);
    f.rhs = sorted_ids(input_.rhs[d]);
    f.status = e.status;
    f.part = e.schema;
    return wrong(std::move(f));
  }
  for (std::size_t d = 0; d < input_.dependency_count(); ++d) {
    if (truth.dependencies[d].status != DependencyStatus::lost) continue;
    // Goes through the map to the first equal dependency, so naming one of several equal lost ones
    // covers them all. The lookup cannot fail, as the map was built from these same sides.
    const auto first = by_sides.find({sorted_ids(input_.lhs[d]), sorted_ids(input_.rhs[d])});
    if (named.count(first->second) == 0) return wrong(lost_dependency(input_, truth, d));
  }
  return {};
}

Judgement Judge::keys(std::span<const std::vector<AttributeId>> sets) const {
  if (sets.empty()) return wrong(finding(FindingKind::unanswered));
  Closures closures(input_);
  std::vector<char> on_right(input_.attribute_count(), 0);
  for (std::size_t d = 0; d < input_.dependency_count(); ++d) {
    for (AttributeId a : input_.rhs[d])
      on_right[a] = 1;
  }
  std::set<std::vector<AttributeId>> given;
  for (const std::vector<AttributeId>& set : sets) {
    std::vector<AttributeId> closure = closures.of(set);
    // The set must lie within R and reach all of R; a set with a name outside R is no key even if
    // its closure covers R. `set` has to be sorted for this test.
    if (!holds_all(relation_, set) || !holds_all(closure, relation_)) {
      Finding f = finding(FindingKind::no_key);
      f.set = set;
      f.other = std::move(closure);
      return wrong(std::move(f));
    }
    // A key within it: leave out each name that the rest do without. The
    // rest, a superkey's part, do without a name exactly when they reach it,
    // which only a name on some right side can be: the others are never
    // tried, so a wide key costs one closure per such name.
    std::vector<AttributeId> key = set;
    // Going from the back keeps the positions still to be tried valid after an erase. With 0 -> 1
    // and 1 -> 2, {0, 1, 2} loses 2, then 1, and ends as {0}, so the set given was not minimal.
    for (std::size_t i = key.size(); i-- > 0;) {
      const AttributeId name = key[i];
      if (on_right[name] == 0) continue;
      std::vector<AttributeId> fewer = key;
      fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
      const std::vector<AttributeId> reached =
          closures.of(fewer, {}, std::span<const AttributeId>(&name, 1));
      if (std::binary_search(reached.begin(), reached.end(), name)) key = std::move(fewer);
    }
    if (key != set) {
      Finding f = finding(FindingKind::not_minimal_key);
      f.set = set;
      f.other = std::move(key);
      return wrong(std::move(f));
    }
    given.insert(set);
  }
  const KeyList& truth = analysis_.forms.keys_of_r;
  // By now the sets given are all proven keys, so what is left to find is a key that was not
  // given.
  for (const std::vector<AttributeId>& key : truth.keys) {
    if (given.count(key) != 0) continue;
    Finding f = finding(FindingKind::missing_key);
    f.set = key;
    return wrong(std::move(f));
  }
  // Asked last, because even an incomplete list can show that a key is missing; it just cannot
  // confirm that none is.
  if (!truth.complete) return wrong(finding(FindingKind::undecided));
  return {};
}

Judgement Judge::form(std::size_t schema, NormalForm form) const {
  const FormVerdict truth = analysis_.forms.forms[schema];
  if (form == truth.form && truth.decided) return {};
  // An undecided form is taken as a lower bound. If it is 3NF, the answers 3NF and BCNF stay
  // undecided, while 2NF is already too low.
  if (!truth.decided && form >= truth.form) return wrong(finding(FindingKind::undecided));
  Finding f = finding(form > truth.form ? FindingKind::form_too_high : FindingKind::form_too_low);
  f.index = schema;
  f.form = truth.form;
  f.violation = truth.violation;
  return wrong(std::move(f));
}

Judgement Judge::cover(std::span<const IdDependency> cover) const {
  const std::size_t n = input_.attribute_count();
  // Equivalent: the cover implies every dependency, and follows from them.
  {
    Closures under_cover(cover, n);
    for (std::size_t d = 0; d < input_.dependency_count(); ++d) {
      const std::vector<AttributeId> rhs = sorted_ids(input_.rhs[d]);
      std::vector<AttributeId> closure = under_cover.of(input_.lhs[d], {}, rhs);
      // If a wanted name is missing, the run did not stop early, so the closure put in the finding
      // is the whole one.
      if (holds_all(closure, rhs)) continue;
      Finding f = finding(FindingKind::not_implied);
      f.index = d;
      f.lhs = sorted_ids(input_.lhs[d]);
      f.rhs = sorted_ids(input_.rhs[d]);
      f.set = std::move(closure);
      return wrong(std::move(f));
    }
  }
  Closures under_input(input_);
  // The sides in `cover` must be sorted, since the closure looks up its wanted names by binary
  // search.
  for (const IdDependency& d : cover) {
    std::vector<AttributeId> closure = under_input.of(d.lhs, {}, d.rhs);
    if (holds_all(closure, d.rhs)) continue;
    Finding f = finding(FindingKind::not_following);
    f.lhs = d.lhs;
    f.rhs = d.rhs;
    f.set = std::move(closure);
    return wrong(std::move(f));
  }
  // One name on each right side, or each left side once: then split.
  const bool single = std::all_of(cover.begin(), cover.end(),
                                  [](const IdDependency& d) { return d.rhs.size() == 1; });
  std::vector<IdDependency> split;
  // Two shapes are accepted. With one name on each right side, A -> B and A -> C may share a left
  // side; once some right side differs, as in A -> BC, a further A -> D is reported as a repeat.
  if (!single) {
    std::map<std::vector<AttributeId>, std::size_t> left_sides;
    for (const IdDependency& d : cover) {
      if (++left_sides[d.lhs] == 2) {
        Finding f = finding(FindingKind::left_side_repeated);
        f.lhs = d.lhs;
        return wrong(std::move(f));
      }
    }
  }
  for (const IdDependency& d : cover) {
    // An empty right side would add nothing to `split` and so escape the tests below; it says
    // nothing, hence it is reported as redundant here.
    if (d.rhs.empty()) {
      Finding f = finding(FindingKind::redundant);
      f.lhs = d.lhs;
      f.set = d.lhs;
      return wrong(std::move(f));
    }
    for (AttributeId a : d.rhs)
      split.push_back({d.lhs, {a}});
  }
  // Minimal: no dependency follows from the others, no name of a left side
  // can go.
  Closures under_split(split, n);
  std::vector<char> left_out(split.size(), 0);
  // Leaves out one dependency at a time and asks whether the others still give its right side. Of
  // A -> B, B -> C and A -> C, the third is redundant: A reaches B, then C. The flag is cleared
  // before the next turn, but stays set on a hit, for the closure that goes into the finding.
  for (std::size_t i = 0; i < split.size(); ++i) {
    left_out[i] = 1;
    const std::vector<AttributeId> closure = under_split.of(split[i].lhs, left_out, split[i].rhs);
    if (!std::binary_search(closure.begin(), closure.end(), split[i].rhs[0])) {
      left_out[i] = 0;
      continue;
    }
    Finding f = finding(FindingKind::redundant);
    f.lhs = split[i].lhs;
    f.rhs = split[i].rhs;
    f.set = under_split.of(split[i].lhs, left_out);  // the whole closure, for the proof
    return wrong(std::move(f));
  }
  // Here no dependency is left out; only the left side shrinks. With A -> B and AB -> C, {A}
  // reaches B and then C, so B is extraneous. A left side of one name is tested against the
  // closure of the empty set.
  for (const IdDependency& d : split) {
    for (std::size_t i = 0; i < d.lhs.size(); ++i) {
      std::vector<AttributeId> fewer = d.lhs;
      fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
      const std::vector<AttributeId> closure = under_split.of(fewer, {}, d.rhs);
      if (!std::binary_search(closure.begin(), closure.end(), d.rhs[0])) continue;
      Finding f = finding(FindingKind::extraneous);
      f.lhs = d.lhs;
      f.rhs = d.rhs;
      f.other = {d.lhs[i]};
      f.set = under_split.of(fewer);  // the whole closure, for the proof
      return wrong(std::move(f));
    }
  }
  return {};
}

Judgement Judge::design(std::span<const std::vector<AttributeId>> parts, NormalForm goal) const {
  if (parts.empty()) return wrong(finding(FindingKind::unanswered));
  std::vector<AttributeId> names;
  for (const std::vector<AttributeId>& part : parts)
    names.insert(names.end(), part.begin(), part.end());
  keep_distinct_sorted(names);
  // Both differences are taken before the analysis: together they show that the parts use exactly
  // the names of R, and the finding lists the names at fault.
  Finding outside = finding(FindingKind::outside);
  std::set_difference(names.begin(), names.end(), relation_.begin(), relation_.end(),
                      std::back_inserter(outside.set));
  if (!outside.set.empty()) return wrong(std::move(outside));
  Finding uncovered = finding(FindingKind::uncovered);
  std::set_difference(relation_.begin(), relation_.end(), names.begin(), names.end(),
                      std::back_inserter(uncovered.set));
  if (!uncovered.set.empty()) return wrong(std::move(uncovered));

  // The parts as a decomposition of their own, over the same names and
  // dependencies.
  InternedInput designed = input_;
  // Parts are added in order, so part p is sub-schema p and its verdict is forms[p] below.
  designed.schemas = IdLists();
  for (const std::vector<AttributeId>& part : parts)
    designed.schemas.add_list(part);
  // The steps of derived dependencies are not needed, since only a lost dependency is ever
  // reported from here.
  const Analysis checks = analyse_decomposition(designed, DerivedSteps::none, budget_, stop_);
  const ChaseResult& chase = checks.lossless.chase;
  if (!chase.decided) return wrong(finding(FindingKind::undecided));
  if (!chase.lossless.value_or(true)) return wrong(lossy(chase, designed.schemas));
  // Preservation is asked for only when the goal is 3NF, which a lossless and preserving
  // decomposition can always reach; for BCNF there may be none.
  if (goal == NormalForm::third && !checks.preservation.preserving) {
    return wrong(lost_dependency(designed, checks.preservation, *checks.preservation.first_lost));
  }
  for (std::size_t p = 0; p < parts.size(); ++p) {
    const FormVerdict verdict = checks.forms.forms[p];
    // Passes even an undecided verdict whose form already meets the goal. An undecided 3NF is
    // enough for the goal 3NF, but for BCNF it gives `undecided`, not a violation.
    if (verdict.form >= goal) continue;
    if (!verdict.decided) return wrong(finding(FindingKind::undecided));
    Finding f = finding(FindingKind::part_form);
    f.index = p;
    f.form = verdict.form;
    f.goal = goal;
    f.violation = verdict.violation;
    f.set = parts[p];
    return wrong(std::move(f));
  }
  return {};
}

}  // namespace fdpreserve::core
