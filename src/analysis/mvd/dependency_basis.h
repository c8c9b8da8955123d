// Closures and dependency bases under functional and multivalued
// dependencies together, over all the names of an input (the ids below its
// attribute count): multivalued dependencies are full over those names.
#ifndef FDPRESERVE_ANALYSIS_MVD_DEPENDENCY_BASIS_H_
#define FDPRESERVE_ANALYSIS_MVD_DEPENDENCY_BASIS_H_

#include <cstddef>
#include <span>
#include <vector>

#include "analysis/closure/closure_engine.h"
#include "analysis/mvd/multivalued_rules.h"
#include "model/interned.h"

namespace fdpreserve::core {

// The closure engine over the functional dependencies, following the rules
// of the multivalued ones (multivalued_rules.h): every closure it computes
// is the closure under both, and works wherever a ClosureComputer does
// (keys, normal forms) but with closure shortcuts.
class MixedClosure {
 public:
  // `fds` and the lists must outlive this object.
  MixedClosure(const DependencyIndex& fds, const IdLists& mvd_lhs, const IdLists& mvd_rhs,
               std::size_t attribute_count)
      : rules_(fds, mvd_lhs, mvd_rhs, attribute_count), closure_(fds, attribute_count) {
    closure_.follow(&rules_);
  }
  MixedClosure(const MixedClosure&) = delete;
  MixedClosure& operator=(const MixedClosure&) = delete;

  ClosureComputer& closure() { return closure_; }
  const MultivaluedRules& rules() const { return rules_; }
  std::size_t attribute_count() const { return closure_.index().attribute_count(); }

 private:
  MultivaluedRules rules_;
  ClosureComputer closure_;
};

// The index of the functional dependencies of `input` that a MixedClosure
// runs on: a part of them that implies them all (implying_subset in
// preservation/cover.h). Closures and bases under it are those under every
// functional dependency, and several times cheaper, as each closure of the
// rules walks the dependencies of the index.
DependencyIndex functional_index(const InternedInput& input);

// The closure of `start` (any order, repeats ignored): sorted.
std::vector<AttributeId> mixed_closure(MixedClosure& mixed, std::span<const AttributeId> start);

// The dependency basis of `x` (any order, repeats ignored): the blocks of
// the names outside x, each sorted, in the order of their first names.
// X ->> Y holds exactly when Y \ X is a union of blocks. (Beeri's form of
// the basis lists the names of X as blocks of their own besides.)
std::vector<std::vector<AttributeId>> dependency_basis(MixedClosure& mixed,
                                                       std::span<const AttributeId> x);

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_MVD_DEPENDENCY_BASIS_H_
