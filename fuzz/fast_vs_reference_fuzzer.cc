// libFuzzer target: the verdict of the fast search against the step-by-step
// test over the set operations and the closure, on whatever the reader makes
// of arbitrary bytes. The step-by-step test copies and sorts lists for every
// sub-schema of every pass of every dependency, so it runs only on inputs
// whose estimated work stays within a budget; the fast search runs on all.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "analysis/preservation/preservation.h"
#include "analysis/reference/preservation_reference.h"
#include "formats/reader.h"

using namespace fdpreserve::core;
using namespace fdpreserve::formats;

namespace {

// Work units of the step-by-step test, roughly: dependencies tested, times
// passes, times one closure per sub-schema over all dependencies. At the
// budget a run takes tens of milliseconds under the sanitizers.
constexpr double kReferenceBudget = 250'000;

double reference_work(const Decomposition& decomposition, const DependencySet& dependencies) {
  double schema_names = 0;
  for (const AttributeList& schema : decomposition) {
    schema_names += static_cast<double>(schema.size());
  }
  double dependency_names = 0;
  std::set<std::string_view> right_side_names;
  for (const FunctionalDependency& dependency : dependencies) {
    dependency_names += static_cast<double>(dependency.lhs.size() + dependency.rhs.size());
    for (const Attribute& name : dependency.rhs)
      right_side_names.insert(name);
  }
  const double tested = static_cast<double>(dependencies.size());
  const double passes = static_cast<double>(right_side_names.size()) + 2;
  const double closure = (tested + 1) * (dependency_names + 1);
  const double pass = (static_cast<double>(decomposition.size()) + 1) * closure + schema_names;
  return tested * passes * pass;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  text_from_file_bytes(text);
  Decomposition decomposition;
  DependencySet dependencies;
  parse_input(text, decomposition, dependencies);
  bool fast = is_dependency_preserving(decomposition, dependencies);
  if (reference_work(decomposition, dependencies) > kReferenceBudget) return 0;
  if (fast != is_dependency_preserving_step_by_step(decomposition, dependencies)) {
    std::fprintf(stderr, "fast_vs_reference_fuzzer: the verdicts differ (fast: %d)\n", fast);
    std::abort();
  }
  return 0;
}
