// libFuzzer target: the explanation of the verdict on whatever the reader
// makes of arbitrary bytes. On every input: the verdict equals the fast
// test's, each status and each step checks out against plain closures over
// ids, the steps of a lost dependency reach exactly its reached set, the
// repair is sound, the JSON parses back to the same content and the report
// writes in both languages. Within a size budget, each status is also checked
// against the projections of the dependencies onto the sub-schemas.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/lossless/chase.h"
#include "analysis/preservation/cover.h"
#include "analysis/preservation/explanation.h"
#include "analysis/preservation/preservation.h"
#include "analysis/reference/brute_force.h"
#include "analysis/reference/forms_by_definition.h"
#include "formats/explain_json.h"
#include "formats/explain_report.h"
#include "formats/reader.h"
#include "formats/text_encoding.h"

using namespace fdpreserve::core;
using namespace fdpreserve::formats;

namespace {

using IdSet = std::set<AttributeId>;

// std::abort is what libFuzzer reports as a crash, keeping the input that led to it. Unlike
// assert, it also works in builds that define NDEBUG.
[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "explanation_fuzzer: %s\n", what);
  std::abort();
}

// The condition is evaluated before the call, so one that indexes or dereferences needs an earlier
// check to guard it; the order of the checks matters.
void check(bool ok, const char* what) {
  if (!ok) fail(what);
}

// Order and repeats are lost here, so callers that must rule out repeated ids compare the sizes as
// well.
IdSet set_of(std::span<const AttributeId> ids) {
  return IdSet(ids.begin(), ids.end());
}

// std::includes needs both ranges sorted the same way, which IdSet gives. The empty set lies
// within every set.
bool within(const IdSet& part, const IdSet& whole) {
  return std::includes(whole.begin(), whole.end(), part.begin(), part.end());
}

// The closure of `start` under every dependency of `input`, by fixpoint.
IdSet closure(IdSet start, const InternedInput& input) {
  // A further pass runs as long as the last one added an id. With B -> C listed before A -> B and
  // start {A}, the first pass adds B, the second C, and the third adds nothing and ends the loop.
  for (bool grew = true; grew;) {
    grew = false;
    for (std::size_t d = 0; d < input.dependency_count(); ++d) {
      if (!within(set_of(input.lhs[d]), start)) continue;
      for (AttributeId a : input.rhs[d])
        grew |= start.insert(a).second;
    }
  }
  return start;
}

// Sub-schemas of at most this many distinct names, and at most this much
// input, keep the projections small enough.
constexpr std::size_t kProjectedSchemaLimit = 7;
// Compared with the byte count libFuzzer passes in, not with the length of the converted text.
constexpr std::size_t kProjectedInputLimit = 400;

// Runs `write` on a memory stream and returns what it wrote.
template <class Write>
std::string written(Write write) {
  std::ostringstream out;
  check(write(out), "a writer failed");
  return out.str();
}

