// Sub-schemas to add to a decomposition so that lost dependencies become
// preserved.
#ifndef FDPRESERVE_ANALYSIS_REPAIR_H_
#define FDPRESERVE_ANALYSIS_REPAIR_H_

#include <cstddef>
#include <vector>

#include "analysis/closure/dependency_forms.h"
#include "model/id_lists.h"

namespace fdpreserve::core {

// Sub-schemas that make each lost dependency X -> M of `lost` local, where M
// is what X misses of its right side: X ∪ M, merged per left side, leaving
// out any that a sub-schema of `schemas` or another new one contains. Adding
// sub-schemas only adds dependencies that hold within them, so nothing
// preserved is lost, and the rest of each right side already followed.
std::vector<std::vector<AttributeId>> repair_for(const IdLists& schemas,
                                                 const DependencyLists& lost,
                                                 std::size_t attribute_count);

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_REPAIR_H_
