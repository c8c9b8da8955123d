#include "analysis/closure/closure_cache.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace fdpreserve::core {

namespace {

using Ids = std::vector<AttributeId>;

// A set refused by the bound takes no number: the sets stored after it are
// numbered on from the last one stored, and it is not found.
TEST(ClosureCache, ASetTheBoundRefusesTakesNoNumber) {
  ClosureCache cache(2 * ClosureCache::kEntryCost + 3);
  const Ids first = {1, 2};
  const Ids large = {3, 4, 5, 6};
  const Ids second = {7};
  EXPECT_EQ(cache.note(first), 0u);
  EXPECT_EQ(cache.note(large), ClosureCache::kAbsent);
  EXPECT_EQ(cache.note(second), 1u);
  EXPECT_EQ(cache.find(large), ClosureCache::kAbsent);
  EXPECT_EQ(cache.find(second), 1u);
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(cache.used(), cache.bound());
  // No room for a closure: the entry stays without one, the closure offered
  // stays with the caller.
  Ids closure = {7, 8};
  EXPECT_EQ(cache.keep(1, closure), nullptr);
  EXPECT_EQ(closure, (Ids{7, 8}));
  EXPECT_EQ(cache.closure(1), nullptr);
  EXPECT_TRUE(cache.refused(1));
  EXPECT_FALSE(cache.refused(0));
}

// What the cache should hold, kept by plain maps.
struct Model {
  struct Entry {
    std::uint32_t number = 0;
    std::optional<Ids> closure;
    std::uint32_t floor = 0;
    std::uint32_t closes = 0;
    bool refused = false;
  };
  std::map<Ids, Entry> entries;
  std::size_t used = 0;
};

Ids random_set(std::mt19937& random, std::size_t most) {
  Ids set;
  const std::size_t size = random() % (most + 1);
  for (AttributeId a = 0; a < 2 * most && set.size() < size; ++a) {
    if (random() % 2 == 0) set.push_back(a);
  }
  return set;
}

// Random notes, closures and look-ups against the model, under bounds that
// the sets cross early, late or never: the cache stores exactly what fits,
// numbers exactly what it stores, gives back exactly what it stored and
// never counts more than the bound.
TEST(ClosureCache, StoresExactlyWhatFitsUnderTheBound) {
  const std::size_t bounds[] = {0, ClosureCache::kEntryCost, 40, 300, 5000, 1000000};
  for (std::size_t bound : bounds) {
    std::mt19937 random(static_cast<std::uint32_t>(bound) + 11);
    ClosureCache cache(bound);
    Model model;
    int stored = 0;
    int refused = 0;
    for (int step = 0; step < 4000; ++step) {
      const std::string what = "bound " + std::to_string(bound) + " step " + std::to_string(step);
      const Ids from = random_set(random, 6);
      const auto known = model.entries.find(from);
      const std::uint32_t entry = cache.find(from);
      if (known == model.entries.end()) {
        ASSERT_EQ(entry, ClosureCache::kAbsent) << what;
        const std::size_t cost = from.size() + ClosureCache::kEntryCost;
        const std::uint32_t noted = cache.note(from);
        if (model.used + cost <= bound) {
          ASSERT_EQ(noted, model.entries.size()) << what;
          model.entries[from].number = noted;
          model.used += cost;
          ++stored;
        } else {
          ASSERT_EQ(noted, ClosureCache::kAbsent) << what;
          ++refused;
        }
      } else {
        Model::Entry& e = known->second;
        ASSERT_EQ(entry, e.number) << what;
        EXPECT_EQ(cache.note(from), e.number) << what;
        const Ids* kept = cache.closure(entry);
        ASSERT_EQ(kept != nullptr, e.closure.has_value()) << what;
        if (kept != nullptr) {
          EXPECT_EQ(*kept, *e.closure) << what;
          EXPECT_EQ(cache.floor(entry), e.floor) << what;
        }
        EXPECT_EQ(cache.closes(entry), e.closes) << what;
        EXPECT_EQ(cache.refused(entry), e.refused) << what;
        if (random() % 2 == 0) {
          // A new closure in place of the old one.
          Ids closure = random_set(random, 12);
          const Ids offered = closure;
          const auto floor = static_cast<std::uint32_t>(random() % 4);
          if (e.closure) model.used -= e.closure->size();
          e.closure.reset();
          const Ids* now = cache.keep(entry, closure, floor);
          e.refused = model.used + offered.size() > bound;
          if (e.refused) {
            EXPECT_EQ(now, nullptr) << what;
            EXPECT_EQ(closure, offered) << what;
            ++refused;
          } else {
            ASSERT_NE(now, nullptr) << what;
            EXPECT_EQ(*now, offered) << what;
            e.closure = offered;
            e.floor = floor;
            ++e.closes;
            model.used += offered.size();
            ++stored;
          }
        }
      }
      ASSERT_EQ(cache.used(), model.used) << what;
      ASSERT_LE(cache.used(), bound) << what;
      ASSERT_EQ(cache.size(), model.entries.size()) << what;
    }
    // Every bound but the largest is crossed; every one but the smallest
    // stores something.
    if (bound < 1000000) {
      EXPECT_GT(refused, 100) << bound;
    }
    if (bound >= ClosureCache::kEntryCost) {
      EXPECT_GT(stored, 0) << bound;
    }
    // Everything stored is still there as stored.
    for (const auto& [from, e] : model.entries) {
      ASSERT_EQ(cache.find(from), e.number);
      const Ids* kept = cache.closure(e.number);
      ASSERT_EQ(kept != nullptr, e.closure.has_value());
      if (kept != nullptr) {
        EXPECT_EQ(*kept, *e.closure);
      }
    }
  }
}

}  // namespace

}  // namespace fdpreserve::core
