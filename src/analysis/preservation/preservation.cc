#include "analysis/preservation/preservation.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "analysis/closure/dependency_forms.h"
#include "analysis/closure/schema_index.h"
#include "analysis/preservation/cover.h"
#include "analysis/preservation/reach_search.h"

namespace fdpreserve::core {

// The verdict only asks whether the dependencies that hold within the
// sub-schemas imply every dependency; the order in which dependencies are
// looked at cannot change it. Right-side attributes already on the left are
// dropped first, and with them dependencies that hold everywhere. A
// dependency whose attributes all lie in one sub-schema holds there; of the
// others, only those that a cover of all the dependencies needs go to the
// reach search (see reach_search.h); the cover implies the rest.

bool is_dependency_preserving(const IdLists& schemas, const IdLists& lhs, const IdLists& rhs,
                              std::size_t attribute_count) {
  const DependencyLists all = nontrivial(lhs, rhs);
  const SchemaIndex schema_index(schemas, attribute_count);

  std::vector<std::uint32_t> within_one;
  std::vector<std::uint32_t> open;
  for (std::uint32_t d = 0; d < all.size(); ++d) {
    (schema_index.first_holding_all(all.lhs[d], all.rhs[d]) ? within_one : open).push_back(d);
  }
  if (open.empty()) return true;
  // Merged by left side, the local dependencies still follow from those that
  // hold within the sub-schemas.
  const DependencyLists local = group_by_lhs(all, within_one);
  const DependencyLists groups = group_by_lhs(all, open);
  ReachSearch search(schema_index, local, attribute_count);
  const Cover cover = build_cover(local, groups, search, attribute_count);
  if (cover.open_members.empty()) return true;

  search.enable_visits(cover.index);
  return std::all_of(cover.open_members.begin(), cover.open_members.end(),
                     [&](std::uint32_t g) { return search.holds(groups.lhs[g], groups.rhs[g]); });
}

bool is_dependency_preserving(const InternedInput& input) {
  return is_dependency_preserving(input.schemas, input.lhs, input.rhs, input.attribute_count());
}

bool is_dependency_preserving(const Decomposition& decomposition,
                              const DependencySet& dependencies) {
  return is_dependency_preserving(intern(decomposition, dependencies));
}

}  // namespace fdpreserve::core
