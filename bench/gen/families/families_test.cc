/*
 * Tests the generators through generate_family, from three sides. Hashes of rendered instances
 * catch a change in the output, whatever its cause. Layout tests compare positions, counts and
 * halves with what the family descriptions promise. The lossyjoin and shape tests also run
 * PreservationCheck again on the finished instance, with a closure index built from its own listed
 * dependencies, so they do not rest on the generator's self-checks alone.
 */
#include "gen/families/families.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "gen/closure_index.h"
#include "gen/instance_io.h"
#include "gen/preservation_check.h"

namespace {

// The 64-bit FNV-1a hash, written out here because std::hash may differ between standard
// libraries. The product wraps modulo 2^64, as the hash intends, and the unsigned char keeps bytes
// above 127 from being sign-extended where char is signed.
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
  // The hash covers the rendered instance alone, so the wording of the notes can change without
  // touching these values. An added, dropped or reordered random draw will normally change them.
  EXPECT_EQ(fnv1a(render_instance(generate_family("synth3nf", 200, 60, 11).instance)),
            11055646433758026614ull);
  EXPECT_EQ(fnv1a(render_instance(generate_family("lossy", 200, 60, 11).instance)),
            7308299183740798832ull);
  EXPECT_EQ(fnv1a(render_instance(generate_family("chain", 30, 12, 11).instance)),
            2074032650752229174ull);
  EXPECT_EQ(fnv1a(render_instance(generate_family("wide", 200, 64, 11).instance)),
            9802999546563636753ull);
  EXPECT_EQ(fnv1a(render_instance(generate_family("lossyjoin", 200, 60, 11).instance)),
            11523266594013102858ull);
  EXPECT_EQ(fnv1a(render_instance(generate_family("star", 30, 1, 11).instance)),
            2669317517061346101ull);
  EXPECT_EQ(fnv1a(render_instance(generate_family("pathchain", 30, 1, 11).instance)),
            3195625269141600467ull);
  EXPECT_EQ(fnv1a(render_instance(generate_family("revchain", 30, 1, 11).instance)),
            579382872597665415ull);
  EXPECT_EQ(fnv1a(render_instance(generate_family("tree", 30, 1, 11).instance)),
            15098329784046696719ull);
  EXPECT_EQ(fnv1a(render_instance(generate_family("vpartition", 30, 1, 11).instance)),
            16639570728821468767ull);
  EXPECT_EQ(fnv1a(render_instance(generate_family("lossychain", 30, 1, 11).instance)),
            1047138085879574471ull);
  EXPECT_EQ(fnv1a(render_instance(generate_family("widerel", 30, 1, 11).instance)),
            13348790947451226209ull);
}

TEST(GenerateFamily, ChainLayout) {
  const Instance inst = generate_family("chain", 50, 9, 5).instance;
  ASSERT_EQ(inst.schemas.size(), 9u);
  ASSERT_EQ(inst.deps.size(), 59u);
  // Odd pairs first, then even ones; the chain itself in reverse, first.
  EXPECT_EQ(inst.schemas[0], (AttrSet{0, 1}));
  EXPECT_EQ(inst.schemas[1], (AttrSet{2, 3}));
  // With n = 9 the even edges 0, 2, 4, 6, 8 fill positions 0 to 4, and edge 8 closes the cycle
  // from a9 back to a1. Edge 1 therefore comes at position 5.
  EXPECT_EQ(inst.schemas[4], (AttrSet{8, 0}));
  EXPECT_EQ(inst.schemas[5], (AttrSet{1, 2}));
  EXPECT_EQ(inst.deps[0], (Dep{{8}, {0}}));
  EXPECT_EQ(inst.deps[8], (Dep{{0}, {1}}));
  // The nine chain dependencies come first, so the extras start at index 9.
  for (std::size_t i = 9; i < inst.deps.size(); ++i) {
    // Adding 9 before the remainder keeps the gap non-negative: from 7 to 0 it is (0 - 7 + 9) % 9
    // = 2. Gaps 1 and 8 are neighbours on the cycle, which share a pair.
    const int gap = (inst.deps[i].rhs[0] - inst.deps[i].lhs[0] + 9) % 9;
    EXPECT_TRUE(gap >= 2 && gap <= 7) << "dependency " << i << " fits in one pair";
  }
}

