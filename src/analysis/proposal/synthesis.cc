#include "analysis/proposal/synthesis.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "analysis/closure/schema_index.h"
#include "analysis/forms/key.h"

namespace fdpreserve::core {

namespace {

// Whether the closure of `schema` holds all of `relation`. A superkey holds
// every name of `relation` that nothing brings in, so most sub-schemas need
// no closure at all.
bool is_superkey(std::span<const AttributeId> schema, std::span<const AttributeId> relation,
                 const std::vector<AttributeId>& never_brought, ClosureComputer& closure) {
  if (!std::includes(schema.begin(), schema.end(), never_brought.begin(), never_brought.end())) {
    return false;
  }
  std::size_t missing = relation.size();
  auto in_relation = [&](AttributeId a) {
    return std::binary_search(relation.begin(), relation.end(), a);
  };
  for (AttributeId a : schema) {
    if (in_relation(a)) --missing;
  }
  if (missing == 0) return true;
  closure.run(
      schema, [](std::uint32_t) {},
      [&](AttributeId a) {
        if (in_relation(a)) --missing;
        return missing > 0;
      });
  return missing == 0;
}

}  // namespace

Synthesis synthesize_third_normal_form(const DependencyLists& cover,
                                       std::span<const AttributeId> relation,
                                       ClosureComputer& closure,
                                       std::span<const char> on_some_right_side) {
  IdLists schemas;
  for (std::size_t d = 0; d < cover.size();) {
    std::span<const AttributeId> lhs = cover.lhs[d];
    std::size_t begin = schemas.ids.size();
    schemas.ids.insert(schemas.ids.end(), lhs.begin(), lhs.end());
    for (; d < cover.size() &&
           std::equal(lhs.begin(), lhs.end(), cover.lhs[d].begin(), cover.lhs[d].end());
         ++d) {
      schemas.ids.insert(schemas.ids.end(), cover.rhs[d].begin(), cover.rhs[d].end());
    }
    keep_distinct_sorted(schemas.ids, begin);
    schemas.end_list();
  }

  std::vector<AttributeId> never_brought;
  for (AttributeId a : relation) {
    if (!on_some_right_side[a]) never_brought.push_back(a);
  }
  bool has_superkey = false;
  for (std::size_t s = 0; s < schemas.size() && !has_superkey; ++s)
    has_superkey = is_superkey(schemas[s], relation, never_brought, closure);
  // A cover cut short (see minimal_cover.h) may leave names of R out of
  // every sub-schema; they join the key's, which reaches them.
  std::vector<char> held(on_some_right_side.size(), 0);
  for (AttributeId a : schemas.ids)
    held[a] = 1;
  std::vector<AttributeId> unheld;
  for (AttributeId a : relation) {
    if (!held[a]) unheld.push_back(a);
  }
  Synthesis synthesis;
  if (!has_superkey || !unheld.empty()) {
    std::vector<AttributeId> key = find_key(relation, closure, on_some_right_side);
    key.insert(key.end(), unheld.begin(), unheld.end());
    keep_distinct_sorted(key);
    schemas.add_list(key);
    synthesis.key_added = true;
  }
  const std::size_t attribute_count = on_some_right_side.size();
  synthesis.schemas = without_contained(schemas, attribute_count);
  // The key is never held by another sub-schema: that one would be a superkey.
  return synthesis;
}

}  // namespace fdpreserve::core
