/*
 * Turns Python arguments into the library's names, dependencies and decompositions, and names back
 * into str. A converter tests the shape of a value, reads its items in order and throws a Python
 * error that carries the item's Place, a chain of parent pointers into the callers' frames.
 * decomposition_from takes a path of its own: it gathers views of the str bytes and hands them to
 * a builder item by item, holding the Python objects for as long as the views are in use.
 */
#include "python/convert.h"

#include <stdexcept>

namespace fdpreserve_python {

namespace {

std::string type_name(py::handle value) {
  return Py_TYPE(value.ptr())->tp_name;
}

std::string shown(py::handle value) {
  return py::repr(value).cast<std::string>();
}

// The UTF-8 bytes of the str `text`, valid while it lives.
std::string_view utf8_of(py::handle text, const Place& where) {
  Py_ssize_t size = 0;
  // Python caches the UTF-8 form inside the str, so nothing is copied here. The size is a byte
  // count, so a name with a zero byte inside comes through whole.
  const char* bytes = PyUnicode_AsUTF8AndSize(text.ptr(), &size);
  if (bytes == nullptr) {
    // A str with a lone surrogate ends up here. The pending Python error is cleared first because
    // shown() calls back into Python, which must not happen with an error set.
    PyErr_Clear();
    throw py::value_error(where.text() + ": " + shown(text) + " cannot be encoded as UTF-8");
  }
  return {bytes, static_cast<std::size_t>(size)};
}

// Calls `each(item, i)` for every item of the iterable `values`; lists and
// tuples without an iterator.
template <class Each>
void for_each_item(py::handle values, Each&& each) {
  if (PyList_Check(values.ptr()) || PyTuple_Check(values.ptr())) {
    // Each item is held while `each` runs, and the size read again after
    // it: an item's __iter__ may change the list.
    for (std::size_t i = 0; i < static_cast<std::size_t>(PySequence_Fast_GET_SIZE(values.ptr()));
         ++i) {
      check_signals(i);
      auto item = py::reinterpret_borrow<py::object>(
          PySequence_Fast_GET_ITEM(values.ptr(), static_cast<Py_ssize_t>(i)));
      each(item, i);
    }
    return;
  }
  std::size_t i = 0;
  // Other iterables, such as generators, may allow a single pass, so the items are not counted
  // beforehand.
  for (py::handle item : values) {
    check_signals(i);
    each(item, i++);
  }
}

bool is_iterable(py::handle value) {
  return py::isinstance<py::iterable>(value);
}

}  // namespace

std::string Place::text() const {
  // Walked outwards, written inwards.
  std::vector<const Place*> chain;
  for (const Place* place = this; place != nullptr; place = place->parent)
    chain.push_back(place);
  // For dependencies[2].lhs the walk collects lhs, 2, dependencies; read backwards, the chain
  // gives the name, then [2], then .lhs.
  std::string text;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Place& place = **it;
    if (place.parent == nullptr) {
      text.append(place.name);
    } else if (place.indexed) {
      text.append(1, '[').append(std::to_string(place.index)).append(1, ']');
    } else {
      text.append(1, '.').append(place.name);
    }
  }
  return text;
}

fdpreserve::Names names_from(py::handle names, const Place& where) {
  // A str is itself iterable, so it has to be caught before the general case, which would take
  // each character for a name.
  if (PyUnicode_Check(names.ptr())) return fdpreserve::parse_names(utf8_of(names, where));
  // bytes and bytearray iterate as integers; refusing them here gives a message about the whole
  // argument instead of its first item.
  if (PyBytes_Check(names.ptr()) || PyByteArray_Check(names.ptr()) || !is_iterable(names)) {
    throw py::type_error(where.text() + ": names come as an iterable of str or a str \"A, B\", " +
                         "not " + type_name(names));
  }
  fdpreserve::Names result;
  for_each_item(names, [&](py::handle name, std::size_t i) {
    if (!PyUnicode_Check(name.ptr())) {
      throw py::type_error(where.at(i).text() + ": a name is a str, not " + type_name(name));
    }
    result.emplace_back(utf8_of(name, where.at(i)));
  });
  return result;
}

namespace {

// An object with sides is multivalued when its `kind` is "mvd" (an
// fp.Dependency says its kind); others are functional.
bool is_multivalued(py::handle dependency) {
  // A missing kind, one that is not a str, and a str other than "mvd" all count as functional;
  // none of them is an error.
  if (!py::hasattr(dependency, "kind")) return false;
  const py::object kind = dependency.attr("kind");
  return PyUnicode_Check(kind.ptr()) && kind.cast<std::string>() == "mvd";
}

}  // namespace