// Every sub-schema and dependency within one half, none with an empty left
// side, both halves used, and every listed dependency preserved.
TEST(GenerateFamily, LossyJoinHalves) {
  const Generated g = generate_family("lossyjoin", 400, 90, 3);
  const Instance& inst = g.instance;
  const int n = 90;
  const int split = 45;
  ASSERT_EQ(static_cast<int>(inst.names.size()), n);
  ASSERT_EQ(inst.deps.size(), 400u);
  EXPECT_TRUE(g.preserving);
  // Gives 0 for the low half, 1 for the high half and -1 for a set that names both. An empty set
  // also gives -1, so left sides are tested for emptiness first to get a clear failure.
  auto half = [&](const AttrSet& set) {
    bool low = false, high = false;
    for (int a : set)
      (a < split ? low : high) = true;
    return low && !high ? 0 : (high && !low ? 1 : -1);
  };
  int schemas_in[2] = {0, 0};
  int schema_switches = 0;
  for (std::size_t i = 0; i < inst.schemas.size(); ++i) {
    const int h = half(inst.schemas[i]);
    ASSERT_GE(h, 0) << "a sub-schema names both halves";
    ++schemas_in[h];
    if (i > 0 && h != half(inst.schemas[i - 1])) ++schema_switches;
  }
  EXPECT_GT(schemas_in[0], 0);
  EXPECT_GT(schemas_in[1], 0);
  int deps_in[2] = {0, 0};
  int dep_switches = 0;
  for (std::size_t i = 0; i < inst.deps.size(); ++i) {
    const Dep& d = inst.deps[i];
    ASSERT_FALSE(d.lhs.empty());
    const int h = half(d.lhs);
    ASSERT_GE(h, 0) << "a left side names both halves";
    ASSERT_EQ(half(d.rhs), h) << "a dependency names both halves";
    ++deps_in[h];
    if (i > 0 && h != half(inst.deps[i - 1].lhs)) ++dep_switches;
  }
  EXPECT_EQ(deps_in[0], 200);
  EXPECT_EQ(deps_in[1], 200);
  // Mixed, not one half after the other.
  EXPECT_GT(schema_switches, 2);
  // Two blocks put one after the other would switch once, while a random mix of 200 and 200
  // switches about 200 times, so 100 leaves ample room for chance.
  EXPECT_GT(dep_switches, 100);
  ClosureIndex index(n, inst.deps);
  PreservationCheck test(n, inst.schemas, &index);
  for (const Dep& d : inst.deps)
    EXPECT_TRUE(test.preserved(d.lhs, d.rhs));
}

// The shapes: how many sub-schemas and names, every dependency within a
// sub-schema (so the decomposition preserves them), and the sizes a family
// promises; the tree's parents come before their children.
TEST(GenerateFamily, ShapesKeepTheirForm) {
  struct Case {
    const char* family;
    std::size_t schemas;
    std::size_t names;
  };
  // Expected sizes for 50 dependencies. The pair shapes have one name more than they have pairs.
  // In vpartition each sub-schema adds one name to the two key names, giving 52; lossychain adds
  // one single-name sub-schema to its 50 pairs, hence 51 and 52.
  const Case cases[] = {
      {"star", 50, 51},       {"pathchain", 50, 51},  {"revchain", 50, 51}, {"tree", 50, 51},
      {"vpartition", 50, 52}, {"lossychain", 51, 52}, {"widerel", 1, 51},
  };
  for (const Case& c : cases) {
    const Generated g = generate_family(c.family, 50, 1, 4);
    const Instance& inst = g.instance;
    EXPECT_EQ(inst.schemas.size(), c.schemas) << c.family;
    EXPECT_EQ(inst.names.size(), c.names) << c.family;
    EXPECT_EQ(inst.deps.size(), 50u) << c.family;
    EXPECT_TRUE(g.preserving) << c.family;
    const int n = static_cast<int>(inst.names.size());
    ClosureIndex index(n, inst.deps);
    PreservationCheck test(n, inst.schemas, &index);
    for (const Dep& d : inst.deps) {
      EXPECT_TRUE(test.preserved(d.lhs, d.rhs)) << c.family;
    }
    const bool lossy = std::string(c.family) == "lossychain";
    // Neither search text is contained in the other, so a lossless note cannot pass for a lossy
    // one.
    EXPECT_NE(g.notes.find(lossy ? "join=lossy" : "join=lossless"), std::string::npos) << c.family;
  }
  const Instance tree = generate_family("tree", 200, 1, 9).instance;
  // A parent is drawn from the nodes before its child, so its index is the smaller one.
  for (const Dep& d : tree.deps)
    EXPECT_LT(d.lhs[0], d.rhs[0]);
  // The first pair is (a1, a2) and the reversed dependency is a2 -> a1, which is {1} -> {0}
  // counted from zero.
  EXPECT_EQ(generate_family("revchain", 3, 1, 1).instance.deps[0], (Dep{{1}, {0}}));
}

}  // namespace
