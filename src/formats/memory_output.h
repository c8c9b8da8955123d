// The writers write to a std::ostream; the library and the page hand what
// they write back as a string.
#ifndef FDPRESERVE_FORMATS_MEMORY_OUTPUT_H_
#define FDPRESERVE_FORMATS_MEMORY_OUTPUT_H_

#include <new>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>

namespace fdpreserve::formats {

// What `write(stream)` writes. Throws std::bad_alloc when the stream cannot
// hold it.
template <class Write>
std::string written_to_string(Write&& write) {
  std::ostringstream out;
  if (!write(static_cast<std::ostream&>(out))) throw std::bad_alloc();
  return std::move(out).str();
}

}  // namespace fdpreserve::formats

#endif  // FDPRESERVE_FORMATS_MEMORY_OUTPUT_H_