fdpreserve::Dependency dependency_from(py::handle dependency, const Place& where) {
  if (PyUnicode_Check(dependency.ptr())) {
    std::string_view line = utf8_of(dependency, where);
    try {
      return fdpreserve::parse_dependency(line);
    } catch (const std::invalid_argument& e) {
      throw py::value_error(where.text() + ": " + shown(dependency) + ": " + e.what());
    }
  }
  // Subclasses pass these checks too, so a named tuple with two fields is read by position, and
  // its kind is not looked at.
  if ((PyTuple_Check(dependency.ptr()) || PyList_Check(dependency.ptr())) &&
      PySequence_Fast_GET_SIZE(dependency.ptr()) == 2) {
    // Both held before either is read: reading one may change the other.
    auto lhs = py::reinterpret_borrow<py::object>(PySequence_Fast_GET_ITEM(dependency.ptr(), 0));
    auto rhs = py::reinterpret_borrow<py::object>(PySequence_Fast_GET_ITEM(dependency.ptr(), 1));
    // Braced initialisers are evaluated from left to right, so a fault in the left side is
    // reported before one in the right.
    return fdpreserve::Dependency{names_from(lhs, where.at(0)), names_from(rhs, where.at(1)), {}};
  }
  if (py::hasattr(dependency, "lhs") && py::hasattr(dependency, "rhs")) {
    const fdpreserve::DependencyKind kind = is_multivalued(dependency)
                                                ? fdpreserve::DependencyKind::mvd
                                                : fdpreserve::DependencyKind::fd;
    return fdpreserve::Dependency{names_from(dependency.attr("lhs"), where.member("lhs")),
                                  names_from(dependency.attr("rhs"), where.member("rhs")),
                                  {},
                                  kind};
  }
  throw py::type_error(where.text() + ": a dependency is a str \"A, B -> C\", a pair " +
                       "(lhs, rhs) or a Dependency, not " + type_name(dependency));
}

std::vector<fdpreserve::Dependency> dependencies_from(py::handle dependencies, const Place& where) {
  // A lone str such as "A -> B" is iterable but would be read character by character, so it is
  // refused as the list of dependencies.
  if (PyUnicode_Check(dependencies.ptr()) || !is_iterable(dependencies)) {
    throw py::type_error(where.text() + ": dependencies come as an iterable, not " +
                         type_name(dependencies));
  }
  std::vector<fdpreserve::Dependency> result;
  if (PyList_Check(dependencies.ptr()) || PyTuple_Check(dependencies.ptr())) {
    // Just a hint: converting an item can run Python code that changes the list.
    result.reserve(static_cast<std::size_t>(PySequence_Fast_GET_SIZE(dependencies.ptr())));
  }
  for_each_item(dependencies, [&](py::handle dependency, std::size_t i) {
    result.push_back(dependency_from(dependency, where.at(i)));
  });
  return result;
}

namespace {

// The names of `names` as views into the str objects that `held` keeps alive
// (or, for a str of the input syntax, into `split`).
void views_of(py::handle names, const Place& where, std::vector<std::string_view>& views,
              std::vector<py::object>& held, fdpreserve::Names& split) {
  // Replaces `views` but appends to `held`, so that a caller can convert both sides of a
  // dependency and keep the objects of both.
  views.clear();
  if (PyUnicode_Check(names.ptr())) {
    split = fdpreserve::parse_names(utf8_of(names, where));
    // These views point into `split`, which must stay unchanged until they have been used.
    views.assign(split.begin(), split.end());
    return;
  }
  if (PyBytes_Check(names.ptr()) || PyByteArray_Check(names.ptr()) || !is_iterable(names)) {
    throw py::type_error(where.text() + ": names come as an iterable of str or a str \"A, B\", " +
                         "not " + type_name(names));
  }
  for_each_item(names, [&](py::handle name, std::size_t i) {
    if (!PyUnicode_Check(name.ptr())) {
      throw py::type_error(where.at(i).text() + ": a name is a str, not " + type_name(name));
    }
    // A generator may drop its last reference to a str when it moves on, and the cached bytes
    // would go with it; holding the str keeps the view valid.
    held.push_back(py::reinterpret_borrow<py::object>(name));
    views.push_back(utf8_of(name, where.at(i)));
  });
}

}  // namespace

