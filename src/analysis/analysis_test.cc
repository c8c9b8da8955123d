/*
 * Analyses the same random inputs twice, once with the derivations kept and once with them traced
 * on request, and compares the two answers dependency by dependency.
 */
#include "analysis/analysis.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "analysis/reference/random_input.h"

namespace fdpreserve::core {

namespace {

// Steps traced one at a time while written are the steps kept with the rest.
TEST(Analysis, TracedStepsAreTheKeptOnes) {
  // The fixed seed makes the input number in a failure message point to the same input on the next
  // run.
  std::mt19937 random(7);
  int derived = 0;
  for (int i = 0; i < 3000; ++i) {
    const SmallInput small = random_small_input(random);
    const InternedInput input = intern(small.decomposition, small.dependencies);
    const Analysis kept = analyse_decomposition(input, DerivedSteps::kept);
    const Analysis traced = analyse_decomposition(input, DerivedSteps::traced);
    for (std::size_t d = 0; d < input.dependency_count(); ++d) {
      const Derivation& a = kept.derivation_of(d);
      const Derivation& b = traced.derivation_of(d);
      // Stops the test on a mismatch, because the loop below indexes b.steps by the size of
      // a.steps.
      ASSERT_EQ(a.steps.size(), b.steps.size()) << "input " << i << ", dependency " << d;
      for (std::size_t s = 0; s < a.steps.size(); ++s) {
        EXPECT_EQ(a.steps[s].schema, b.steps[s].schema);
        EXPECT_EQ(a.steps[s].from, b.steps[s].from);
        EXPECT_EQ(a.steps[s].gained, b.steps[s].gained);
      }
      EXPECT_EQ(a.missing, b.missing);
      derived += kept.preservation.dependencies[d].status == DependencyStatus::derived ? 1 : 0;
    }
  }
  // Without enough derived dependencies the tracer would hardly run and the comparison would prove
  // little.
  EXPECT_GE(derived, 300);
}

}  // namespace

}  // namespace fdpreserve::core
