// What a family hands back, and the pieces every family uses to put it
// together: the instance with its names, the self-checks, and the number
// formats of the summary notes.
#ifndef FDPRESERVE_BENCH_GEN_FAMILIES_GENERATED_H_
#define FDPRESERVE_BENCH_GEN_FAMILIES_GENERATED_H_

#include <cstdint>
#include <string>
#include <vector>

#include "gen/attribute_sets.h"
#include "gen/instance_io.h"

// One generated instance and the verdict the family built it to have.
struct Generated {
  Instance instance;
  bool preserving = true;
  std::int64_t first_lost = 0;  // 1-based file position of the first lost dependency
  std::string notes;            // family-specific facts for the summary line
};

// The instance over attributes a1..an with these sub-schemas and dependencies.
// Throws std::logic_error unless every name the dependencies use sits in some
// sub-schema.
Instance make_instance(int n, std::vector<AttrSet> schemas, std::vector<Dep> deps);

// Throws std::logic_error ("self-check failed: what") unless `ok`.
void require(bool ok, const std::string& what);

// part / whole as a percentage with two decimals ("12.34%"); 0 for no whole.
std::string percent_text(std::int64_t part, std::int64_t whole);

// `value` with one decimal.
std::string fixed_text(double value);

#endif  // FDPRESERVE_BENCH_GEN_FAMILIES_GENERATED_H_
