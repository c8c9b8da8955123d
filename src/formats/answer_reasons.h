// Why an answer is wrong, in words: a judge's finding with its proof, in
// English or Hungarian, names written in the exercise's notation.
#ifndef FDPRESERVE_FORMATS_ANSWER_REASONS_H_
#define FDPRESERVE_FORMATS_ANSWER_REASONS_H_

#include <string>
#include <vector>

#include "analysis/answers/judge.h"
#include "formats/language.h"

namespace fdpreserve::formats {
using namespace core;

// `names_utf8[id]`: the name of `id` as UTF-8. With `letters` a set is
// written as its names one after another (ABC), else separated by ", ".
// One line, UTF-8, no line end.
std::string reason_text(const Finding& finding, const std::vector<std::string>& names_utf8,
                        bool letters, Language language);

}  // namespace fdpreserve::formats

#endif  // FDPRESERVE_FORMATS_ANSWER_REASONS_H_
