// Python values as the library's names and dependencies, with a TypeError or
// ValueError that says which argument is wrong and why.
//
// Names are str, taken as UTF-8. Where a list of names is expected, a str is
// one line of the input syntax ("A, B, C"), anything else an iterable of str.
// A dependency is a str of the input syntax ("A, B -> C"), a pair (lhs, rhs)
// of such lists, or an object with `lhs` and `rhs` (a Dependency).
#ifndef FDPRESERVE_PYTHON_CONVERT_H_
#define FDPRESERVE_PYTHON_CONVERT_H_

#include <pybind11/pybind11.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "fdpreserve/fdpreserve.h"

namespace fdpreserve_python {

namespace py = pybind11;

// Where a value stands in the arguments, for messages: "schemas[2]", say.
// Spelled out only when a message needs it.
struct Place {
  const char* name;  // an argument, or a member after the parent ("lhs")
  const Place* parent = nullptr;
  std::size_t index = 0;
  bool indexed = false;  // the parent's element `index` rather than a member

  std::string text() const;
  Place at(std::size_t i) const { return Place{"", this, i, true}; }
  Place member(const char* member) const { return Place{member, this, 0, false}; }
};

fdpreserve::Names names_from(py::handle names, const Place& where);
fdpreserve::Dependency dependency_from(py::handle dependency, const Place& where);
std::vector<fdpreserve::Dependency> dependencies_from(py::handle dependencies, const Place& where);

// The decomposition of `schemas` and `dependencies`, each name copied once
// straight into the builder.
fdpreserve::Decomposition decomposition_from(py::handle schemas, py::handle dependencies);

// Lets Python run its signal handlers at every 4096th step `i` of a long
// loop that holds the GIL, so that Ctrl-C stops the conversion of millions
// of values too: the handler's exception (KeyboardInterrupt) is thrown.
inline void check_signals(std::size_t i) {
  if ((i & 4095) == 4095 && PyErr_CheckSignals() != 0) throw py::error_already_set();
}

// UTF-8 bytes as a str.
py::str str_of(std::string_view utf8);
// Names as a list of str, decoded from `encoding`.
py::list list_of(const fdpreserve::Names& names,
                 fdpreserve::Encoding encoding = fdpreserve::Encoding::utf8);

}  // namespace fdpreserve_python

#endif  // FDPRESERVE_PYTHON_CONVERT_H_