// The lossless join: the tableau's own properties and the key always, the
// literal chase within the budget; the join again under a small work budget
// taken from the input, which may leave it open but never answers otherwise.
void check_lossless(const InternedInput& input, const LosslessExplanation& l,
                    const std::vector<IdSet>& schemas, std::size_t size) {
  const ChaseResult& c = l.chase;
  // An open result must carry no verdict. Input without sub-schemas may not be open: it counts as
  // decided, with lossless left empty.
  if (!c.decided) {
    check(!c.lossless && !schemas.empty(), "an open join has a verdict");
    return;
  }
  check(c.lossless.has_value() == !schemas.empty(), "a join without sub-schemas was tested");
  // Past this return c.lossless holds a value and there is at least one sub-schema; the
  // dereferences below rely on it.
  if (!c.lossless) return;
  ChaseLimits small_budget;
  // Gives a budget from 0 to 96 that depends on the input alone, so a failure can be replayed: 200
  // bytes give 6.
  small_budget.work = size % 97;
  const ChaseResult cut =
      chase(input.schemas, implying_subset(input), input.attribute_count(), small_budget);
  check(cut.decided ? cut.lossless == c.lossless : !cut.lossless,
        "a small budget changes the lossless verdict");
  // R is the union of the sub-schemas. Names that occur only in dependencies stay out of it, so a
  // closure may be larger than R and is tested for containing R, not for equalling it.
  IdSet relation;
  for (const IdSet& s : schemas)
    relation.insert(s.begin(), s.end());
  check(set_of(c.attributes) == relation && c.attributes.size() == relation.size(),
        "the columns are not R");
  check(within(relation, closure(set_of(l.key), input)) && within(set_of(l.key), relation),
        "the key does not reach R");
  // Dropping one attribute at a time is enough: closures only grow with their start, so if some
  // smaller subset reached R, a set lacking just one attribute would too.
  for (AttributeId a : l.key) {
    IdSet smaller = set_of(l.key);
    smaller.erase(a);
    check(!within(relation, closure(smaller, input)), "the key is not minimal");
  }
  // repair_holds must be true even when there is nothing to repair.
  check(l.repair.size() <= 1 && l.repair_holds, "the full repair does not hold");
  check(c.whole_row.has_value() == *c.lossless, "a whole row without a lossless join");
  const std::size_t width = c.attributes.size();
  // The product is zero when every sub-schema is empty; an empty tableau is then complete and goes
  // on to the checks below.
  if (c.tableau.empty() && schemas.size() * width > 0) {
    // The quick tests decided and the chase was cut short: a large input.
    check(!c.steps_complete && c.steps.empty(), "steps without the chase");
    return;
  }
  // Cells are stored row by row, one row per sub-schema: with 4 columns, row 1, column 2 is cell
  // 6.
  check(c.tableau.size() == schemas.size() * width, "the tableau has the wrong size");
  for (std::size_t r = 0; r < schemas.size(); ++r) {
    bool whole = true;
    for (std::size_t col = 0; col < width; ++col) {
      std::uint32_t value = c.tableau[r * width + col];
      // 0 is the distinguished value; any other value is the 1-based number of the first row that
      // holds it. Row 0 can therefore hold only 0 and 1, row 2 nothing above 3.
      check(value <= r + 1, "a value is not named by its first row");
      check(value == 0 || !schemas[r].count(c.attributes[col]),
            "a row lacks the distinguished value on its sub-schema");
      whole = whole && value == 0;
    }
    check(!whole || *c.lossless, "a lossy tableau has a whole row");
    check(c.whole_row != r || whole, "the whole row is not whole");
  }
  if (size > kProjectedInputLimit || schemas.size() > 6) return;
  Decomposition decomposition;
  DependencySet dependencies;
  to_model(input, decomposition, dependencies);
  std::vector<Attribute> columns;
  const auto slow = chase_by_definition(decomposition, dependencies, columns);
  check(std::any_of(slow.begin(), slow.end(), row_is_whole) == *c.lossless,
        "the lossless verdict differs from the literal chase");
  // Cells are compared only for a lossy join; for a lossless one the existence of a whole row is
  // all that must agree. The comparison needs both tableaux to have the same column order and the
  // same naming of values.
  if (*c.lossless) return;
  for (std::size_t r = 0; r < slow.size(); ++r) {
    for (std::size_t col = 0; col < width; ++col)
      check(slow[r][col] == c.tableau[r * width + col], "the counterexample differs");
  }
}

// Keys and normal forms: every key listed is a key, every witness breaks its
// form, always; the definitions by brute force for small sets.
void check_forms(const InternedInput& input, const DesignForms& forms,
                 const std::vector<IdSet>& schemas, std::size_t size) {
  check(forms.forms.size() == schemas.size(), "one form per sub-schema");
  // The closure uses all dependencies of the input, also those through names outside the set. With
  // A -> B and B -> C, A is thus a key of the sub-schema AC although B is not in it.
  auto is_key = [&](const std::vector<AttributeId>& key, const IdSet& set) {
    if (!within(set_of(key), set) || !within(set, closure(set_of(key), input))) return false;
    for (AttributeId a : key) {
      IdSet smaller = set_of(key);
      smaller.erase(a);
      if (within(set, closure(smaller, input))) return false;
    }
    return true;
  };
  // Does not ask whether x lies in the set; the witness check below tests that separately.
  auto is_superkey = [&](const std::vector<AttributeId>& x, const IdSet& set) {
    return within(set, closure(set_of(x), input));
  };
  Decomposition decomposition;
  DependencySet dependencies;
  to_model(input, decomposition, dependencies);
  const std::vector<NameDependency> f = as_name_sets(dependencies);
  auto names = [&](const IdSet& ids) {
    NameSet out;
    for (AttributeId id : ids)
      out.emplace(input.name(id));
    return out;
  };
  for (std::size_t s = 0; s < schemas.size(); ++s) {
    const FormVerdict& v = forms.forms[s];
    for (const std::vector<AttributeId>& key : v.keys.keys)
      check(is_key(key, schemas[s]), "a listed key is not a key");
    // A witness is a non-trivial dependency inside the sub-schema that follows from the input and
    // whose left side is not a superkey, which is what breaks BCNF. Whether the reported form is
    // the right one is left to the comparison with the definition.
    if (v.violation) {
      const FormViolation& w = *v.violation;
      check(v.decided && within(set_of(w.lhs), schemas[s]) && schemas[s].count(w.rhs) &&
                !set_of(w.lhs).count(w.rhs) && closure(set_of(w.lhs), input).count(w.rhs) &&
                !is_superkey(w.lhs, schemas[s]),
            "a witness does not break its form");
    }
    if (schemas[s].size() > kProjectedSchemaLimit || size > kProjectedInputLimit) continue;
    const FormsByDefinition truth = forms_by_definition(names(schemas[s]), f);
    // An undecided form may be too low but not too high; a decided one must match exactly.
    check(v.form <= truth.form, "a form is higher than the definition's");
    check(!v.decided || v.form == truth.form, "a decided form differs from the definition's");
    // Comparing counts looks for missing keys only; that each listed one is a key was shown above.
    check(!v.keys.complete || v.keys.keys.size() == truth.keys.size(),
          "a complete key list misses keys");
  }
}

}  // namespace

