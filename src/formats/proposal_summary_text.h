// What fdpreserve-explain --propose writes on standard error beside the
// proposal: how many sub-schemas from how large a minimal cover, whether a key
// was added, how many of the input's dependencies are lost, whether the cover
// is complete, and the design's line.
#ifndef FDPRESERVE_FORMATS_PROPOSAL_SUMMARY_TEXT_H_
#define FDPRESERVE_FORMATS_PROPOSAL_SUMMARY_TEXT_H_

#include <string>

#include "analysis/analysis.h"
#include "analysis/proposal/proposal.h"
#include "formats/language.h"

namespace fdpreserve::formats {

// `analysis`: the checks, run on the input with the proposal's sub-schemas.
std::string proposal_summary_text(const core::Proposal& proposal, const core::Analysis& analysis,
                                  Language language);

}  // namespace fdpreserve::formats

#endif  // FDPRESERVE_FORMATS_PROPOSAL_SUMMARY_TEXT_H_
