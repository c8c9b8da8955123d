// The names an exercise's attributes are given: letters, or course-like words
// in English or Hungarian (UTF-8: some Hungarian words hold accented letters).
#ifndef FDPRESERVE_EXERCISE_ATTRIBUTE_NAMES_H_
#define FDPRESERVE_EXERCISE_ATTRIBUTE_NAMES_H_

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exercise/exercise.h"
#include "exercise/random_source.h"

namespace fdpreserve::exercise {
using namespace core;

// The built-in words of `language`; at least kMaxAttributes of them.
std::span<const std::string_view> word_list(SheetLanguage language);

// `count` names (at most kMaxAttributes): A, B, C, ... for letters; for words
// `count` different words drawn from the list, in the list's order.
std::vector<std::string> attribute_names(NameStyle style, SheetLanguage language, std::size_t count,
                                         RandomSource& random);

}  // namespace fdpreserve::exercise

#endif  // FDPRESERVE_EXERCISE_ATTRIBUTE_NAMES_H_
