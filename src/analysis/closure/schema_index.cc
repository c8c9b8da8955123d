#include "analysis/closure/schema_index.h"

#include <algorithm>

namespace fdpreserve::core {

SchemaIndex::SchemaIndex(const IdLists& schemas, std::size_t attribute_count)
    : members(distinct_sorted(schemas)), holding(lists_holding(members, attribute_count)) {}

std::optional<std::uint32_t> SchemaIndex::first_holding_all(std::span<const AttributeId> x,
                                                            std::span<const AttributeId> y) const {
  // The candidates are the sub-schemas of the attribute that fewest hold,
  // in ascending order, so the first that holds everything is the first.
  std::span<const AttributeId> candidates = holding[y.front()];
  for (auto side : {x, y}) {
    for (AttributeId a : side) {
      if (holding[a].size() < candidates.size()) candidates = holding[a];
    }
  }
  for (AttributeId schema : candidates) {
    std::span<const AttributeId> in = members[schema];
    auto held = [&](AttributeId a) { return std::binary_search(in.begin(), in.end(), a); };
    if (std::all_of(x.begin(), x.end(), held) && std::all_of(y.begin(), y.end(), held)) {
      return schema;
    }
  }
  return std::nullopt;
}

IdLists without_contained(const IdLists& schemas, std::size_t attribute_count) {
  const IdLists holding = lists_holding(schemas, attribute_count);
  IdLists kept;
  for (std::size_t s = 0; s < schemas.size(); ++s) {
    std::span<const AttributeId> inner = schemas[s];
    bool contained = false;
    if (!inner.empty()) {
      for (AttributeId t : holding[inner.front()]) {
        std::span<const AttributeId> outer = schemas[t];
        if (t == s || outer.size() < inner.size() || (outer.size() == inner.size() && t > s)) {
          continue;
        }
        if (std::includes(outer.begin(), outer.end(), inner.begin(), inner.end())) {
          contained = true;
          break;
        }
      }
    } else {
      // The empty set is in any other sub-schema; of several empty ones the
      // first stays when there is nothing else.
      for (std::size_t t = 0; t < schemas.size() && !contained; ++t)
        contained = t != s && (!schemas[t].empty() || t < s);
    }
    if (!contained) kept.add_list(inner);
  }
  return kept;
}

}  // namespace fdpreserve::core
