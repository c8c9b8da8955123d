// Attribute closure under a set of functional dependencies.
#ifndef FDPRESERVE_ANALYSIS_CLOSURE_H_
#define FDPRESERVE_ANALYSIS_CLOSURE_H_

#include "model/types.h"

namespace fdpreserve::core {

// The closure of `start` under `dependencies`: `start` and every attribute that
// follows from it.
//
// A counting closure: each dependency counts the positions of its left side
// whose attribute `start` lacks; an index from attribute to the dependencies
// that name it on the left counts them down as attributes arrive, and a
// dependency whose count reaches zero joins a first-in-first-out queue. The
// queue first holds the dependencies ready from the outset (empty left side,
// or left side within `start`) by ascending position, then the others in the
// order they become ready. Each dependency taken from the queue brings the new
// attributes of its right side, and the result is replaced by the
// attribute_union of itself and that right side.
//
// So when no dependency is ready at the start, the result is `start` as it was
// (order and repeats); otherwise it is sorted, each name as often as the most
// repetitive of `start` and the fired right sides lists it.
//
// A left-side attribute counts as missing until it arrives, whatever schema
// the caller has in mind. The caller's dependencies are not changed.
AttributeList attribute_closure(const DependencySet& dependencies, const AttributeList& start);

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_CLOSURE_H_
