// The languages the programs and the page speak to a person.
#ifndef FDPRESERVE_FORMATS_LANGUAGE_H_
#define FDPRESERVE_FORMATS_LANGUAGE_H_

namespace fdpreserve::formats {

enum class Language { en, hu };

}  // namespace fdpreserve::formats

#endif  // FDPRESERVE_FORMATS_LANGUAGE_H_
