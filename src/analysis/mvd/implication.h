// Whether a functional or a multivalued dependency follows from functional
// and multivalued dependencies together, over all the names of the input.
#ifndef FDPRESERVE_ANALYSIS_MVD_IMPLICATION_H_
#define FDPRESERVE_ANALYSIS_MVD_IMPLICATION_H_

#include <span>

#include "analysis/mvd/dependency_basis.h"

namespace fdpreserve::core {

// lhs -> rhs: rhs lies within the closure of lhs. One closure.
bool implies_functional(MixedClosure& mixed, std::span<const AttributeId> lhs,
                        std::span<const AttributeId> rhs);

// lhs ->> rhs: rhs \ lhs is a union of blocks of the basis of lhs. One
// closure and a pass over the names.
bool implies_multivalued(MixedClosure& mixed, std::span<const AttributeId> lhs,
                         std::span<const AttributeId> rhs);

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_MVD_IMPLICATION_H_
