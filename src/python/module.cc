// fdpreserve._core: the library of include/fdpreserve/ for the Python
// package in python/fdpreserve/, which wraps these handles and plain values
// (lists, tuples) into its documented classes.
//
// Long calls run through run_interruptibly: without the GIL, stopped by
// Ctrl-C. Results are handed over as lists of str and tuples; the package
// builds its objects from them only on request, so that the small answers
// about a large input (the verdict, the lost dependencies, keys, forms)
// stay small.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <system_error>

#include "fdpreserve/exercise.h"
#include "fdpreserve/fdpreserve.h"
#include "python/convert.h"
#include "python/interruptible.h"

namespace py = pybind11;
namespace fp = fdpreserve;
using fdpreserve_python::list_of;
using fdpreserve_python::run_interruptibly;
using fdpreserve_python::str_of;

namespace {

// The two spellings are among those that encoding_named accepts, so the `encoding` of a
// Decomposition can be passed back to read or parse.
const char* encoding_name(fp::Encoding encoding) {
  return encoding == fp::Encoding::utf8 ? "utf-8" : "cp1250";
}

// (lhs, rhs, line, kind): names decoded from `encoding`, line an int or
// None, kind "fd" or "mvd".
py::tuple dependency_tuple(const fp::Dependency& dependency, fp::Encoding encoding) {
  // Both arms of the conditional must have one type, hence the py::object around the int.
  return py::make_tuple(list_of(dependency.lhs, encoding), list_of(dependency.rhs, encoding),
                        dependency.line ? py::object(py::int_(*dependency.line)) : py::none(),
                        fp::kind_name(dependency.kind));
}

py::list dependency_tuples(const std::vector<fp::Dependency>& dependencies, fp::Encoding encoding) {
  py::list list(dependencies.size());
  for (std::size_t i = 0; i < dependencies.size(); ++i) {
    // The loop builds Python objects and so holds the GIL, out of reach of run_interruptibly. The
    // check at steps 4095, 8191 and so on lets Ctrl-C end it.
    fdpreserve_python::check_signals(i);
    list[i] = dependency_tuple(dependencies[i], encoding);
  }
  return list;
}

py::list name_lists(const std::vector<fp::Names>& lists, fp::Encoding encoding) {
  py::list list(lists.size());
  for (std::size_t i = 0; i < lists.size(); ++i) {
    // list_of starts its own count at 0 for each list, so among many short lists this outer count
    // is the one that reaches a signal check.
    fdpreserve_python::check_signals(i);
    list[i] = list_of(lists[i], encoding);
  }
  return list;
}

// (keys, complete, prime, prime_complete)
py::tuple keys_tuple(const fp::Keys& keys, fp::Encoding encoding) {
  return py::make_tuple(name_lists(keys.keys, encoding), keys.complete,
                        list_of(keys.prime, encoding), keys.prime_complete);
}

// (form, decided, keys, violation): violation (lhs, rhs, key or None, kind)
// or None; a multivalued one's rhs is a list of names.
py::tuple form_tuple(const fp::FormVerdict& verdict, fp::Encoding encoding) {
  // Stays None when the verdict carries no violation. If both kinds are present, the multivalued
  // one is reported.
  py::object violation = py::none();
  if (verdict.multivalued_violation) {
    const fp::MultivaluedViolation& v = *verdict.multivalued_violation;
    violation = py::make_tuple(list_of(v.lhs, encoding), list_of(v.rhs, encoding), py::none(),
                               fp::kind_name(fp::DependencyKind::mvd));
  } else if (verdict.violation) {
    const fp::Violation& v = *verdict.violation;
    // The right side is one name here; it is decoded as a list of one, and [0] takes the str out
    // again. The key is filled in for the first normal form and is None for the others.
    violation = py::make_tuple(
        list_of(v.lhs, encoding), py::object(list_of({v.rhs}, encoding)[0]),
        verdict.form == fp::NormalForm::first ? py::object(list_of(v.key, encoding)) : py::none(),
        fp::kind_name(fp::DependencyKind::fd));
  }
  return py::make_tuple(fp::form_name(verdict.form), verdict.decided,
                        keys_tuple(verdict.keys, encoding), violation);
}

// With 3 dependencies, index 2 passes and 3 raises IndexError. A negative Python int does not get
// this far: pybind11 cannot convert it to std::size_t and raises TypeError, so there is no
// counting from the end.
void check_index(std::size_t index, std::size_t size, const char* what) {
  if (index >= size) {
    throw py::index_error(std::string(what) + " index " + std::to_string(index) +
                          " out of range (there are " + std::to_string(size) + ")");
  }
}

// The names of every status, or of every form from the lowest up, as the
// library lists them.
template <class Kind>
std::vector<std::string> names_of_kinds(const std::vector<Kind>& kinds,
                                        const char* (*name_of)(Kind)) {
  std::vector<std::string> names;
  names.reserve(kinds.size());
  for (Kind kind : kinds)
    names.emplace_back(name_of(kind));
  return names;
}

// "a, b, c or d".
std::string listed(const std::vector<std::string>& names) {
  std::string text;
  // The first name has no separator, the last of several gets " or ", and those between get a
  // comma: one name gives "a", two give "a or b".
  for (std::size_t i = 0; i < names.size(); ++i)
    text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
  return text;
}

fp::Status status_named(const std::string& name) {
  // Searches the library's own list, so a status added there is accepted here, and named in the
  // message below, without a change to this function.
  for (fp::Status s : fp::statuses()) {
    if (name == fp::status_name(s)) return s;
  }
  throw py::value_error("a status is " + listed(names_of_kinds(fp::statuses(), fp::status_name)) +
                        ", not '" + name + "'");
}

// OSError (FileNotFoundError, IsADirectoryError, ...) for `path`.
[[noreturn]] void raise_os_error(const std::system_error& error, const std::string& path) {
  // The Python call below reads the global errno, which other calls may have changed since the
  // failure, so the code kept in the exception is put back first.
  errno = error.code().value();
  PyErr_SetFromErrnoWithFilename(PyExc_OSError, path.c_str());
  throw py::error_already_set();
}

fp::Notation notation_named(bool letters) {
  return letters ? fp::Notation::letters : fp::Notation::standard;
}

// The encoding a caller names, if any; ValueError for any other name.
std::optional<fp::Encoding> encoding_named(const std::optional<std::string>& encoding) {
  // An empty result means that no encoding is forced, which is not the same as asking for UTF-8.
  if (!encoding) return std::nullopt;
  if (*encoding == "utf-8" || *encoding == "utf8") return fp::Encoding::utf8;
  if (*encoding == "cp1250") return fp::Encoding::cp1250;
  throw py::value_error("encoding is 'utf-8' or 'cp1250', not '" + *encoding + "'");
}

fp::Decomposition read_file(const std::string& path, const std::optional<std::string>& encoding,
                            bool letters) {
  // Checked before the worker starts, so a wrong encoding name raises ValueError without the file
  // being opened.
  const std::optional<fp::Encoding> forced = encoding_named(encoding);
  try {
    // An exception of the worker is rethrown on this thread once the GIL is held again, which is
    // why the handler below may call into Python.
    return run_interruptibly([&](const std::atomic<bool>* stop) {
      return fp::read(path, forced, notation_named(letters), stop);
    });
  } catch (const std::system_error& error) {
    raise_os_error(error, path);
  }
}

// The options of fdpreserve-exercise as the package checked them: whole
// numbers in range of their types, forms and words spelled as it accepts them.
fp::ExerciseOptions exercise_options(const py::dict& given) {
  // Copies everything out of the dict while the GIL is held, so that the generator can run on C++
  // values alone. A missing key raises KeyError, and None is accepted just for the fields cast to
  // an optional.
  fp::ExerciseOptions options;
  options.count = given["count"].cast<std::size_t>();
  options.seed = given["seed"].cast<std::uint64_t>();
  options.attributes = given["attributes"].cast<std::size_t>();
  options.dependencies = given["dependencies"].cast<std::size_t>();
  options.schemas = given["schemas"].cast<std::size_t>();
  options.preserving = given["preserving"].cast<std::optional<bool>>();
  options.derived = given["derived"].cast<bool>();
  options.lossless = given["lossless"].cast<std::optional<bool>>();
  const auto form = given["lowest_form"].cast<std::optional<std::string>>();
  if (form) {
    options.lowest_form = fp::form_named(*form);
    // An unknown form leaves this empty, which would otherwise look the same as no form asked for.
    if (!options.lowest_form) {
      throw py::value_error("lowest_form is " +
                            listed(names_of_kinds(fp::normal_forms(), fp::form_name)));
    }
  }
  options.keys = given["keys"].cast<std::optional<std::size_t>>();
  // Other spellings raise no error here: a value that is not "words" gives false, and a language
  // that is not "hu" gives English.
  options.word_names = given["names"].cast<std::string>() == "words";
  options.language =
      given["lang"].cast<std::string>() == "hu" ? fp::Language::hu : fp::Language::en;
  return options;
}

}  // namespace

