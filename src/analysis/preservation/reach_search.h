// Whether a dependency X -> Y follows from the dependencies that hold within
// the single sub-schemas, without projecting the dependencies.
#ifndef FDPRESERVE_ANALYSIS_REACH_SEARCH_H_
#define FDPRESERVE_ANALYSIS_REACH_SEARCH_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "analysis/closure/closure_engine.h"
#include "analysis/closure/dependency_forms.h"
#include "analysis/closure/marks.h"
#include "analysis/closure/schema_index.h"
#include "model/key_numbers.h"

namespace fdpreserve::core {

// Grows the set Z of attributes reached from a left side X until it holds the
// right side Y or nothing more can be reached. Z is kept closed under the
// dependencies known to follow from those within the sub-schemas: at first
// the local ones, later also what earlier searches learned. When that is not
// enough and visits are enabled, sub-schemas are visited from a worklist: a
// visit to R adds (Z ∩ R)⁺ ∩ R, and R is visited again only when an attribute
// of R has been reached since. A visit that finishes teaches the search the
// dependency (Z ∩ R) -> (Z ∩ R)⁺ ∩ R, which holds within R; a search that
// succeeds teaches it X -> Y.
//
// A cheaper answer comes first: attributes that reach each other through
// local dependencies with one left-side attribute form a class, each implying
// the others.
class ReachSearch {
 public:
  // `local` holds within the sub-schemas; both must outlive the search.
  ReachSearch(const SchemaIndex& schemas, const DependencyLists& local,
              std::size_t attribute_count);

  // From now on the search visits sub-schemas, taking closures under
  // `closures_under`, which must imply every dependency and outlive the search.
  void enable_visits(const DependencyIndex& closures_under);

  // Whether each attribute of `rhs` is in the class of one of `lhs`: a sure
  // "yes", with or without visits.
  bool covered_by_classes(std::span<const AttributeId> lhs, std::span<const AttributeId> rhs) const;

  // Whether lhs -> rhs follows from the dependencies within the sub-schemas.
  // Before visits are enabled, a "no" only means that the local dependencies
  // and what was learned do not imply it. `lhs` sorted, each id once.
  bool holds(std::span<const AttributeId> lhs, std::span<const AttributeId> rhs);

  // The local dependencies and what was learned: all of them follow from
  // the dependencies within the sub-schemas.
  const DependencyIndex& known() const { return known_index_; }

 private:
  void begin(std::span<const AttributeId> rhs);
  void join(AttributeId a);
  void arrived(AttributeId a);
  void enqueue_holders(AttributeId a);
  void settle(bool to_the_end);
  void start_visits();
  void grow(bool to_the_end);

  const SchemaIndex& schemas_;
  const std::size_t attribute_count_;
  DependencyIndex known_index_;
  ClosureComputer known_;  // its closure is Z
  std::optional<ClosureComputer> visit_closure_;
  std::vector<std::uint32_t> class_;
  std::vector<AttributeId> always_reached_;

  Marks wanted_;
  Marks in_schema_;
  Marks queued_;
  bool visiting_ = false;
  std::size_t missing_ = 0;  // attributes of the right side not reached yet
  std::vector<AttributeId> reached_list_;
  std::vector<std::uint32_t> queue_;
  std::vector<AttributeId> start_;
  std::vector<AttributeId> gained_;
  // Finished visits: the sub-schema and the start as the key, what the visit
  // gained within the sub-schema as the value.
  DependencyLists visited_;
  KeyNumbers visited_numbers_;
};

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_REACH_SEARCH_H_