fdpreserve::Decomposition decomposition_from(py::handle schemas, py::handle dependencies) {
  const Place schemas_place{"schemas"};
  const Place dependencies_place{"dependencies"};
  if (PyUnicode_Check(schemas.ptr()) || !is_iterable(schemas)) {
    throw py::type_error("schemas: sub-schemas come as an iterable, not " + type_name(schemas));
  }
  // Both arguments are checked before an item is read, so a wrong second argument is reported
  // before a generator given as `schemas` is used up.
  if (PyUnicode_Check(dependencies.ptr()) || !is_iterable(dependencies)) {
    throw py::type_error("dependencies: dependencies come as an iterable, not " +
                         type_name(dependencies));
  }
  fdpreserve::DecompositionBuilder builder;
  // These buffers are shared by all items and emptied for each one, so the number of objects held
  // depends on the largest item, not on the whole input.
  std::vector<std::string_view> lhs;
  std::vector<std::string_view> rhs;
  std::vector<py::object> held;
  fdpreserve::Names lhs_split;
  fdpreserve::Names rhs_split;
  // A name the input format cannot hold, with where it stands.
  auto refused = [](const Place& where, const std::invalid_argument& e) {
    return py::value_error(where.text() + ": " + e.what());
  };
  for_each_item(schemas, [&](py::handle schema, std::size_t i) {
    // Lets go of the previous item's objects, so the builder must have finished with their bytes
    // when its add call returns.
    held.clear();
    views_of(schema, schemas_place.at(i), lhs, held, lhs_split);
    try {
      builder.add_schema(lhs);
    } catch (const std::invalid_argument& e) {
      throw refused(schemas_place.at(i), e);
    }
  });
  for_each_item(dependencies, [&](py::handle dependency, std::size_t i) {
    const Place where = dependencies_place.at(i);
    held.clear();
    // Reading an attribute may create a new object that nothing else owns; these two keep the
    // sides alive until the builder has read them.
    py::object left;
    py::object right;
    if (PyUnicode_Check(dependency.ptr())) {
      std::string_view line = utf8_of(dependency, where);
      try {
        builder.add_dependency_line(line);
      } catch (const std::invalid_argument& e) {
        throw py::value_error(where.text() + ": " + shown(dependency) + ": " + e.what());
      }
      return;
    }
    Place left_place = where.at(0);
    Place right_place = where.at(1);
    bool multivalued = false;
    if ((PyTuple_Check(dependency.ptr()) || PyList_Check(dependency.ptr())) &&
        PySequence_Fast_GET_SIZE(dependency.ptr()) == 2) {
      left = py::reinterpret_borrow<py::object>(PySequence_Fast_GET_ITEM(dependency.ptr(), 0));
      right = py::reinterpret_borrow<py::object>(PySequence_Fast_GET_ITEM(dependency.ptr(), 1));
    } else if (py::hasattr(dependency, "lhs") && py::hasattr(dependency, "rhs")) {
      left = dependency.attr("lhs");
      right = dependency.attr("rhs");
      left_place = where.member("lhs");
      right_place = where.member("rhs");
      multivalued = is_multivalued(dependency);
    } else {
      throw py::type_error(where.text() + ": a dependency is a str \"A, B -> C\", a pair " +
                           "(lhs, rhs) or a Dependency, not " + type_name(dependency));
    }
    // Each side has its own split buffer: with one for both, parsing the right side would
    // overwrite the names that the left views point into.
    views_of(left, left_place, lhs, held, lhs_split);
    views_of(right, right_place, rhs, held, rhs_split);
    try {
      if (multivalued) {
        builder.add_multivalued(lhs, rhs);
      } else {
        builder.add_dependency(lhs, rhs);
      }
    } catch (const std::invalid_argument& e) {
      throw refused(where, e);
    }
  });
  // The builder's last step needs no Python objects. `held` was declared before `release` and so
  // is destroyed after it, when the GIL is back, as dropping references requires.
  py::gil_scoped_release release;
  return builder.finish();
}

py::str str_of(std::string_view utf8) {
  // Bytes that are not valid UTF-8 become the replacement character U+FFFD instead of an error;
  // null is left for other failures, such as lack of memory.
  PyObject* text =
      PyUnicode_DecodeUTF8(utf8.data(), static_cast<Py_ssize_t>(utf8.size()), "replace");
  if (text == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(text);
}

py::list list_of(const fdpreserve::Names& names, fdpreserve::Encoding encoding) {
  py::list list(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    check_signals(i);
    // Names in another encoding are first recoded into a temporary string, which lives until
    // str_of has made its own str.
    list[i] = encoding == fdpreserve::Encoding::utf8
                  ? str_of(names[i])
                  : str_of(fdpreserve::to_utf8(names[i], encoding));
  }
  return list;
}

}  // namespace fdpreserve_python
