// The report's section on the lossless join: the verdict of the chase and
// which row became whole, for a small input the tableau in the a/b notation
// of the course and the chase's steps, a key of R, and the full repair.
#ifndef FDPRESERVE_FORMATS_REPORT_LOSSLESS_H_
#define FDPRESERVE_FORMATS_REPORT_LOSSLESS_H_

#include <string>
#include <vector>

#include "analysis/lossless/lossless_explanation.h"
#include "formats/explain_report.h"
#include "formats/output.h"
#include "model/interned.h"

namespace fdpreserve::formats {
using namespace core;

// The tableau and the steps are shown up to this many rows and columns.
inline constexpr std::size_t kShownTableauSide = 16;

// `names`: every attribute as the report shows it, by id.
void write_lossless_report(Output& out, const InternedInput& input,
                           const LosslessExplanation& lossless,
                           const std::vector<std::string>& names, Language language);

}  // namespace fdpreserve::formats

#endif  // FDPRESERVE_FORMATS_REPORT_LOSSLESS_H_
