// libFuzzer target: both proposals on whatever the reader makes of arbitrary
// bytes. On every input: the same proposal twice; every cover member follows
// from the input, lies within R and is minimal (no left-side name can go, no
// member follows from the others); the sub-schemas cover R and none holds
// another; the proposal's own tests say lossless, and BCNF parts or 3NF
// sub-schemas that preserve every dependency within R where the cover is
// complete; the proposal as text reads back as itself with the same
// dependencies. For small R the cover is also compared with the closures of
// every subset, and each form with its definition.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/closure/closure_engine.h"
#include "analysis/proposal/proposal.h"
#include "analysis/reference/brute_force.h"
#include "analysis/reference/forms_by_definition.h"
#include "formats/proposal_output.h"
#include "formats/reader.h"

using namespace fdpreserve::core;
using namespace fdpreserve::formats;

namespace {

// Prints which promise was broken before aborting, so the log of a crash names the check and
// libFuzzer keeps the input.
[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "proposal_fuzzer: %s\n", what);
  std::abort();
}

void check(bool ok, const char* what) {
  if (!ok) fail(what);
}

// Closures over ids under `lhs -> rhs`, with `skip` left out.
struct Closer {
  explicit Closer(const InternedInput& input)
      : index(input.lhs, input.rhs, input.attribute_count()),
        closure(index, input.attribute_count()) {}
  Closer(const DependencyLists& lists, std::size_t attribute_count)
      : index(lists.lhs, lists.rhs, attribute_count), closure(index, attribute_count) {}

  // Runs the closure to its end, since the second callback returns true for every name and so
  // never stops it early, then asks whether the target was reached.
  bool reaches(std::span<const AttributeId> start, AttributeId target) {
    closure.run(
        start, [](std::uint32_t) {}, [](AttributeId) { return true; });
    return closure.holds(target);
  }
  // Keeps the order of `set`, so two results over the same `set` can be compared with ==. With set
  // {1, 3, 5} and a closure of {1, 5, 7} the result is {1, 5}.
  std::vector<AttributeId> within(std::span<const AttributeId> start,
                                  std::span<const AttributeId> set) {
    closure.run(
        start, [](std::uint32_t) {}, [](AttributeId) { return true; });
    std::vector<AttributeId> kept;
    for (AttributeId a : set) {
      if (closure.holds(a)) kept.push_back(a);
    }
    return kept;
  }

  // Declared before `closure` because members are initialised in declaration order and `closure`
  // is built from `index`.
  DependencyIndex index;
  ClosureComputer closure;
};

