// Reads the input file named on the command line and prints the verdict, the
// lost dependencies with their lines, the keys of R, each sub-schema's form
// and a 3NF proposal, through the installed library alone.
#include <cstdio>
#include <exception>
#include <string>

#include <fdpreserve/fdpreserve.h>

namespace {

std::string joined(const fdpreserve::Names& names) {
  std::string text;
  for (const std::string& name : names)
    text += (text.empty() ? "" : ", ") + name;
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  try {
    const fdpreserve::Decomposition d = fdpreserve::read(argv[1]);
    const fdpreserve::Analysis a = fdpreserve::analyse(d);
    std::printf("%s\n", a.preserving() ? "preserving" : "not preserving");
    for (std::size_t i : a.with_status(fdpreserve::Status::lost)) {
      const fdpreserve::Dependency dep = d.dependency(i);
      std::printf("lost: %s -> %s (line %zu)\n", joined(dep.lhs).c_str(), joined(dep.rhs).c_str(),
                  dep.line.value_or(0));
    }
    for (const fdpreserve::Names& key : a.keys().keys)
      std::printf("key: %s\n", joined(key).c_str());
    for (const fdpreserve::FormVerdict& form : a.forms())
      std::printf("form: %s\n", fdpreserve::form_name(form.form));
    const fdpreserve::Proposal p = fdpreserve::propose(d, fdpreserve::NormalForm::third);
    std::printf("%s", fdpreserve::proposal_text(p).c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "consumer: %s\n", e.what());
    return 1;
  }
  return 0;
}
