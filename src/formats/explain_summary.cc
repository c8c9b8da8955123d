/*
 * Builds the summary as one string, each helper contributing a finished fragment in a fixed order:
 * status counts, first lost dependency and attribute names, then the join, then keys, forms and
 * design. The fragments carry their own commas and braces, so their order and their joins must be
 * changed together. Long lists are cut at the limits below, while the counts written beside them
 * come from the full results. The analysis is only read here.
 */
#include "formats/explain_summary.h"

#include <algorithm>
#include <optional>
#include <span>

#include "analysis/answer_kinds.h"
#include "analysis/preservation/explanation.h"
#include "formats/form_counts.h"
#include "formats/json_forms.h"
#include "formats/json_lossless.h"
#include "formats/json_writer.h"

namespace fdpreserve::formats {

namespace {

// Names attribute_count/attributes in the summary up to this many.
constexpr std::size_t kNamedAttributes = 16;
// The summary gives the chase's tableau and steps up to this many
// sub-schemas and attributes of R, as many as the report shows.
constexpr std::size_t kShownTableauSide = 16;
// Key lists in the summary hold their first (smallest) keys up to this many,
// and the prime names of R up to this many.
constexpr std::size_t kShownKeys = 8;
constexpr std::size_t kShownPrime = 32;
// The summary gives every sub-schema's form up to this many sub-schemas;
// beyond, the first this many of those below BCNF.
constexpr std::size_t kListedForms = 200;

// Appends ["name", ...], decoded as in the document.
void append_names(std::string& json, const InternedInput& input, NameEncoding encoding,
                  std::span<const AttributeId> ids) {
  // No ids give [], so callers need no test for an empty list.
  json += '[';
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i > 0) json += ',';
    json += json_string(to_utf8(input.name(ids[i]), encoding));
  }
  json += ']';
}

// The summary's "lossless" member: the document's, with the tableau, its
// columns and the steps only for a small input.
std::string lossless_summary(const InternedInput& input, NameEncoding encoding,
                             const LosslessExplanation& lossless) {
  const ChaseResult& chase = lossless.chase;
  const std::size_t width = chase.attributes.size();
  // Both sides at most 16 keep the tableau to 256 cells. A tableau with cells also has columns, so
  // the remainder by width below never divides by zero.
  const bool small = !chase.tableau.empty() && width <= kShownTableauSide &&
                     input.schemas.size() <= kShownTableauSide;
  std::string json = "{\"holds\": ";
  // Three states: an unset optional becomes null, and only a set one is read for true or false.
  json += chase.lossless ? (*chase.lossless ? "true" : "false") : "null";
  json += ", \"decided\": ";
  json += json_boolean(chase.decided);
  json += ", \"row\": ";
  // Row indexes are 0-based inside and 1-based in the output, so index 0 is written as 1. Widening
  // to size_t comes before the addition.
  json += chase.whole_row ? std::to_string(std::size_t{*chase.whole_row} + 1) : "null";
  json += ", \"decided_by\": ";
  // The missing verdict is tested first, since by_quick_tests says nothing useful without one.
  json += !chase.lossless ? "null" : chase.by_quick_tests ? "\"quick\"" : "\"chase\"";
  json += ", \"column_count\": " + std::to_string(width);
  json += ", \"tableau_kept\": ";
  json += chase.tableau.empty() ? "false" : "true";
  json += ", \"columns\": ";
  if (small) {
    append_names(json, input, encoding, chase.attributes);
    json += ", \"tableau\": [";
    for (std::size_t i = 0; i < chase.tableau.size(); ++i) {
      // The tableau is one flat array, row after row. With width 3, cell 0 opens the first row,
      // cell 3 closes it and opens the second, and the others take a comma: 0 1 0 0 0 2 becomes
      // [[0, 1, 0], [0, 0, 2]].
      json += i == 0 ? "[" : i % width == 0 ? "], [" : ", ";
      json += std::to_string(chase.tableau[i]);
    }
    // Closes the last row and the tableau together, which is right only because at least one cell
    // was written.
    json += "]], \"steps\": [";
    for (std::size_t s = 0; s < chase.steps.size(); ++s) {
      const ChaseStep& step = chase.steps[s];
      json += s > 0 ? ", " : "";
      json += "{\"rows\": [" + std::to_string(std::size_t{step.first_row} + 1) + ", " +
              std::to_string(std::size_t{step.second_row} + 1) + "], \"agree\": ";
      append_names(json, input, encoding, step.agree);
      json += ", \"equated\": ";
      append_names(json, input, encoding, step.equated);
      json += '}';
    }
    json += ']';
  } else {
    // All three members stay present as null, so the object has the same members for any input
    // size; column_count above still gives the real width.
    json += "null, \"tableau\": null, \"steps\": null";
  }
  json += ", \"steps_complete\": ";
  json += chase.steps_complete ? "true" : "false";
  json += ", \"key\": ";
  append_names(json, input, encoding, lossless.key);
  json += ", \"repair\": [";
  for (std::size_t r = 0; r < lossless.repair.size(); ++r) {
    if (r > 0) json += ", ";
    append_names(json, input, encoding, lossless.repair[r]);
  }
  json += "], \"repair_holds\": ";
  json += repair_holds_json(lossless);
  json += ", \"repair_basis\": ";
  json += repair_basis_json(lossless.repair_basis);
  return json + '}';
}