// The bindings that use run_interruptibly share one order of steps: arguments become C++ values
// while the GIL is held, the library works on a thread without it, and the result becomes Python
// objects once the GIL is back. A new long call should keep that order. A binding that calls the
// library directly blocks other Python threads until it returns.
PYBIND11_MODULE(_core, m) {
  m.doc() = "The C++ core of the fdpreserve package; use the package itself.";
  m.attr("DEFAULT_BUDGET") = fp::kDefaultBudget;
  // The package's lists of statuses and forms (the lowest first) come from
  // the library's.
  m.attr("STATUSES") = py::tuple(py::cast(names_of_kinds(fp::statuses(), fp::status_name)));
  // A tuple rather than the list that the cast gives, so that code sharing it cannot change it.
  m.attr("NORMAL_FORMS") = py::tuple(py::cast(names_of_kinds(fp::normal_forms(), fp::form_name)));

  // No constructor is bound: Python gets its instances from calls such as read, parse and make.
  // Names stay in the encoding of the input, and the accessors that return names decode them with
  // encoding(), so Python sees str in either case.
  py::class_<fp::Decomposition>(m, "Decomposition")
      .def_property_readonly("schema_count", &fp::Decomposition::schema_count)
      .def_property_readonly("dependency_count", &fp::Decomposition::dependency_count)
      .def_property_readonly("encoding",
                             [](const fp::Decomposition& d) { return encoding_name(d.encoding()); })
      .def("schemas",
           [](const fp::Decomposition& d) { return name_lists(d.schemas(), d.encoding()); })
      .def("dependencies",
           [](const fp::Decomposition& d) {
             return dependency_tuples(d.dependencies(), d.encoding());
           })
      .def("multivalued",
           [](const fp::Decomposition& d) {
             return dependency_tuples(d.multivalued_dependencies(), d.encoding());
           })
      .def("dependency",
           [](const fp::Decomposition& d, std::size_t i) {
             check_index(i, d.dependency_count(), "dependency");
             return dependency_tuple(d.dependency(i), d.encoding());
           })
      .def("attributes",
           [](const fp::Decomposition& d) { return list_of(d.attributes(), d.encoding()); });

  m.def("read", &read_file, py::arg("path"), py::arg("encoding") = py::none(),
        py::arg("letters") = false);
  m.def(
      "parse",
      [](const py::bytes& bytes, const std::optional<std::string>& encoding, bool letters) {
        const std::optional<fp::Encoding> forced = encoding_named(encoding);
        // The worker runs without the GIL and must not reach into a Python object, so the bytes
        // are copied into a C++ string first.
        std::string text = bytes;
        return run_interruptibly([&](const std::atomic<bool>* stop) {
          return fp::parse(text, forced, notation_named(letters), stop);
        });
      },
      py::arg("bytes"), py::arg("encoding") = py::none(), py::arg("letters") = false);
  // Runs on the calling thread, since it reads Python objects nearly to the end; it gives up the
  // GIL for the builder's last step.
  m.def("make", &fdpreserve_python::decomposition_from);

  // Of these members, derivation, to_json and report go through run_interruptibly; the others call
  // the library with the GIL held. Names are decoded with the encoding of the analysed
  // decomposition.
  py::class_<fp::Analysis>(m, "Analysis")
      .def_property_readonly("decomposition", &fp::Analysis::decomposition)
      .def_property_readonly("preserving", &fp::Analysis::preserving)
      .def("count", [](const fp::Analysis& a,
                       const std::string& status) { return a.count(status_named(status)); })
      .def("status",
           [](const fp::Analysis& a, std::size_t d) {
             // Comes before the library call, so that a bad index ends as IndexError.
             check_index(d, a.dependency_count(), "dependency");
             return fp::status_name(a.status(d));
           })
      .def("with_status",
           [](const fp::Analysis& a, const std::string& status) {
             return a.with_status(status_named(status));
           })
      .def("first_lost", &fp::Analysis::first_lost)
      .def("derivation",
           [](const fp::Analysis& a, std::size_t d) {
             check_index(d, a.dependency_count(), "dependency");
             const fp::Encoding e = a.decomposition().encoding();
             // derivation(d) is not given the stop flag. Other Python threads go on meanwhile, but
             // after Ctrl-C the exception is raised when the work has run to its end, because the
             // worker is joined first.
             fp::Derivation how =
                 run_interruptibly([&](const std::atomic<bool>*) { return a.derivation(d); });
             py::list steps;
             for (const fp::Step& step : how.steps) {
               steps.append(
                   py::make_tuple(step.schema, list_of(step.from, e), list_of(step.gained, e)));
             }
             return py::make_tuple(steps, list_of(how.reached, e), list_of(how.missing, e));
           })
      .def("repair",
           [](const fp::Analysis& a) {
             return name_lists(a.repair(), a.decomposition().encoding());
           })
      .def_property_readonly("repair_preserves", &fp::Analysis::repair_preserves)
      .def_property_readonly("lossless", &fp::Analysis::lossless)
      .def_property_readonly("lossless_decided", &fp::Analysis::lossless_decided)
      .def("key",
           [](const fp::Analysis& a) { return list_of(a.key(), a.decomposition().encoding()); })
      .def("lossless_repair",
           [](const fp::Analysis& a) {
             return name_lists(a.lossless_repair(), a.decomposition().encoding());
           })
      .def_property_readonly("lossless_repair_holds", &fp::Analysis::lossless_repair_holds)
      .def_property_readonly(
          "lossless_repair_basis",
          [](const fp::Analysis& a) {
            // A basis other than the theorem is reported as "checked", so a further value of the
            // enumeration would need its own word here.
            return a.lossless_repair_basis() == fp::RepairBasis::theorem ? "theorem" : "checked";
          })
      .def("chase",
           [](const fp::Analysis& a) {
             const fp::Encoding e = a.decomposition().encoding();
             const fp::Chase chase = a.chase();
             py::list steps;
             for (const fp::ChaseStep& step : chase.steps) {
               // Rows stay numbers, while the columns on which they agree and those made equal go
               // out as decoded names.
               steps.append(py::make_tuple(step.first_row, step.second_row, list_of(step.agree, e),
                                           list_of(step.equated, e)));
             }
             // The fields have no names on the Python side, so a change in their order or number
             // has to be made in the code that unpacks them too.
             return py::make_tuple(chase.lossless, chase.row, list_of(chase.columns, e),
                                   chase.tableau, steps, chase.steps_complete,
                                   chase.by_quick_tests);
           })
      .def("keys",
           [](const fp::Analysis& a) { return keys_tuple(a.keys(), a.decomposition().encoding()); })
      .def("forms",
           [](const fp::Analysis& a) {
             const fp::Encoding e = a.decomposition().encoding();
             py::list forms;
             for (const fp::FormVerdict& verdict : a.forms())
               forms.append(form_tuple(verdict, e));
             return forms;
           })
      .def_property_readonly("lowest_form",
                             [](const fp::Analysis& a) { return fp::form_name(a.lowest_form()); })
      .def_property_readonly("lowest_form_decided", &fp::Analysis::lowest_form_decided)
      .def("to_json",
           [](const fp::Analysis& a) {
             std::string json = run_interruptibly(
                 [&](const std::atomic<bool>* stop) { return fp::to_json(a, stop); });
             // The JSON is taken as UTF-8 whatever the encoding of the decomposition, unlike the
             // name lists above, which are decoded by it.
             return str_of(json);
           })
      .def(
          "report",
          [](const fp::Analysis& a, const std::string& language, bool all) {
            // Refused before the work starts. After this test just two values are left, so the
            // comparison with "hu" below settles the language.
            if (language != "en" && language != "hu") {
              throw py::value_error("language is 'en' or 'hu', not '" + language + "'");
            }
            const fp::ReportOptions options{language == "hu" ? fp::Language::hu : fp::Language::en,
                                            all};
            std::string report = run_interruptibly(
                [&](const std::atomic<bool>* stop) { return fp::to_report(a, options, stop); });
            return str_of(report);
          },
          py::arg("language"), py::arg("all"));

  m.def(
      "analyse",
      [](const fp::Decomposition& d, bool all_steps, std::uint64_t budget) {
        // The worker reads `d` through a reference. That holds because the call's argument keeps
        // the Python object alive, and because the calling thread joins the worker even after
        // Ctrl-C.
        return run_interruptibly([&](const std::atomic<bool>* stop) {
          // The stop flag is a local variable of run_interruptibly, so the Work that points to it
          // is good for this call alone and must not be kept in the result.
          return fp::analyse(d, fp::AnalyseOptions{fp::Work{budget, stop}, all_steps});
        });
      },
      py::arg("decomposition"), py::arg("all_steps"), py::arg("budget"));

  py::class_<fp::Proposal>(m, "Proposal")
      .def_property_readonly("goal", [](const fp::Proposal& p) { return fp::form_name(p.goal()); })
      .def_property_readonly("decomposition", &fp::Proposal::decomposition)
      .def("cover",
           [](const fp::Proposal& p) {
             return dependency_tuples(p.cover(), p.decomposition().encoding());
           })
      .def_property_readonly("cover_complete", &fp::Proposal::cover_complete)
      .def_property_readonly("key_added", &fp::Proposal::key_added)
      .def_property_readonly("checks", &fp::Proposal::checks)
      .def("text",
           [](const fp::Proposal& p) {
             // The text comes in the encoding of the proposal's decomposition, so it is recoded as
             // a whole when that is not UTF-8.
             std::string text = fp::proposal_text(p);
             const fp::Encoding e = p.decomposition().encoding();
             return e == fp::Encoding::utf8 ? str_of(text) : str_of(fp::to_utf8(text, e));
           })
      .def("to_json", [](const fp::Proposal& p) {
        // As with derivation, the flag is not passed on, so Ctrl-C takes effect when the JSON is
        // finished.
        std::string json =
            run_interruptibly([&](const std::atomic<bool>*) { return fp::to_json(p); });
        return str_of(json);
      });

  m.def(
      "propose",
      [](const fp::Decomposition& d, const std::string& goal, std::uint64_t budget) {
        // Third normal form is preset, so "3nf" and "3NF" fall through the chain, and its last
        // test has just to refuse unknown goals. Mixed case such as "Bcnf" is refused.
        fp::NormalForm form = fp::NormalForm::third;
        if (goal == "bcnf" || goal == "BCNF") {
          form = fp::NormalForm::boyce_codd;
        } else if (goal == "4nf" || goal == "4NF") {
          form = fp::NormalForm::fourth;
        } else if (goal != "3nf" && goal != "3NF") {
          throw py::value_error("a proposal is '3nf', 'bcnf' or '4nf', not '" + goal + "'");
        }
        return run_interruptibly([&](const std::atomic<bool>* stop) {
          return fp::propose(d, form, fp::Work{budget, stop});
        });
      },
      py::arg("decomposition"), py::arg("goal"), py::arg("budget"));

  // The exercise generator: texts as str, files as (name, bytes).
  py::class_<fp::Check>(m, "Check")
      .def_property_readonly("right", &fp::Check::right)
      .def_property_readonly("total", &fp::Check::total)
      .def("answers",
           [](const fp::Check& c) {
             py::list answers;
             for (const fp::Answer& a : c.answers) {
               // An absent text becomes None, so that Python can tell it from an empty one. The
               // return type is spelled out as py::object because the arms hold different Python
               // types.
               auto text = [](const std::optional<std::string>& t) -> py::object {
                 return t ? py::object(str_of(*t)) : py::object(py::none());
               };
               answers.append(py::make_tuple(text(a.question), a.line, a.column,
                                             fp::verdict_name(a.verdict), text(a.reason),
                                             text(a.reason_hu), a.earlier_lines));
             }
             return answers;
           })
      .def("to_json", [](const fp::Check& c) { return str_of(fp::to_json(c)); })
      .def("report", [](const fp::Check& c, const std::string& language) {
        // The same test as in the report of an Analysis, but this report is made directly, with
        // the GIL held and without a stop flag.
        if (language != "en" && language != "hu") {
          throw py::value_error("language is 'en' or 'hu', not '" + language + "'");
        }
        return str_of(fp::to_report(c, language == "hu" ? fp::Language::hu : fp::Language::en));
      });

  m.def(
      "check",
      [](const fp::Decomposition& d, const py::bytes& bytes, std::optional<bool> letters,
         std::uint64_t budget) {
        std::string text = bytes;
        fp::CheckOptions options;
        // None keeps the default notation of CheckOptions, whereas False asks for the standard
        // one, so the two must not be merged.
        if (letters) options.notation = notation_named(*letters);
        return run_interruptibly([&](const std::atomic<bool>* stop) {
          // Set inside the lambda because the flag does not exist before run_interruptibly is
          // entered. The calling thread does not touch `options` while it waits, so writing to it
          // from the worker is no race.
          options.work = fp::Work{budget, stop};
          return fp::check(d, text, options);
        });
      },
      py::arg("decomposition"), py::arg("bytes"), py::arg("letters"), py::arg("budget"));

  m.def("exercise_texts", [](const py::dict& given) {
    // Has to come before the worker starts, since it reads a Python dict.
    const fp::ExerciseOptions options = exercise_options(given);
    std::vector<std::string> texts = run_interruptibly(
        [&](const std::atomic<bool>* stop) { return fp::exercise_texts(options, stop); });
    py::list list;
    for (const std::string& text : texts)
      list.append(str_of(text));
    return list;
  });
  m.def("exercise_files", [](const py::dict& given) {
    const fp::ExerciseOptions options = exercise_options(given);
    std::vector<fp::ExerciseFile> files = run_interruptibly(
        [&](const std::atomic<bool>* stop) { return fp::exercise_files(options, stop); });
    py::list list;
    // The contents go out as bytes, undecoded, so that Python can write them to disk exactly as
    // they were generated.
    for (const fp::ExerciseFile& file : files)
      list.append(py::make_tuple(file.name, py::bytes(file.bytes)));
    return list;
  });

  // `what` is the argument name shown in messages. The Place keeps just the pointer, which is good
  // here because the string lives for the whole call.
  m.def("names", [](py::handle names, const std::string& what) {
    return list_of(fdpreserve_python::names_from(names, {what.c_str()}));
  });
  m.def("parse_dependency", [](py::handle text) {
    // dependency_from would also take a pair or an object with sides; this function is for text,
    // so other types are turned away first.
    if (!PyUnicode_Check(text.ptr())) {
      throw py::type_error(std::string("a dependency line is a str, not ") +
                           Py_TYPE(text.ptr())->tp_name);
    }
    const fp::Dependency dependency = fdpreserve_python::dependency_from(text, {"text"});
    // Three fields, without the line that dependency_tuple puts before the kind.
    return py::make_tuple(list_of(dependency.lhs), list_of(dependency.rhs),
                          fp::kind_name(dependency.kind));
  });

  // The basic questions; the names come from Python, so they are UTF-8.
  m.def("closure", [](py::handle attributes, py::handle dependencies) {
    // The arguments are converted one after another, so when both are wrong the message is about
    // `attributes`.
    fp::Names names = fdpreserve_python::names_from(attributes, {"attributes"});
    auto deps = fdpreserve_python::dependencies_from(dependencies, {"dependencies"});
    return list_of(run_interruptibly(
        [&](const std::atomic<bool>* stop) { return fp::closure(names, deps, stop); }));
  });
  m.def("implies", [](py::handle dependencies, py::handle dependency, py::handle attributes) {
    auto deps = fdpreserve_python::dependencies_from(dependencies, {"dependencies"});
    fp::Dependency one = fdpreserve_python::dependency_from(dependency, {"dependency"});
    fp::Names names;
    // None and an empty iterable both reach the library as an empty list, so it cannot tell them
    // apart.
    if (!attributes.is_none()) {
      names = fdpreserve_python::names_from(attributes, {"attributes"});
    }
    return run_interruptibly(
        [&](const std::atomic<bool>* stop) { return fp::implies(deps, one, names, stop); });
  });
  m.def("dependency_basis", [](py::handle x, py::handle dependencies, py::handle attributes) {
    fp::Names names = fdpreserve_python::names_from(x, {"x"});
    auto deps = fdpreserve_python::dependencies_from(dependencies, {"dependencies"});
    fp::Names over;
    // Left empty for None, as in implies.
    if (!attributes.is_none()) over = fdpreserve_python::names_from(attributes, {"attributes"});
    return name_lists(run_interruptibly([&](const std::atomic<bool>* stop) {
                        return fp::dependency_basis(names, deps, over, stop);
                      }),
                      fp::Encoding::utf8);
  });
  m.def("equivalent", [](py::handle dependencies, py::handle other) {
    auto deps = fdpreserve_python::dependencies_from(dependencies, {"dependencies"});
    // Has a place name of its own, so that a message shows which of the two sets holds the faulty
    // dependency.
    auto others = fdpreserve_python::dependencies_from(other, {"other"});
    return run_interruptibly(
        [&](const std::atomic<bool>* stop) { return fp::equivalent(deps, others, stop); });
  });
  m.def("minimal_cover", [](py::handle dependencies) {
    auto deps = fdpreserve_python::dependencies_from(dependencies, {"dependencies"});
    // The worker has finished before dependency_tuples starts, so the tuples are built with the
    // GIL held. They have the same four fields as those of a Decomposition.
    return dependency_tuples(run_interruptibly([&](const std::atomic<bool>* stop) {
                               return fp::minimal_cover(deps, stop);
                             }),
                             fp::Encoding::utf8);
  });
  m.def("project", [](py::handle dependencies, py::handle attributes, std::uint64_t budget) {
    auto deps = fdpreserve_python::dependencies_from(dependencies, {"dependencies"});
    fp::Names names = fdpreserve_python::names_from(attributes, {"attributes"});
    fp::Projection projection = run_interruptibly([&](const std::atomic<bool>* stop) {
      return fp::project(deps, names, fp::Work{budget, stop});
    });
    // The flag goes out beside the list, so that the caller can see whether the projection is
    // complete under the given budget.
    return py::make_tuple(dependency_tuples(projection.dependencies, fp::Encoding::utf8),
                          projection.complete);
  });
  m.def("keys", [](py::handle attributes, py::handle dependencies, std::uint64_t budget) {
    fp::Names names = fdpreserve_python::names_from(attributes, {"attributes"});
    auto deps = fdpreserve_python::dependencies_from(dependencies, {"dependencies"});
    fp::Keys keys = run_interruptibly([&](const std::atomic<bool>* stop) {
      return fp::keys(names, deps, fp::Work{budget, stop});
    });
    // Goes through the same helper as the keys of an Analysis, so both return one shape; a change
    // there reaches both.
    return keys_tuple(keys, fp::Encoding::utf8);
  });
  m.def("normal_form", [](py::handle attributes, py::handle dependencies, std::uint64_t budget) {
    fp::Names names = fdpreserve_python::names_from(attributes, {"attributes"});
    auto deps = fdpreserve_python::dependencies_from(dependencies, {"dependencies"});
    fp::FormVerdict verdict = run_interruptibly([&](const std::atomic<bool>* stop) {
      return fp::normal_form(names, deps, fp::Work{budget, stop});
    });
    // The same tuple as one entry of an Analysis's forms, with the keys nested inside it.
    return form_tuple(verdict, fp::Encoding::utf8);
  });
}
