// Keys and normal forms: work and time at the default budget on sets built
// to have exponentially many keys, and the normal form of one sub-schema of
// growing size next to projecting through every subset of it, the way a
// tool without a budget finds the dependencies on a sub-schema.
//
//   build/release/bench/fdpreserve_forms_bench [SECONDS]
//
// SECONDS (default 10) caps the projection: sizes after the first run that
// takes longer are skipped.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "analysis/answer_kinds.h"
#include "analysis/forms/normal_forms.h"
#include "analysis/reference/forms_by_definition.h"
#include "model/interned.h"

using namespace fdpreserve::core;

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Run {
  FormVerdict verdict;
  std::uint64_t work;
  double seconds;
};

Run our_form(const Decomposition& schemas, const DependencySet& dependencies) {
  const InternedInput input = intern(schemas, dependencies);
  const DependencyIndex index(input.lhs, input.rhs, input.attribute_count());
  ClosureComputer closure(index, input.attribute_count());
  WorkBudget budget;
  Clock::time_point start = Clock::now();
  FormVerdict verdict = normal_form(input.schemas[0], closure, budget);
  return {std::move(verdict), budget.used, seconds_since(start)};
}

// A0 <-> B0, ..., An-1 <-> Bn-1: 2^n keys; with `extra`, D that A0 reaches.
void adversarial() {
  std::printf("Sets with 2^n keys, at the default budget of %llu units:\n\n",
              static_cast<unsigned long long>(kDefaultWorkBudget));
  std::printf("| n | names | form | decided | keys listed | keys complete | work | s |\n");
  std::printf("|---|---|---|---|---|---|---|---|\n");
  for (int n : {10, 20, 30}) {
    for (bool extra : {false, true}) {
      Decomposition schemas(1);
      DependencySet dependencies;
      for (int i = 0; i < n; ++i) {
        std::string a(1, 'A'), b(1, 'B');
        a += std::to_string(i);
        b += std::to_string(i);
        schemas[0].insert(schemas[0].end(), {a, b});
        dependencies.push_back({{a}, {b}, 0});
        dependencies.push_back({{b}, {a}, 0});
      }
      if (extra) {
        schemas[0].push_back("D");
        dependencies.push_back({{"A0"}, {"D"}, 0});
      }
      const Run run = our_form(schemas, dependencies);
      std::printf("| %d | %zu | %s | %s | %zu | %s | %llu | %.3f |\n", n, schemas[0].size(),
                  form_name(run.verdict.form), run.verdict.decided ? "yes" : "no",
                  run.verdict.keys.keys.size(), run.verdict.keys.complete ? "yes" : "no",
                  static_cast<unsigned long long>(run.work), run.seconds);
    }
  }
}

// One sub-schema of n names and 2n random dependencies among them, left
// sides of one to three names, plus names outside it that link them.
void against_projection(double cap) {
  std::printf("\nOne sub-schema of n names, 2n random dependencies and n/2 names outside it:\n\n");
  std::printf("| n | form | decided | work | s | projection form | projection s |\n");
  std::printf("|---|---|---|---|---|---|---|\n");
  std::mt19937 random(1);
  bool projecting = true;
  for (int n = 8; n <= 40; n += 4) {
    Decomposition schemas(1);
    std::vector<std::string> all;
    for (int i = 0; i < n + n / 2; ++i) {
      all.emplace_back(1, 'N');
      all.back() += std::to_string(i);
      if (i < n) schemas[0].push_back(all.back());
    }
    DependencySet dependencies;
    for (int d = 0; d < 2 * n; ++d) {
      AttributeList lhs(1 + random() % 3);
      for (Attribute& a : lhs)
        a = all[random() % all.size()];
      dependencies.push_back({lhs, {all[random() % all.size()]}, 0});
    }
    const Run run = our_form(schemas, dependencies);
    std::printf("| %d | %s | %s | %llu | %.4f |", n, form_name(run.verdict.form),
                run.verdict.decided ? "yes" : "no", static_cast<unsigned long long>(run.work),
                run.seconds);
    if (!projecting) {
      std::printf(" not run | skipped |\n");
      continue;
    }
    Clock::time_point start = Clock::now();
    const FormsByDefinition truth = forms_by_definition(
        NameSet(schemas[0].begin(), schemas[0].end()), as_name_sets(dependencies));
    const double s = seconds_since(start);
    std::printf(" %s | %.3f |\n", form_name(truth.form), s);
    std::fflush(stdout);
    projecting = s <= cap;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const double cap = argc > 1 ? std::atof(argv[1]) : 10.0;
  adversarial();
  against_projection(cap);
  return 0;
}