// Appends the first kShownKeys keys of `keys`, [[...], ...].
void append_keys(std::string& json, const InternedInput& input, NameEncoding encoding,
                 const KeyList& keys) {
  json += '[';
  // Stops at whichever comes first, the end of the list or the limit. Callers write the full count
  // themselves, so a reader can tell that keys were cut.
  for (std::size_t k = 0; k < keys.keys.size() && k < kShownKeys; ++k) {
    if (k > 0) json += ", ";
    append_names(json, input, encoding, keys.keys[k]);
  }
  json += ']';
}

// The summary's "keys", "forms" and "design" members, each preceded by ", ":
// the keys of R and the forms of the sub-schemas, cut down for a large input.
std::string forms_summary(const InternedInput& input, NameEncoding encoding,
                          const Analysis& analysis) {
  const DesignForms& forms = analysis.forms;
  const KeyList& of_r = forms.keys_of_r;
  // Starts with a comma because the text is appended straight after the "lossless" object.
  std::string json = ", \"keys\": {\"of_r\": ";
  append_keys(json, input, encoding, of_r);
  json += ", \"count\": " + std::to_string(of_r.keys.size());
  json += ", \"complete\": ";
  json += json_boolean(of_r.complete);
  json += ", \"prime\": ";
  // first() requires a count no larger than the span, hence the minimum: 50 prime names give 32, 5
  // give 5.
  append_names(json, input, encoding,
               std::span(of_r.prime).first(std::min(of_r.prime.size(), kShownPrime)));
  json += ", \"prime_count\": " + std::to_string(of_r.prime.size());
  json += ", \"prime_complete\": ";
  json += json_boolean(of_r.prime_complete());
  json += "}, \"forms\": {\"counts\": ";
  // This call writes the closed counts object and also the "undecided" member after it, so the
  // next member begins with a comma.
  json += form_counts_json(forms, input.mvd_lhs.size() > 0);
  const bool all = forms.forms.size() <= kListedForms;
  json += ", \"all\": ";
  json += json_boolean(all);
  json += ", \"schemas\": [";
  std::size_t listed = 0;
  // The limit is on entries written, not on sub-schemas visited, so the scan goes on past skipped
  // ones. When all is true the limit cannot cut anything, as there are at most 200.
  for (std::size_t s = 0; s < forms.forms.size() && listed < kListedForms; ++s) {
    const FormVerdict& v = forms.forms[s];
    // Skipped before listed is raised, so these use up no places. Of 500 sub-schemas with 3 below
    // the highest form, just those 3 appear, still under their own input numbers.
    if (!all && v.form == highest_form(input.mvd_lhs.size() > 0)) continue;
    // Tests for the first entry and counts this one in a single step; s would not do for the
    // comma, since earlier sub-schemas may have been skipped.
    json += listed++ > 0 ? ", " : "";
    json += "{\"schema\": " + std::to_string(s + 1) + ", \"names\": ";
    append_names(json, input, encoding, input.schemas[s]);
    json += ", \"form\": \"";
    json += form_name(v.form);
    json += "\", \"decided\": ";
    json += json_boolean(v.decided);
    json += ", \"keys\": ";
    append_keys(json, input, encoding, v.keys);
    json += ", \"key_count\": " + std::to_string(v.keys.keys.size());
    json += ", \"keys_complete\": ";
    json += json_boolean(v.keys.complete);
    json += ", \"violation\": ";
    if (v.violation) {
      json += "{\"lhs\": ";
      append_names(json, input, encoding, v.violation->lhs);
      json += ", \"rhs\": ";
      // The right side is a single id, viewed as a span of one so that it is written as a list
      // like the left side.
      append_names(json, input, encoding, std::span(&v.violation->rhs, 1));
      json += ", \"key\": ";
      // The key is given only for a sub-schema in first normal form, where the violation is a left
      // side that is part of that key.
      if (v.form == NormalForm::first) {
        append_names(json, input, encoding, v.violation->key);
      } else {
        json += "null";
      }
      json += '}';
    } else {
      json += "null";
    }
    json += '}';
  }
  const std::optional<bool>& lossless = analysis.lossless.chase.lossless;
  json += "]}, \"design\": {\"lossless\": ";
  // An open verdict is null here, never false; "lossless_decided" follows separately.
  json += lossless ? json_boolean(*lossless) : "null";
  json += ", \"lossless_decided\": ";
  json += json_boolean(analysis.lossless.chase.decided);
  json += ", \"preserving\": ";
  json += json_boolean(analysis.preservation.preserving);
  json += ", \"lowest_form\": \"";
  json += form_name(forms.lowest);
  json += "\", \"lowest_form_decided\": ";
  json += json_boolean(forms.lowest_decided);
  return json + '}';
}

}  // namespace