// One input goes through conversion, parsing and analysis, then the statuses, the join, the forms
// and the two writers are checked in turn. No exception is caught, so a throw on odd bytes is a
// failure too.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  // Changes the text in place, so the parser and the later detect_encoding see the same converted
  // text.
  text_from_file_bytes(text);
  const InternedInput input = parse_input(text, /*note_lines=*/true);
  const Analysis analysis = analyse_decomposition(input);
  const Explanation& e = analysis.preservation;
  const std::size_t count = input.dependency_count();
  // Must come before the loop below, which indexes e.dependencies by the input's dependency
  // numbers.
  check(e.dependencies.size() == count, "one explanation per dependency");
  check(e.preserving == is_dependency_preserving(input), "the verdict differs from the test's");

  // Kept in input order, so that the sub-schema numbers in statuses, steps and tableau rows index
  // it directly.
  std::vector<IdSet> schemas;
  for (std::size_t s = 0; s < input.schemas.size(); ++s)
    schemas.push_back(set_of(input.schemas[s]));
  // Trivial and local dependencies leave the loop early and keep the false set here.
  std::vector<bool> lost(count, false);
  for (std::size_t d = 0; d < count; ++d) {
    const DependencyExplanation& x = e.dependencies[d];
    const Derivation& how = e.derivation_of(d);
    const IdSet lhs = set_of(input.lhs[d]);
    const IdSet rhs = set_of(input.rhs[d]);
    IdSet both = lhs;
    both.insert(rhs.begin(), rhs.end());
    auto first_holding = std::find_if(schemas.begin(), schemas.end(),
                                      [&](const IdSet& s) { return within(both, s); });
    // Tested before the sub-schemas, so AB -> B is trivial even where a sub-schema AB holds it.
    if (within(rhs, lhs)) {
      check(x.status == DependencyStatus::trivial, "status should be trivial");
      continue;
    }
    if (first_holding != schemas.end()) {
      check(x.status == DependencyStatus::local, "status should be local");
      // When several sub-schemas hold both sides, the one with the lowest number must be named.
      check(x.schema == static_cast<std::size_t>(first_holding - schemas.begin()),
            "local names the wrong sub-schema");
      continue;
    }
    check(x.status == DependencyStatus::derived || x.status == DependencyStatus::lost,
          "status should be derived or lost");
    lost[d] = x.status == DependencyStatus::lost;
    // Replays the steps from the left side. With sub-schemas AB, BC, CD and A -> B, B -> C, C ->
    // D, D -> A, the last is derived: D gains C in CD, C gains B in BC, B gains A in AB.
    IdSet reached = lhs;
    for (const Step& step : how.steps) {
      // Guards the uses of schemas[step.schema] below.
      check(step.schema < schemas.size(), "step names no sub-schema");
      const IdSet from = set_of(step.from);
      const IdSet gained = set_of(step.gained);
      check(from.size() == step.from.size() && gained.size() == step.gained.size(),
            "step lists repeat an id");
      check(!gained.empty(), "a step gains nothing");
      check(within(from, reached) && within(from, schemas[step.schema]),
            "a step starts outside the reached set or its sub-schema");
      check(within(gained, schemas[step.schema]), "a step gains outside its sub-schema");
      // The closure is taken under the full input, not under the dependencies local to the
      // sub-schema; together with the check above, this makes the step a projected dependency.
      check(within(gained, closure(from, input)), "a step gains what does not follow");
      for (AttributeId a : gained)
        check(reached.insert(a).second, "a step gains what was reached");
    }
    // The steps of a derived dependency only need to cover the right side; a lost one must account
    // for its whole reached set.
    if (!lost[d]) {
      check(within(rhs, reached), "the steps of a derived dependency fall short");
      continue;
    }
    check(reached == set_of(how.reached) && reached.size() == how.reached.size(),
          "the steps of a lost dependency do not reach its reached set");
    IdSet missing;
    std::set_difference(rhs.begin(), rhs.end(), reached.begin(), reached.end(),
                        std::inserter(missing, missing.end()));
    check(!missing.empty() && missing == set_of(how.missing), "missing is wrong");
  }
  auto first = std::find(lost.begin(), lost.end(), true);
  // Dependencies are numbered from 0 here, and no lost one means no value.
  check(e.first_lost ==
            (first == lost.end() ? std::nullopt : std::optional<std::size_t>(first - lost.begin())),
        "first_lost is wrong");
  check(e.preserving == (first == lost.end()), "the verdict does not match the statuses");
  // == binds tighter than &&: the repair is empty exactly when the verdict is preserving, and
  // repair_preserves must be true in both cases.
  check(e.preserving == e.repair.empty() && e.repair_preserves, "the repair is wrong");
  for (std::size_t r = 0; r < e.repair.size(); ++r) {
    const IdSet added = set_of(e.repair[r]);
    for (const IdSet& s : schemas)
      check(!within(added, s), "a repair lies within a sub-schema");
    // Two equal repairs fail as well, since each lies within the other.
    for (std::size_t other = 0; other < e.repair.size(); ++other) {
      check(other == r || !within(added, set_of(e.repair[other])), "a repair lies within another");
    }
  }

  // The definition, within the budget.
  bool small = size <= kProjectedInputLimit &&
               std::all_of(schemas.begin(), schemas.end(),
                           [](const IdSet& s) { return s.size() <= kProjectedSchemaLimit; });
  // With at most 7 names a sub-schema has at most 128 subsets to serve as left sides.
  if (small) {
    Decomposition decomposition;
    DependencySet dependencies;
    to_model(input, decomposition, dependencies);
    const std::vector<NameDependency> f = as_name_sets(dependencies);
    const std::vector<NameDependency> g = projections(decomposition, f);
    // Relies on the name sets in f keeping the order of the input's dependencies, since d indexes
    // both.
    for (std::size_t d = 0; d < count; ++d) {
      const NameSet reached = closure_by_fixpoint(f[d].lhs, g);
      bool follows =
          within(set_of(input.rhs[d]), set_of(input.lhs[d])) ||
          std::includes(reached.begin(), reached.end(), f[d].rhs.begin(), f[d].rhs.end());
      check(follows == !lost[d], "a status differs from the definition");
    }
  }

  check_lossless(input, analysis.lossless, schemas, size);
  check_forms(input, analysis.forms, schemas, size);

  // The JSON reads back to the same content; the report writes.
  NameEncoding encoding = detect_encoding(text);
  // nlohmann::json::parse throws on malformed text, which ends the run as a failure.
  const nlohmann::json doc = nlohmann::json::parse(written(
      [&](std::ostream& out) { return write_explanation_json(out, input, analysis, encoding); }));
  check(doc["verdict"] == (e.preserving ? "preserving" : "not preserving"), "JSON verdict");
  // The sizes are settled first because the loop below indexes the array by dependency number.
  check(doc["dependencies"].size() == count && doc["schemas"].size() == input.schemas.size(),
        "JSON sizes");
  for (std::size_t d = 0; d < count; ++d) {
    const auto& item = doc["dependencies"][d];
    check(item["lhs"].size() == input.lhs[d].size() && item["line"] == input.dependency_lines[d],
          "JSON dependency");
    check((item["status"] == "lost") == lost[d], "JSON status");
  }
  // With nothing lost the JSON must hold null, not some number.
  check(e.first_lost ? doc["first_lost"] == *e.first_lost : doc["first_lost"].is_null(),
        "JSON first_lost");
  for (Language language : {Language::en, Language::hu}) {
    std::string report = written([&](std::ostream& out) {
      return write_explanation_report(out, input, analysis,
                                      ReportOptions{language, encoding, true});
    });
    // Must hold whatever encoding was detected for the names in the input.
    check(is_valid_utf8(report), "the report is not UTF-8");
  }
  return 0;
}
