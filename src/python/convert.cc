#include "python/convert.h"

#include <stdexcept>

namespace fdpreserve_python {

namespace {

std::string type_name(py::handle value) {
  return Py_TYPE(value.ptr())->tp_name;
}

// The UTF-8 bytes of the str `text`.
std::string_view utf8_of(py::handle text, const std::string& what) {
  Py_ssize_t size = 0;
  const char* bytes = PyUnicode_AsUTF8AndSize(text.ptr(), &size);
  if (bytes == nullptr) {
    PyErr_Clear();
    throw py::value_error(what + ": " + py::repr(text).cast<std::string>() +
                          " cannot be encoded as UTF-8");
  }
  return {bytes, static_cast<std::size_t>(size)};
}

// A str, a tuple or list of two, or anything with `lhs` and `rhs`.
bool is_pair(py::handle value) {
  return (PyTuple_Check(value.ptr()) || PyList_Check(value.ptr())) && py::len(value) == 2;
}

}  // namespace

fdpreserve::Names names_from(py::handle names, const std::string& what) {
  if (PyUnicode_Check(names.ptr())) return fdpreserve::parse_names(utf8_of(names, what));
  if (PyBytes_Check(names.ptr()) || PyByteArray_Check(names.ptr()) ||
      !py::isinstance<py::iterable>(names)) {
    throw py::type_error(what + ": names come as an iterable of str or a str \"A, B\", not " +
                         type_name(names));
  }
  fdpreserve::Names result;
  std::size_t i = 0;
  for (py::handle name : names) {
    if (!PyUnicode_Check(name.ptr())) {
      throw py::type_error(what + "[" + std::to_string(i) + "]: a name is a str, not " +
                           type_name(name));
    }
    result.emplace_back(utf8_of(name, what + "[" + std::to_string(i) + "]"));
    ++i;
  }
  return result;
}

fdpreserve::Dependency dependency_from(py::handle dependency, const std::string& what) {
  if (PyUnicode_Check(dependency.ptr())) {
    std::string_view line = utf8_of(dependency, what);
    try {
      return fdpreserve::parse_dependency(line);
    } catch (const std::invalid_argument& e) {
      throw py::value_error(what + ": " + py::repr(dependency).cast<std::string>() + ": " +
                            e.what());
    }
  }
  if (is_pair(dependency)) {
    py::sequence pair = py::reinterpret_borrow<py::sequence>(dependency);
    return fdpreserve::Dependency{
        names_from(pair[0], what + "[0]"), names_from(pair[1], what + "[1]"), {}};
  }
  if (py::hasattr(dependency, "lhs") && py::hasattr(dependency, "rhs")) {
    return fdpreserve::Dependency{names_from(dependency.attr("lhs"), what + ".lhs"),
                                  names_from(dependency.attr("rhs"), what + ".rhs"),
                                  {}};
  }
  throw py::type_error(what + ": a dependency is a str \"A, B -> C\", a pair (lhs, rhs) or a " +
                       "Dependency, not " + type_name(dependency));
}

std::vector<fdpreserve::Dependency> dependencies_from(py::handle dependencies,
                                                      const std::string& what) {
  if (PyUnicode_Check(dependencies.ptr()) || !py::isinstance<py::iterable>(dependencies)) {
    throw py::type_error(what + ": dependencies come as an iterable, not " +
                         type_name(dependencies));
  }
  std::vector<fdpreserve::Dependency> result;
  std::size_t i = 0;
  for (py::handle dependency : dependencies) {
    result.push_back(dependency_from(dependency, what + "[" + std::to_string(i) + "]"));
    ++i;
  }
  return result;
}

std::vector<fdpreserve::Names> schemas_from(py::handle schemas, const std::string& what) {
  if (PyUnicode_Check(schemas.ptr()) || !py::isinstance<py::iterable>(schemas)) {
    throw py::type_error(what + ": sub-schemas come as an iterable, not " + type_name(schemas));
  }
  std::vector<fdpreserve::Names> result;
  std::size_t i = 0;
  for (py::handle schema : schemas) {
    result.push_back(names_from(schema, what + "[" + std::to_string(i) + "]"));
    ++i;
  }
  return result;
}

py::str str_of(std::string_view utf8) {
  PyObject* text =
      PyUnicode_DecodeUTF8(utf8.data(), static_cast<Py_ssize_t>(utf8.size()), "replace");
  if (text == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(text);
}

py::list list_of(const fdpreserve::Names& names, fdpreserve::Encoding encoding) {
  py::list list(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    list[i] = encoding == fdpreserve::Encoding::utf8
                  ? str_of(names[i])
                  : str_of(fdpreserve::to_utf8(names[i], encoding));
  }
  return list;
}

}  // namespace fdpreserve_python
