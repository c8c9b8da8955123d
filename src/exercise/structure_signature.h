// A fingerprint of an exercise's structure that no renaming of its attributes
// changes: two exercises with different fingerprints differ beyond their
// names. Attributes are coloured by the sub-schemas and the sides of the
// dependencies they stand in, refined a few rounds by the colours around
// them (colour refinement); the fingerprint lists every sub-schema and
// dependency by the colours of its names. Equal fingerprints are taken for
// the same structure, which they nearly always are.
#ifndef FDPRESERVE_EXERCISE_STRUCTURE_SIGNATURE_H_
#define FDPRESERVE_EXERCISE_STRUCTURE_SIGNATURE_H_

#include <cstdint>
#include <vector>

#include "exercise/candidate.h"

namespace fdpreserve::exercise {
using namespace core;

std::vector<std::uint32_t> structure_signature(const Candidate& candidate);

}  // namespace fdpreserve::exercise

#endif  // FDPRESERVE_EXERCISE_STRUCTURE_SIGNATURE_H_
