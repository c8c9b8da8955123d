// Writes the core's lists of answer kinds as an ES module, kinds.js, for the
// page's scripts: they import the normal forms and the statuses from it
// rather than keep copies of their own. Run at build time by web/CMakeLists.txt.
//
//   answer_kinds_js OUTPUT
#include <array>
#include <cstddef>
#include <cstdio>
#include <fstream>

#include "analysis/answer_kinds.h"

namespace {

using fdpreserve::core::KindName;

template <class Names>
void write_list(std::ostream& out, const char* name, const Names& names) {
  out << "export const " << name << " = [";
  bool first = true;
  for (const auto& kind : names) {
    out << (first ? "'" : ", '") << kind.name << '\'';
    first = false;
  }
  out << "];\n";
}

}  // namespace

int main(int argc, char** argv) {
  namespace core = fdpreserve::core;
  if (argc != 2) {
    std::fputs("usage: answer_kinds_js OUTPUT\n", stderr);
    return 2;
  }
  std::ofstream out(argv[1]);
  out << "// The kinds of answer as the core lists them (src/analysis/answer_kinds.h),\n"
         "// written at build time by tools/answer_kinds_js.cc: edit the core's list.\n\n"
         "// The normal forms that the page's inputs, functional dependencies\n"
         "// alone, tell apart: the lowest first, and the highest first.\n";
  write_list(out, "forms", core::forms_of(false));
  write_list(out, "forms_down", core::forms_down_of(false));
  out << "export const highest_form = '" << core::form_name(core::highest_form(false)) << "';\n\n"
      << "// The statuses of a dependency.\n";
  write_list(out, "statuses", core::kDependencyStatuses);
  out.close();
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
