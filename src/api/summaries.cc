// The documents in parts and in brief, for a page that shows a large input a
// piece at a time.
#include <algorithm>
#include <mutex>
#include <ostream>

#include "api/api_data.h"
#include "formats/explain_json.h"
#include "formats/explain_summary.h"
#include "formats/memory_output.h"
#include "formats/proposal_summary_json.h"

namespace fdpreserve {

using namespace detail;

using formats::write_explanation_json;
using formats::written_to_string;

std::string verdict_json(const Decomposition& decomposition, bool verdict) {
  const DecompositionData& data = data_of(decomposition);
  core::Analysis verdict_only;
  verdict_only.preservation.preserving = verdict;
  return written_to_string([&](std::ostream& out) {
    return write_explanation_json(out, data.input, verdict_only, data.encoding, 0, 0,
                                  /*with_lossless=*/false);
  });
}

std::string to_json(const Analysis& analysis, std::size_t start, std::size_t count) {
  AnalysisData& data = data_of(analysis);
  std::lock_guard<std::mutex> lock(data.tracing);
  const DecompositionData& input = data_of(data.decomposition);
  const std::size_t size = data.analysis.preservation.dependencies.size();
  const std::size_t begin = std::min(start, size);
  const std::size_t end = begin + std::min(count, size - begin);
  // Only an analysis that traces on request needs the tracer for its
  // derived dependencies' steps.
  if (data.steps == DerivedSteps::traced && analysis.count(Status::derived) > 0) {
    ensure_tracer(data);
  }
  return written_to_string([&](std::ostream& out) {
    return write_explanation_json(out, input.input, data.analysis, input.encoding, begin, end,
                                  /*with_lossless=*/false);
  });
}

std::string summary_json(const Analysis& analysis) {
  const AnalysisData& data = data_of(analysis);
  const DecompositionData& input = data_of(data.decomposition);
  return formats::explanation_summary_json(input.input, data.analysis, input.encoding,
                                           data.steps != DerivedSteps::none);
}

std::string summary_json(const Proposal& proposal) {
  const ProposalData& data = data_of(proposal);
  if (data.proposal.schemas.size() == 0)
    return formats::nothing_to_propose_json(data.proposal.goal);
  const DecompositionData& in = data_of(data.input);
  const DecompositionData& proposed = data_of(data.decomposition);
  const std::string text = proposal_text(proposal);
  const core::Analysis& checks = data_of(*data.checks).analysis;
  if (in.text_lines.empty() || in.input.dependency_lines.empty()) {
    return formats::proposal_summary_json(proposed.input, data.proposal, checks, proposed.encoding,
                                          text);
  }
  // A sheet's proposal lists its lost dependencies by the sheet's lines
  // rather than by those of the text it was written as; sheets are small.
  core::InternedInput sheet = proposed.input;
  sheet.dependency_lines = in.input.dependency_lines;
  return formats::proposal_summary_json(sheet, data.proposal, checks, proposed.encoding, text);
}

}  // namespace fdpreserve
