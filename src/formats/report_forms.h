// The report's section on keys and normal forms: the keys of R and its prime
// attributes, each sub-schema's normal form with its keys and the dependency
// that keeps it from the next form, and one line for the whole design.
#ifndef FDPRESERVE_FORMATS_REPORT_FORMS_H_
#define FDPRESERVE_FORMATS_REPORT_FORMS_H_

#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "formats/explain_report.h"
#include "formats/output.h"
#include "model/interned.h"

namespace fdpreserve::formats {
using namespace core;

// `names`: every attribute as the report shows it, by id.
void write_forms_report(Output& out, const InternedInput& input, const core::Analysis& analysis,
                        const std::vector<std::string>& names, Language language);

// The design's line alone: "Design: lossless, dependency-preserving, lowest
// normal form 3NF".
void write_design_line(Output& out, const core::Analysis& analysis, Language language);

}  // namespace fdpreserve::formats

#endif  // FDPRESERVE_FORMATS_REPORT_FORMS_H_