// Tests the cover with two closures: `full` under the input's dependencies shows that members
// follow from them, `own` under the cover alone shows that nothing in it is superfluous. The
// binary searches need `relation` sorted.
void check_cover(const InternedInput& input, const Proposal& proposal) {
  const std::size_t n = input.attribute_count();
  const DependencyLists& cover = proposal.cover.dependencies;
  const std::vector<AttributeId>& r = proposal.relation;
  auto in_r = [&](AttributeId a) { return std::binary_search(r.begin(), r.end(), a); };
  Closer full(input);
  Closer own(cover, n);
  // One flag per cover member, handed over once before the loop. The loop flips the flags
  // afterwards and counts on the closure seeing the change, so this vector must stay in place, at
  // its size, while `own` is in use.
  std::vector<char> dropped(cover.size(), 0);
  own.closure.leave_out(dropped);
  for (std::size_t d = 0; d < cover.size(); ++d) {
    std::span<const AttributeId> lhs = cover.lhs[d];
    // Comes before the next line, which reads the first right-side name.
    check(cover.rhs[d].size() == 1, "a cover member has more than one name on the right");
    const AttributeId a = cover.rhs[d][0];
    check(in_r(a) && std::all_of(lhs.begin(), lhs.end(), in_r), "a cover member leaves R");
    check(std::is_sorted(lhs.begin(), lhs.end()) &&
              std::adjacent_find(lhs.begin(), lhs.end()) == lhs.end(),
          "a left side is not sorted and distinct");
    check(!std::binary_search(lhs.begin(), lhs.end(), a), "a cover member is trivial");
    check(full.reaches(lhs, a), "a cover member does not follow from the input");
    // Tries the left side without each name in turn, under the whole cover. With A->B and AB->C,
    // dropping B leaves A, which still reaches C through B, so the check fails. A left side of one
    // name is tried as the empty set.
    for (std::size_t i = 0; i < lhs.size(); ++i) {
      std::vector<AttributeId> less(lhs.begin(), lhs.end());
      less.erase(less.begin() + static_cast<std::ptrdiff_t>(i));
      check(!own.reaches(less, a), "a left-side name of the cover can go");
    }
    // Leaves out only this member while its own left side is tried: with A->B, B->C and A->C, the
    // last still follows from the other two and fails. The flag must go back to 0, or later
    // members and the subset comparison below would run under a smaller cover.
    dropped[d] = 1;
    check(!own.reaches(lhs, a), "a cover member follows from the others");
    dropped[d] = 0;
    // The order is strict, by left side and then by right-side name, so a repeated member fails
    // here too.
    if (d > 0) {
      const bool ordered = std::ranges::lexicographical_compare(cover.lhs[d - 1], lhs) ||
                           (std::ranges::equal(cover.lhs[d - 1], lhs) && cover.rhs[d - 1][0] < a);
      check(ordered, "the cover is not in order");
    }
  }
  // An incomplete cover may miss consequences of the input, so equivalence is asked only of a
  // complete one. Ten names mean at most 1024 subsets, with two closures each.
  if (!proposal.cover.complete || r.size() > 10) return;
  // Every subset of R has the same closure within R under both.
  for (std::size_t mask = 0; mask < (std::size_t{1} << r.size()); ++mask) {
    std::vector<AttributeId> subset;
    for (std::size_t i = 0; i < r.size(); ++i) {
      // Bit i of the mask picks r[i]: mask 5, binary 101, picks r[0] and r[2].
      if (mask >> i & 1) subset.push_back(r[i]);
    }
    // Compared only within R, because the input's dependencies may also reach names outside it,
    // which no cover member holds.
    check(full.within(subset, r) == own.within(subset, r), "the cover is not equivalent on R");
  }
}

