// The explanation of a verdict as a report for a person, in English or
// Hungarian, UTF-8: the verdict and what it means, how many dependencies are
// lost, each lost dependency with its line, what is missing, what is
// reached, the steps and a two-row counterexample, then the repair; then
// whether the join is lossless (cli/report_lossless.h). On request also
// every preserved dependency and how it is preserved.
#ifndef FDPRESERVE_FORMATS_EXPLAIN_REPORT_H_
#define FDPRESERVE_FORMATS_EXPLAIN_REPORT_H_

#include <ostream>

#include "analysis/analysis.h"
#include "analysis/closure/stop_request.h"
#include "formats/language.h"
#include "formats/text_encoding.h"
#include "model/interned.h"

namespace fdpreserve::formats {
using namespace core;

struct ReportOptions {
  Language language = Language::en;
  NameEncoding encoding = NameEncoding::utf8;
  bool all = false;         // also the preserved dependencies
  StopFlag stop = nullptr;  // polled between dependencies
};

// Writes the report to `out`. False when a write fails.
bool write_explanation_report(std::ostream& out, const InternedInput& input,
                              const core::Analysis& analysis, const ReportOptions& options);

}  // namespace fdpreserve::formats

#endif  // FDPRESERVE_FORMATS_EXPLAIN_REPORT_H_