std::string explanation_summary_json(const InternedInput& input, const core::Analysis& analysis,
                                     NameEncoding encoding, bool derived_steps) {
  const StatusCounts counts = status_counts(analysis.preservation);
  std::string json = "{";
  // Member names and their order come from the status table. Each entry ends with a comma, which
  // is valid because "first_lost" always follows.
  for (const KindName<DependencyStatus>& status : kDependencyStatuses) {
    json += '"';
    json += status.name;
    json += "\": " + std::to_string(counts[index_of(status.kind)]) + ", ";
  }
  const std::optional<std::size_t>& first_lost = analysis.preservation.first_lost;
  // This index stays 0-based, unlike the row and sub-schema numbers elsewhere in the summary.
  // derived_steps is only passed on to the reader and changes nothing else here.
  json += "\"first_lost\": " + std::string(first_lost ? std::to_string(*first_lost) : "null") +
          ", \"derived_steps\": " + (derived_steps ? "true" : "false") +
          ", \"attribute_count\": " + std::to_string(input.attribute_count()) +
          ", \"attributes\": ";
  // All names or none: 16 attributes are listed, 17 give null, and attribute_count tells the
  // number either way.
  if (input.attribute_count() > kNamedAttributes) {
    json += "null";
  } else {
    json += '[';
    for (AttributeId id = 0; id < input.attribute_count(); ++id) {
      if (id > 0) json += ',';
      json += json_string(to_utf8(input.name(id), encoding));
    }
    json += ']';
  }
  json += ", \"lossless\": " + lossless_summary(input, encoding, analysis.lossless);
  json += forms_summary(input, encoding, analysis);
  return json + "}";
}

}  // namespace fdpreserve::formats