void check_proposal(const std::string& text, const InternedInput& input, NormalForm goal) {
  const Proposal proposal = propose_design(input, goal, 20'000);
  const Proposal again = propose_design(input, goal, 20'000);
  check(proposal.schemas == again.schemas &&
            proposal.cover.dependencies.lhs == again.cover.dependencies.lhs,
        "the same input gives another proposal");
  check_cover(input, proposal);
  if (proposal.relation.empty()) {
    check(proposal.schemas.size() == 0, "a proposal for no attribute");
    return;
  }
  // The ids of all sub-schemas together, sorted and without repeats, must be exactly R: neither a
  // missing name nor a foreign one passes.
  std::vector<AttributeId> covered = proposal.schemas.ids;
  keep_distinct_sorted(covered);
  check(covered == proposal.relation, "the sub-schemas do not cover R");
  for (std::size_t s = 0; s < proposal.schemas.size(); ++s) {
    std::span<const AttributeId> inner = proposal.schemas[s];
    check(!inner.empty(), "an empty sub-schema");
    for (std::size_t t = 0; t < proposal.schemas.size(); ++t) {
      std::span<const AttributeId> outer = proposal.schemas[t];
      // std::includes needs both ranges sorted. It also holds for equal sets, so a sub-schema
      // listed twice fails as well.
      check(t == s || !std::includes(outer.begin(), outer.end(), inner.begin(), inner.end()),
            "a sub-schema holds another");
    }
  }

  // Only the sub-schemas are replaced. Names and dependencies keep their ids and positions, so the
  // status of dependency d below belongs to dependency d of the input.
  InternedInput proposed = input;
  proposed.schemas = proposal.schemas;
  const Analysis analysis = analyse_decomposition(proposed, DerivedSteps::none, 20'000);
  // The 3NF promises depend on a complete cover; the BCNF ones are checked either way.
  const bool promised = goal == NormalForm::boyce_codd || proposal.cover.complete;
  // Comparing with true also fails a join that was left undecided.
  if (promised) check(analysis.lossless.chase.lossless == true, "the proposal is lossy");
  if (goal == NormalForm::boyce_codd) {
    for (const FormVerdict& v : analysis.forms.forms)
      check(!v.decided || v.form == NormalForm::boyce_codd, "a BCNF part is not in BCNF");
  } else if (promised) {
    // Relies on NormalForm values rising with the strictness of the form, so BCNF passes too.
    // Undecided verdicts are let through.
    for (const FormVerdict& v : analysis.forms.forms)
      check(v.form >= NormalForm::third || !v.decided, "a 3NF sub-schema is below 3NF");
    const std::vector<AttributeId>& r = proposal.relation;
    auto in_r = [&](AttributeId a) { return std::binary_search(r.begin(), r.end(), a); };
    for (std::size_t d = 0; d < input.dependency_count(); ++d) {
      // A dependency with a name outside R cannot be held by the sub-schemas, so it is exempt. An
      // empty side counts as within R.
      bool within = std::all_of(input.lhs[d].begin(), input.lhs[d].end(), in_r) &&
                    std::all_of(input.rhs[d].begin(), input.rhs[d].end(), in_r);
      check(!within || analysis.preservation.dependencies[d].status != DependencyStatus::lost,
            "the 3NF synthesis loses a dependency within R");
    }
  }
  // The forms by their definition, for small sub-schemas.
  const std::vector<NameDependency> named = [&] {
    Decomposition decomposition;
    DependencySet dependencies;
    to_model(input, decomposition, dependencies);
    return as_name_sets(dependencies);
  }();
  for (std::size_t s = 0; s < proposal.schemas.size() && promised; ++s) {
    // The test by definition is kept to sub-schemas of at most six names.
    if (proposal.schemas[s].size() > 6) continue;
    NormalForm form = forms_by_definition(names_of(input, proposal.schemas[s]), named).form;
    check(form >= (goal == NormalForm::boyce_codd ? NormalForm::boyce_codd : NormalForm::third),
          "a sub-schema is below the promised form by its definition");
  }

  // The text reads back as the proposal, with the input's dependencies.
  const InternedInput back =
      parse_input(proposal_text(input, proposal.schemas, dependency_section(text, input)));
  check(back.schemas.size() == proposal.schemas.size(), "the text has another sub-schema count");
  for (std::size_t s = 0; s < proposal.schemas.size(); ++s) {
    // The second parse gives out ids of its own, so sub-schemas and dependencies are compared by
    // name, not by id.
    check(names_of(back, back.schemas[s]) == names_of(input, proposal.schemas[s]),
          "a sub-schema reads back otherwise");
  }
  check(back.dependency_count() == input.dependency_count(), "dependencies read back otherwise");
  for (std::size_t d = 0; d < input.dependency_count(); ++d) {
    for (bool left : {true, false}) {
      const IdLists& a = left ? back.lhs : back.rhs;
      const IdLists& b = left ? input.lhs : input.rhs;
      // The sizes must agree before the loop indexes both sides with the same i. Names must also
      // come back in the same order.
      check(a[d].size() == b[d].size(), "a dependency reads back otherwise");
      for (std::size_t i = 0; i < a[d].size(); ++i)
        check(back.name(a[d][i]) == input.name(b[d][i]), "a dependency reads back otherwise");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  std::string text(reinterpret_cast<const char*>(data), size);
  // Converts in place before parsing; the same converted text later goes to dependency_section
  // together with the input parsed from it.
  text_from_file_bytes(text);
  const InternedInput input = parse_input(text, /*note_lines=*/true);
  check_proposal(text, input, NormalForm::third);
  check_proposal(text, input, NormalForm::boyce_codd);
  return 0;
}
