// Small random inputs with every oddity the reader lets through: repeated
// names, the empty name, names that differ only in case or a trailing byte,
// empty sides, left-side names outside every sub-schema, dependencies with an
// empty left side, no sub-schema or just one. For the tests that compare the
// analysis with its definition.
#ifndef FDPRESERVE_ANALYSIS_RANDOM_INPUT_H_
#define FDPRESERVE_ANALYSIS_RANDOM_INPUT_H_

#include <random>

#include "model/types.h"

namespace fdpreserve::core {

struct SmallInput {
  Decomposition decomposition;  // up to 4 sub-schemas of up to 4 names
  DependencySet dependencies;   // up to 5, sides of up to 3 names
};

struct MixedInput {
  Decomposition decomposition;
  DependencySet dependencies;
  MultivaluedSet multivalued;
};

// The next input drawn from `random`; the same seed gives the same inputs.
SmallInput random_small_input(std::mt19937& random);

// Inputs for keys and normal forms: 1 to 4 sub-schemas of 2 to 6 distinct
// names out of 7 plain ones, and up to 7 dependencies with left sides of up
// to 3 names (rarely none) and right sides of 1 or 2, so that names outside a
// sub-schema, and outside every one, often take part.
SmallInput random_form_input(std::mt19937& random);

// Inputs with multivalued dependencies: 1 to 3 sub-schemas of 2 to 6
// distinct names out of 7 plain ones, up to 4 functional dependencies and 1
// to 3 multivalued ones with left sides of up to 2 names (now and then none)
// and right sides of 1 to 3, which may share names with the left.
MixedInput random_mixed_input(std::mt19937& random);

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_RANDOM_INPUT_H_
