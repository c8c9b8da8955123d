// The generator's own dependency-preservation test, written independently of
// fdpreserve so that the verdicts it reports can be held against the tool's.
#ifndef FDPRESERVE_BENCH_GEN_PRESERVATION_CHECK_H_
#define FDPRESERVE_BENCH_GEN_PRESERVATION_CHECK_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "gen/attribute_sets.h"
#include "gen/closure_index.h"

// The polynomial preservation test: X -> Y is preserved by the decomposition
// iff Y lies in the fixpoint of Z := Z ∪ ((Z ∩ R)+ ∩ R) over all sub-schemas
// R, started from Z = X. The closure is taken under `closure`, which must be
// equivalent to the dependency set. A work list revisits a sub-schema only
// when Z ∩ R grew, and the test stops once Y is reached.
//
// With cache_closures, every closure (Z ∩ R)+ is computed in full once and
// kept, keyed by Z ∩ R: worth it when closures are costly (a big dependency
// set) and the same parts recur, as they do across the dependencies of one
// file.
class PreservationCheck {
 public:
  PreservationCheck(int num_attrs, const std::vector<AttrSet>& schemas, ClosureIndex* closure,
                    bool cache_closures = false);
  // Whether lhs -> rhs is preserved.
  bool preserved(const AttrSet& lhs, const AttrSet& rhs);

 private:
  void add_to_z(int attr);
  const std::vector<int>& cached_closure(const std::vector<int>& part);

  ClosureIndex* closure_;
  std::vector<AttrSet> schemas_;
  std::vector<std::vector<int>> containing_;  // attribute -> sub-schemas
  std::vector<int> from_nothing_;             // (∅)+ ∩ (union of the sub-schemas)
  std::vector<std::uint32_t> z_mark_;
  std::vector<std::uint32_t> y_mark_;
  std::vector<std::vector<int>> part_;  // Z ∩ R per sub-schema
  std::vector<std::uint32_t> part_stamp_;
  std::vector<std::uint32_t> queued_;
  std::vector<int> queue_;
  std::vector<int> scratch_;
  std::uint32_t stamp_ = 0;
  std::int64_t y_left_ = 0;
  bool cache_closures_;
  std::unordered_map<std::string, std::vector<int>> cache_;
  std::size_t cached_ints_ = 0;
};

#endif  // FDPRESERVE_BENCH_GEN_PRESERVATION_CHECK_H_
