// Which kinds of dependency a reader takes from the text.
#ifndef FDPRESERVE_FORMATS_DEPENDENCY_KINDS_H_
#define FDPRESERVE_FORMATS_DEPENDENCY_KINDS_H_

#include <cstdint>

namespace fdpreserve::formats {

enum class DependencyKinds : std::uint8_t {
  // Functional dependencies alone: `fdpreserve`'s own format reads "A->>B"
  // as A -> B and "A ↠ B" as one name with nothing on the right; a sheet
  // holds neither.
  functional,
  // Multivalued dependencies besides, written with "->>" or "↠" where a
  // functional one has "->" or "→", their sides as a functional one's.
  with_multivalued,
};

}  // namespace fdpreserve::formats

#endif  // FDPRESERVE_FORMATS_DEPENDENCY_KINDS_H_
