/*
 * Turns lost dependencies into attribute sets, one for each merged left side, and keeps those that
 * no other set makes superfluous. Candidates are put behind the existing sub-schemas in one
 * family, so a single index serves both, and a position of schemas.size() or more marks a
 * candidate.
 */
#include "analysis/preservation/repair.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "analysis/closure/schema_index.h"

namespace fdpreserve::core {

std::vector<std::vector<AttributeId>> repair_for(const IdLists& schemas,
                                                 const DependencyLists& lost,
                                                 std::size_t attribute_count) {
  std::vector<std::uint32_t> every(lost.size());
  for (std::uint32_t d = 0; d < lost.size(); ++d)
    every[d] = d;
  const DependencyLists merged = group_by_lhs(lost, every);
  IdLists candidates;
  for (std::size_t g = 0; g < merged.size(); ++g) {
    // The union is built in place at the end of ids: only the part from begin on is sorted and
    // made distinct before end_list closes it.
    std::size_t begin = candidates.ids.size();
    candidates.ids.insert(candidates.ids.end(), merged.lhs[g].begin(), merged.lhs[g].end());
    candidates.ids.insert(candidates.ids.end(), merged.rhs[g].begin(), merged.rhs[g].end());
    keep_distinct_sorted(candidates.ids, begin);
    candidates.end_list();
  }

  // The existing sub-schemas first, then the candidates, as one family.
  IdLists family = schemas;
  for (std::size_t c = 0; c < candidates.size(); ++c)
    family.add_list(candidates[c]);
  const SchemaIndex index(family, attribute_count);
  const std::size_t first_candidate = schemas.size();
  std::vector<std::vector<AttributeId>> repair;
  for (std::size_t c = first_candidate; c < family.size(); ++c) {
    std::span<const AttributeId> set = index.members[c];
    // A set containing this one is listed under each of its attributes, so the shortest holder
    // list misses none. front() needs a non-empty candidate.
    std::span<const AttributeId> holders = index.holding[set.front()];
    for (AttributeId a : set) {
      if (index.holding[a].size() < holders.size()) holders = index.holding[a];
    }
    // Of two equal candidates the first stays.
    bool contained = std::any_of(holders.begin(), holders.end(), [&](AttributeId other) {
      if (other == c) return false;
      std::span<const AttributeId> larger = index.members[other];
      // With equal candidates at 3 and 5, 3 passes over 5, while 5 finds 3 and is dropped; without
      // this line both would go.
      if (other >= first_candidate && larger.size() == set.size() && other > c) return false;
      return std::includes(larger.begin(), larger.end(), set.begin(), set.end());
    });
    if (!contained) repair.emplace_back(set.begin(), set.end());
  }
  return repair;
}

}  // namespace fdpreserve::core
