/*
 * Removes names outside R from a list of dependencies by resolving on one name at a time. The list
 * goes through a loop: a name is picked from the left sides, the dependencies that need it are
 * replaced by their combinations with those that yield it, and the list is sorted and merged again
 * before the next pick. Names outside R that stand only on right sides never drive a round; they
 * are filtered out when the result is written. Ids index the in_relation flags directly, so every
 * id must be below its size.
 */
#include "analysis/proposal/projection.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <vector>

namespace fdpreserve::core {

namespace {

struct Dependency {
  std::vector<AttributeId> lhs;  // sorted, each id once
  std::vector<AttributeId> rhs;  // sorted, each id once, none on lhs
};

bool holds(const std::vector<AttributeId>& ids, AttributeId a) {
  return std::binary_search(ids.begin(), ids.end(), a);
}

std::vector<AttributeId> without(const std::vector<AttributeId>& ids, AttributeId a) {
  std::vector<AttributeId> rest;
  rest.reserve(ids.size());
  for (AttributeId x : ids) {
    if (x != a) rest.push_back(x);
  }
  return rest;
}

// One dependency per left side, right sides merged, in order of left side.
void merge_by_lhs(std::vector<Dependency>& work) {
  std::sort(work.begin(), work.end(),
            [](const Dependency& a, const Dependency& b) { return a.lhs < b.lhs; });
  std::size_t kept = 0;
  for (std::size_t i = 0; i < work.size(); ++i) {
    // Sorting has made equal left sides neighbours, so looking at the last kept entry is enough:
    // A->B and A->C become A->B,C.
    if (kept > 0 && work[kept - 1].lhs == work[i].lhs) {
      std::vector<AttributeId>& rhs = work[kept - 1].rhs;
      std::vector<AttributeId> merged;
      std::set_union(rhs.begin(), rhs.end(), work[i].rhs.begin(), work[i].rhs.end(),
                     std::back_inserter(merged));
      rhs = std::move(merged);
    } else {
      // Moving an entry onto itself could empty its vectors, hence the index test.
      if (kept != i) work[kept] = std::move(work[i]);
      ++kept;
    }
  }
  work.resize(kept);
}

// The name outside R to take out next: one that some left side names, with
// the fewest combinations; none when no left side names one.
std::optional<AttributeId> next_outside_name(const std::vector<Dependency>& work,
                                             std::span<const char> in_relation) {
  std::vector<std::uint64_t> producers(in_relation.size(), 0);
  std::vector<std::uint64_t> consumers(in_relation.size(), 0);
  for (const Dependency& d : work) {
    for (AttributeId a : d.lhs) {
      if (!in_relation[a]) ++consumers[a];
    }
    for (AttributeId a : d.rhs) {
      if (!in_relation[a]) ++producers[a];
    }
  }
  std::optional<AttributeId> best;
  std::uint64_t best_cost = std::numeric_limits<std::uint64_t>::max();
  for (AttributeId a = 0; a < in_relation.size(); ++a) {
    if (consumers[a] == 0) continue;
    // Two producers and three consumers give at most six combinations. A name without producers
    // costs 0 and goes first, which just deletes its consumers; the strict comparison below leaves
    // ties to the lowest id.
    std::uint64_t cost = producers[a] * consumers[a];
    if (cost < best_cost) {
      best = a;
      best_cost = cost;
    }
  }
  return best;
}

}  // namespace

Projection project_dependencies(const DependencyLists& dependencies,
                                std::span<const char> in_relation, WorkBudget& budget) {
  std::vector<Dependency> work;
  work.reserve(dependencies.size());
  for (std::size_t d = 0; d < dependencies.size(); ++d) {
    work.push_back({{dependencies.lhs[d].begin(), dependencies.lhs[d].end()},
                    {dependencies.rhs[d].begin(), dependencies.rhs[d].end()}});
  }
  merge_by_lhs(work);
  Projection result;
  while (std::optional<AttributeId> b = next_outside_name(work, in_relation)) {
    // Charged even if the round builds nothing. The budget is looked at only here, so a round once
    // begun runs to its end and leaves work merged.
    budget.charge(work.size());
    if (budget.spent()) {
      result.complete = false;
      break;
    }
    std::vector<Dependency> next;
    std::vector<std::size_t> producers;
    std::vector<std::size_t> consumers;
    for (std::size_t i = 0; i < work.size(); ++i) {
      if (holds(work[i].lhs, *b)) {
        consumers.push_back(i);
      } else if (holds(work[i].rhs, *b)) {
        producers.push_back(i);
      }
    }
    for (std::size_t p : producers) {
      for (std::size_t c : consumers) {
        // From A->B and B,C->D, taking out B gives A,C->D. From A->B and B->A it gives A on both
        // sides, so the right side empties and the pair is skipped.
        Dependency combined;
        std::vector<AttributeId> rest = without(work[c].lhs, *b);
        std::set_union(rest.begin(), rest.end(), work[p].lhs.begin(), work[p].lhs.end(),
                       std::back_inserter(combined.lhs));
        std::set_difference(work[c].rhs.begin(), work[c].rhs.end(), combined.lhs.begin(),
                            combined.lhs.end(), std::back_inserter(combined.rhs));
        if (combined.rhs.empty()) continue;
        budget.charge(combined.lhs.size() + combined.rhs.size());
        next.push_back(std::move(combined));
      }
    }
    // Consumers were collected in ascending order, so a single cursor finds them. Entries are
    // moved out of work only now, since the combinations above still read them.
    std::size_t consumer = 0;
    for (std::size_t i = 0; i < work.size(); ++i) {
      if (consumer < consumers.size() && consumers[consumer] == i) {
        ++consumer;
        continue;
      }
      if (holds(work[i].rhs, *b)) work[i].rhs = without(work[i].rhs, *b);
      if (!work[i].rhs.empty()) next.push_back(std::move(work[i]));
    }
    work = std::move(next);
    merge_by_lhs(work);
  }
  for (const Dependency& d : work) {
    bool lhs_inside =
        std::all_of(d.lhs.begin(), d.lhs.end(), [&](AttributeId a) { return in_relation[a]; });
    if (!lhs_inside) continue;  // only after the budget ran out
    std::size_t begin = result.dependencies.rhs.ids.size();
    for (AttributeId a : d.rhs) {
      if (in_relation[a]) result.dependencies.rhs.ids.push_back(a);
    }
    // The left side is written only after some right-side id was kept, so both lists stay the same
    // length.
    if (result.dependencies.rhs.ids.size() == begin) continue;
    result.dependencies.rhs.end_list();
    result.dependencies.lhs.add_list(d.lhs);
  }
  return result;
}

}  // namespace fdpreserve::core
