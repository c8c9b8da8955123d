// The dependency basis and the closure under functional and multivalued
// dependencies together, against the closure under the functional ones
// alone, per call: generated functional dependencies (synth3nf) with seeded
// random multivalued ones beside them, and the keys and normal forms under
// either. Run by hand:
//   build/release/bench/fdpreserve_basis_benchmark
// Arguments: functional dependencies, multivalued ones, names. The start
// sets are random: a left side of a multivalued dependency and two names
// more, so that the partition of the basis comes into play at every call.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>

#include "analysis/closure/dependency_forms.h"
#include "analysis/mvd/dependency_basis.h"
#include "analysis/mvd/mixed_chase.h"
#include "analysis/mvd/mixed_forms.h"
#include "analysis/preservation/cover.h"
#include "formats/reader.h"
#include "gen/families/families.h"
#include "gen/instance_io.h"

using namespace fdpreserve::core;
using namespace fdpreserve::formats;

namespace {

// Takes the functional dependencies from the parsed instance and appends the multivalued ones
// directly to the interned lists. The seed depends on the arguments alone, so benchmarks run with
// the same three arguments measure the same input.
InternedInput generate(std::int64_t fds, std::int64_t mvds, int names) {
  const Generated generated = generate_family("synth3nf", fds, names, 1);
  std::string text = render_instance(generated.instance);
  std::mt19937 random(static_cast<unsigned>(fds + mvds));
  InternedInput input = parse_input(text);
  // Counted after parsing instead of taken from `names`, so that every id drawn below belongs to
  // an attribute the parsed input has.
  const auto n = static_cast<AttributeId>(input.attribute_count());
  for (std::int64_t m = 0; m < mvds; ++m) {
    // One to three draws, since random() % 3 is 0 to 2. A name may be drawn twice, so a side can
    // hold fewer distinct names than draws.
    for (unsigned k = 1 + random() % 3; k > 0; --k)
      input.mvd_lhs.ids.push_back(random() % n);
    // Each round closes one list on the left and one on the right. The two sides are matched by
    // position, so an end_list() left out on either would shift all later pairs.
    input.mvd_lhs.end_list();
    // Two to twenty draws, since random() % 19 is 0 to 18; these too may repeat a name or hit one
    // of the left side.
    for (unsigned k = 2 + random() % 19; k > 0; --k)
      input.mvd_rhs.ids.push_back(random() % n);
    input.mvd_rhs.end_list();
  }
  return input;
}

// Every functional dependency of `input`, merged by left side.
DependencyIndex every_fd(const InternedInput& input) {
  const DependencyLists plain = nontrivial(input.lhs, input.rhs);
  // group_by_lhs takes the positions of the dependencies to merge; listing 0 to size - 1 selects
  // all that nontrivial() returned.
  std::vector<std::uint32_t> all(plain.size());
  for (std::uint32_t d = 0; d < all.size(); ++d)
    all[d] = d;
  const DependencyLists merged = group_by_lhs(plain, all);
  return DependencyIndex(merged.lhs, merged.rhs, input.attribute_count());
}

// Draws 64 sets from a fixed seed, so benchmarks with the same input also close the same sets in
// the same order. The two extra names may repeat each other or a name of the left side.
std::vector<std::vector<AttributeId>> start_sets(const InternedInput& input) {
  std::mt19937 random(7);
  std::vector<std::vector<AttributeId>> sets;
  const auto n = static_cast<AttributeId>(input.attribute_count());
  for (int i = 0; i < 64; ++i) {
    std::vector<AttributeId> x;
    // Without multivalued dependencies there is no left side to draw and the modulo would divide
    // by zero; the set is then just the two random names.
    if (input.mvd_lhs.size() > 0) {
      const auto side = input.mvd_lhs[random() % input.mvd_lhs.size()];
      x.assign(side.begin(), side.end());
    }
    x.push_back(random() % n);
    x.push_back(random() % n);
    sets.push_back(std::move(x));
  }
  return sets;
}

// The baseline for the mixed benchmarks: the same start sets, closed under the functional
// dependencies alone. The callbacks do no work of their own, so the time is that of the closure.
void fds_alone(benchmark::State& state) {
  const InternedInput input =
      generate(state.range(0), state.range(1), static_cast<int>(state.range(2)));
  const DependencyIndex index = every_fd(input);
  ClosureComputer closure(index, input.attribute_count());
  const auto sets = start_sets(input);
  std::size_t i = 0;
  for (auto _ : state) {
    // The index wraps around, so the time per call averages over the 64 sets instead of describing
    // a single one.
    closure.run(
        sets[i++ % sets.size()], [](std::uint32_t) {}, [](AttributeId) { return true; });
    // Reading one result of the closure gives the compiler a value it must produce.
    benchmark::DoNotOptimize(closure.holds(0));
  }
}

void mixed_closure_of(benchmark::State& state) {
  const InternedInput input =
      generate(state.range(0), state.range(1), static_cast<int>(state.range(2)));
  const DependencyIndex index = every_fd(input);
  MixedClosure mixed(index, input.mvd_lhs, input.mvd_rhs, input.attribute_count());
  const auto sets = start_sets(input);
  std::size_t i = 0;
  // Summed over all calls and divided by the iterations at the end, which gives the mean closure
  // size: sizes 4, 6 and 11 in three iterations report 7.
  std::size_t closed = 0;
  for (auto _ : state)
    closed += mixed_closure(mixed, sets[i++ % sets.size()]).size();
  state.counters["names in closure"] =
      static_cast<double>(closed) / static_cast<double>(state.iterations());
}

void basis_of(benchmark::State& state) {
  const InternedInput input =
      generate(state.range(0), state.range(1), static_cast<int>(state.range(2)));
  const DependencyIndex index = every_fd(input);
  // Built once and reused by every call, so setting up the structure is not part of the time per
  // basis.
  MixedClosure mixed(index, input.mvd_lhs, input.mvd_rhs, input.attribute_count());
  const auto sets = start_sets(input);
  std::size_t i = 0;
  // Total number of blocks over all calls; the counter below reports the mean per start set.
  std::size_t blocks = 0;
  for (auto _ : state)
    blocks += dependency_basis(mixed, sets[i++ % sets.size()]).size();
  state.counters["blocks"] = static_cast<double>(blocks) / static_cast<double>(state.iterations());
}

// Each row sets range(0) to range(2): functional dependencies, multivalued ones, names. The last
// two rows differ just in the multivalued count, 1,000 against 0, so comparing them shows what
// those dependencies cost.
void sizes(benchmark::internal::Benchmark* b) {
  b->Args({10'000, 100, 300})->Args({100'000, 1'000, 3'000})->Args({100'000, 0, 3'000});
  b->Unit(benchmark::kMicrosecond);
}

// The basis under a part of the functional dependencies that implies all
// of them, as the analysis runs it: the same blocks, fewer dependencies.
void basis_under_implying(benchmark::State& state) {
  const InternedInput input =
      generate(state.range(0), state.range(1), static_cast<int>(state.range(2)));
  // The one difference in setup from basis_of, which indexes every functional dependency. The
  // subset is found before the loop, so its cost does not show in the time.
  const DependencyIndex index = implying_subset(input);
  MixedClosure mixed(index, input.mvd_lhs, input.mvd_rhs, input.attribute_count());
  const auto sets = start_sets(input);
  std::size_t i = 0;
  std::size_t blocks = 0;
  for (auto _ : state)
    blocks += dependency_basis(mixed, sets[i++ % sets.size()]).size();
  state.counters["blocks"] = static_cast<double>(blocks) / static_cast<double>(state.iterations());
  // The size of the reduced index, to be read beside the requested number of functional
  // dependencies.
  state.counters["dependencies"] = static_cast<double>(index.size());
}

// The keys of R and every sub-schema's normal form, as the report finds
// them: under the functional dependencies alone, and under both kinds (4NF
// on top).
void forms_under_fds(benchmark::State& state) {
  const InternedInput input =
      generate(state.range(0), state.range(1), static_cast<int>(state.range(2)));
  // The same reduced index that forms_under_both uses, so the two times differ by the analysis and
  // not by the dependencies given to it.
  const DependencyIndex index = implying_subset(input);
  for (auto _ : state) {
    const DesignForms forms = analyse_forms(input.schemas, index, input.attribute_count(), {});
    benchmark::DoNotOptimize(forms.lowest);
  }
}

void forms_under_both(benchmark::State& state) {
  const InternedInput input =
      generate(state.range(0), state.range(1), static_cast<int>(state.range(2)));
  const DependencyIndex index = implying_subset(input);
  // Shared by all iterations; only the analysis itself is repeated inside the loop.
  MixedClosure mixed(index, input.mvd_lhs, input.mvd_rhs, input.attribute_count());
  for (auto _ : state) {
    const DesignForms forms = analyse_mixed_forms(input.schemas, mixed);
    benchmark::DoNotOptimize(forms.lowest);
  }
}

// The questions of the report one by one under both kinds: the keys of R,
// the forms of the sub-schemas up to BCNF, the 4NF search of those in BCNF,
// and the chase.
void keys_under_both(benchmark::State& state) {
  const InternedInput input =
      generate(state.range(0), state.range(1), static_cast<int>(state.range(2)));
  const DependencyIndex index = implying_subset(input);
  MixedClosure mixed(index, input.mvd_lhs, input.mvd_rhs, input.attribute_count());
  // The names of all sub-schemas one after another. A name that several sub-schemas share occurs
  // several times here, hence the step that keeps each once.
  std::vector<AttributeId> relation = input.schemas.ids;
  keep_distinct_sorted(relation);
  for (auto _ : state) {
    // A twentieth of the default budget, made anew in each iteration because the search uses it
    // up; a budget kept outside the loop would leave later iterations less work.
    WorkBudget work{kDefaultWorkBudget / 20};
    const KeyList keys = all_keys(relation, mixed.closure(), work);
    // Counters are assigned, not added up, so they describe the last iteration; forms_sizes asks
    // for one.
    state.counters["keys"] = static_cast<double>(keys.keys.size());
    state.counters["work"] = static_cast<double>(work.used);
  }
}

void bcnf_under_both(benchmark::State& state) {
  const InternedInput input =
      generate(state.range(0), state.range(1), static_cast<int>(state.range(2)));
  const DependencyIndex index = implying_subset(input);
  MixedClosure mixed(index, input.mvd_lhs, input.mvd_rhs, input.attribute_count());
  for (auto _ : state) {
    std::uint64_t work = 0;
    std::size_t in_bcnf = 0;
    for (std::size_t s = 0; s < input.schemas.size(); ++s) {
      // Every sub-schema gets a full budget of its own, so an expensive one cannot take work from
      // those after it. The counter reports the sum over all of them.
      WorkBudget budget;
      const FormVerdict verdict = normal_form(input.schemas[s], mixed.closure(), budget);
      work += budget.used;
      // Counts the verdicts that are exactly BCNF; the 4NF search is not run in this benchmark.
      in_bcnf += verdict.form == NormalForm::boyce_codd ? 1 : 0;
    }
    state.counters["work"] = static_cast<double>(work);
    state.counters["in BCNF"] = static_cast<double>(in_bcnf);
  }
}

void fourth_under_both(benchmark::State& state) {
  const InternedInput input =
      generate(state.range(0), state.range(1), static_cast<int>(state.range(2)));
  const DependencyIndex index = implying_subset(input);
  MixedClosure mixed(index, input.mvd_lhs, input.mvd_rhs, input.attribute_count());
  // The verdicts up to BCNF are found before the loop, which leaves just the 4NF step to be timed.
  std::vector<FormVerdict> verdicts;
  for (std::size_t s = 0; s < input.schemas.size(); ++s) {
    WorkBudget budget;
    verdicts.push_back(normal_form(input.schemas[s], mixed.closure(), budget));
  }
  for (auto _ : state) {
    std::uint64_t work = 0;
    std::size_t in_fourth = 0;
    for (std::size_t s = 0; s < input.schemas.size(); ++s) {
      // A copy, because add_fourth_form changes the verdict it is given. Working on the stored one
      // would let a second iteration start from an already raised form.
      FormVerdict verdict = verdicts[s];
      WorkBudget budget;
      add_fourth_form(input.schemas[s], mixed, budget, verdict);
      work += budget.used;
      in_fourth += verdict.form == NormalForm::fourth ? 1 : 0;
    }
    state.counters["work"] = static_cast<double>(work);
    state.counters["in 4NF"] = static_cast<double>(in_fourth);
  }
}

void chase_under_both(benchmark::State& state) {
  const InternedInput input =
      generate(state.range(0), state.range(1), static_cast<int>(state.range(2)));
  const DependencyIndex index = implying_subset(input);
  MixedClosure mixed(index, input.mvd_lhs, input.mvd_rhs, input.attribute_count());
  for (auto _ : state) {
    WorkBudget budget;
    const MixedChase chase = chase_with_multivalued(input.schemas, mixed, budget);
    // Three outcomes in one number: 1 for lossless, 0 for lossy, -1 when the chase holds no
    // answer.
    state.counters["lossless"] = chase.lossless ? (*chase.lossless ? 1 : 0) : -1;
    state.counters["rows"] = static_cast<double>(chase.rows.size());
    state.counters["work"] = static_cast<double>(budget.used);
  }
}

// The first two rows of sizes(), at a single iteration each, since one pass here covers the whole
// design and not one start set.
void forms_sizes(benchmark::internal::Benchmark* b) {
  b->Args({10'000, 100, 300})->Args({100'000, 1'000, 3'000});
  b->Iterations(1)->Unit(benchmark::kMillisecond);
}

BENCHMARK(fds_alone)->Apply(sizes);
BENCHMARK(mixed_closure_of)->Apply(sizes);
BENCHMARK(basis_of)->Apply(sizes);
BENCHMARK(basis_under_implying)->Apply(sizes);
BENCHMARK(forms_under_fds)->Apply(forms_sizes);
BENCHMARK(forms_under_both)->Apply(forms_sizes);
BENCHMARK(keys_under_both)->Apply(forms_sizes);
BENCHMARK(bcnf_under_both)->Apply(forms_sizes);
BENCHMARK(fourth_under_both)->Apply(forms_sizes);
BENCHMARK(chase_under_both)->Apply(forms_sizes);

}  // namespace
