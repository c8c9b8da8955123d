/*
 * Builds a short JSON summary of a proposal in memory. The cover, schema and lost lists stop at
 * kListed entries and each has its full count beside it, so a reader can tell when a list was cut.
 * The cover and lost lists come from the same writers as the full document's. The caller chooses
 * between the summary and the fixed answer for nothing to propose, as neither function checks for
 * that case.
 */
#include "formats/proposal_summary_json.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>

#include "formats/form_counts.h"
#include "formats/json_forms.h"
#include "formats/json_writer.h"
#include "formats/memory_output.h"
#include "formats/proposal_output.h"

namespace fdpreserve::formats {
using namespace core;

namespace {

// Each list of the summary holds its first entries up to this many: the
// summary of a proposal of a million sub-schemas stays small.
constexpr std::size_t kListed = 100;

// The JSON quotes are part of the result, so it goes straight after a colon.
const char* goal_name(NormalForm goal) {
  return goal == NormalForm::boyce_codd ? "\"BCNF\"" : "\"3NF\"";
}

}  // namespace

std::string proposal_summary_json(const InternedInput& proposed, const Proposal& proposal,
                                  const Analysis& analysis, NameEncoding encoding,
                                  std::string_view text) {
  // Counted over the whole analysis, since the written list is cut: 250 lost dependencies give 100
  // entries and a "lost_count" of 250.
  const std::size_t lost =
      status_counts(analysis.preservation)[static_cast<std::size_t>(DependencyStatus::lost)];
  return written_to_string([&](std::ostream& out) {
    JsonWriter json(out, proposed, encoding);
    Output& o = json.out();
    o << "{\"proposal\": " << goal_name(proposal.goal) << ", \"nothing_to_propose\": false"
      << ",\n \"encoding\": " << json_encoding(encoding) << ",\n \"cover\": ";
    const DependencyLists& cover = proposal.cover.dependencies;
    write_cover_json(json, cover, kListed);
    o << ",\n \"cover_count\": " << cover.size()
      << ", \"cover_complete\": " << json_boolean(proposal.cover.complete) << ",\n \"schemas\": [";
    const IdLists& schemas = proposal.schemas;
    for (std::size_t s = 0; s < std::min(schemas.size(), kListed); ++s) {
      if (s > 0) o << ", ";
      json.names(schemas[s]);
    }
    o << "],\n \"schema_count\": " << schemas.size()
      << ", \"key_added\": " << json_boolean(proposal.key_added) << ",\n \"lost\": ";
    write_lost_json(json, analysis, kListed);
    o << ",\n \"lost_count\": " << lost << ", \"dependency_count\": " << proposed.dependency_count()
      << ",\n \"form_counts\": "
      << std::string_view(form_counts_json(analysis.forms, proposed.mvd_lhs.size() > 0))
      << ",\n \"design\": ";
    write_design_json(json, analysis);
    // The text comes in the input's encoding and is decoded before it is quoted.
    o << ",\n \"text\": " << std::string_view(json_string(to_utf8(text, encoding))) << "}\n";
    // Hands the buffered rest to the stream before its string is taken; a false result makes
    // written_to_string throw.
    return o.flush();
  });
}

std::string nothing_to_propose_json(NormalForm goal) {
  std::string json = "{\"proposal\": ";
  json += goal_name(goal);
  json += ", \"nothing_to_propose\": true}";
  return json;
}

}  // namespace fdpreserve::formats
