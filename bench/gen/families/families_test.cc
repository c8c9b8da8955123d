#include "gen/families/families.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "gen/instance_io.h"

namespace {

std::uint64_t fnv1a(const std::string& text) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text)
    h = (h ^ c) * 1099511628211ull;
  return h;
}

// The benchmark inputs must stay the same from build to build and across
// standard libraries, or timings stop being comparable. If a change to the
// generator is meant to alter the files, update these values with it.
TEST(GenerateFamily, OutputIsPinned) {
  EXPECT_EQ(fnv1a(render_instance(generate_family("synth3nf", 200, 60, 11).instance)),
            11055646433758026614ull);
  EXPECT_EQ(fnv1a(render_instance(generate_family("lossy", 200, 60, 11).instance)),
            7308299183740798832ull);
  EXPECT_EQ(fnv1a(render_instance(generate_family("chain", 30, 12, 11).instance)),
            2074032650752229174ull);
  EXPECT_EQ(fnv1a(render_instance(generate_family("wide", 200, 64, 11).instance)),
            9802999546563636753ull);
}

TEST(GenerateFamily, ChainLayout) {
  const Instance inst = generate_family("chain", 50, 9, 5).instance;
  ASSERT_EQ(inst.schemas.size(), 9u);
  ASSERT_EQ(inst.deps.size(), 59u);
  // Odd pairs first, then even ones; the chain itself in reverse, first.
  EXPECT_EQ(inst.schemas[0], (AttrSet{0, 1}));
  EXPECT_EQ(inst.schemas[1], (AttrSet{2, 3}));
  EXPECT_EQ(inst.schemas[4], (AttrSet{8, 0}));
  EXPECT_EQ(inst.schemas[5], (AttrSet{1, 2}));
  EXPECT_EQ(inst.deps[0], (Dep{{8}, {0}}));
  EXPECT_EQ(inst.deps[8], (Dep{{0}, {1}}));
  for (std::size_t i = 9; i < inst.deps.size(); ++i) {
    const int gap = (inst.deps[i].rhs[0] - inst.deps[i].lhs[0] + 9) % 9;
    EXPECT_TRUE(gap >= 2 && gap <= 7) << "dependency " << i << " fits in one pair";
  }
}

}  // namespace
