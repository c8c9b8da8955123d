// The verdict alone, without reading or writing files: the fast search
// against the step-by-step test, on generated inputs. Run by hand:
//   build/release/bench/fdpreserve_analysis_benchmark
// The step-by-step test runs once per input (it takes seconds to minutes);
// compare the two times of one input for the speed-up.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "analysis/preservation/preservation.h"
#include "analysis/reference/preservation_reference.h"
#include "formats/reader.h"
#include "gen/families/families.h"
#include "gen/instance_io.h"

using namespace fdpreserve::core;
using namespace fdpreserve::formats;

namespace {

// One generated design in the two shapes the tests read: `interned` for the fast search,
// `decomposition` and `dependencies` for the step-by-step test. `preserving` is the generator's
// own answer, against which both verdicts are checked.
struct Input {
  InternedInput interned;
  Decomposition decomposition;
  DependencySet dependencies;
  bool preserving;
};

// Renders the instance to text and parses it back, so the benchmarks work on what the reader makes
// of it. The last argument of generate_family is fixed at 1, so the two benchmarks of a pair ask
// for the same input.
Input generate(const std::string& family, std::int64_t dependencies, int attributes) {
  Generated generated = generate_family(family, dependencies, attributes, 1);
  Input input;
  input.interned = parse_input(render_instance(generated.instance));
  // The model is filled from the interned input just parsed, which ties both tests to one design.
  to_model(input.interned, input.decomposition, input.dependencies);
  input.preserving = generated.preserving;
  return input;
}

void fast(benchmark::State& state, const std::string& family, std::int64_t dependencies,
          int attributes) {
  // Built before the loop, so generating and parsing stay out of the measured time.
  const Input input = generate(family, dependencies, attributes);
  for (auto _ : state) {
    bool verdict = is_dependency_preserving(input.interned);
    // A verdict that differs from the generator's marks the run as an error, so a fast but wrong
    // answer does not pass as a result.
    if (verdict != input.preserving) state.SkipWithError("wrong verdict");
    benchmark::DoNotOptimize(verdict);
  }
}

void step_by_step(benchmark::State& state, const std::string& family, std::int64_t dependencies,
                  int attributes) {
  const Input input = generate(family, dependencies, attributes);
  for (auto _ : state) {
    bool verdict = is_dependency_preserving_step_by_step(input.decomposition, input.dependencies);
    if (verdict != input.preserving) state.SkipWithError("wrong verdict");
    benchmark::DoNotOptimize(verdict);
  }
}

}  // namespace

BENCHMARK_CAPTURE(fast, synth3nf_1000_deps_200_attrs, "synth3nf", 1000, 200)
    ->Unit(benchmark::kMillisecond);
// Iterations(1) overrides the library's habit of repeating a benchmark until its timing is stable.
BENCHMARK_CAPTURE(step_by_step, synth3nf_1000_deps_200_attrs, "synth3nf", 1000, 200)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(fast, chain_200_attrs_200_deps, "chain", 200, 200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(step_by_step, chain_200_attrs_200_deps, "chain", 200, 200)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(fast, lossy_1000_deps_200_attrs, "lossy", 1000, 200)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(step_by_step, lossy_1000_deps_200_attrs, "lossy", 1000, 200)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(fast, wide_2000_deps_400_attrs, "wide", 2000, 400)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(step_by_step, wide_2000_deps_400_attrs, "wide", 2000, 400)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
// This size is registered for the fast search alone; it has no step_by_step time to compare with.
BENCHMARK_CAPTURE(fast, synth3nf_100000_deps_3000_attrs, "synth3nf", 100000, 3000)
    ->Unit(benchmark::kMillisecond);
