#include "analysis/preservation.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "analysis/closure_engine.h"

namespace {

// Grows the set of attributes reached from a left side with a worklist of
// sub-schemas: a sub-schema is (re)visited only when an attribute it holds
// has been reached since its last visit, and the search for one dependency
// stops as soon as its right side has been reached.
class ReachSearch {
 public:
  explicit ReachSearch(const InternedInput& input)
      : members_(distinct_sorted(input.schemas)),
        schemas_holding_(lists_holding(members_, input.attribute_count())),
        index_(build_dependency_index(input.lhs, input.rhs, input.attribute_count())),
        closure_(index_, input.attribute_count()),
        reached_(input.attribute_count(), 0),
        wanted_(input.attribute_count(), 0),
        in_schema_(input.attribute_count(), 0),
        queued_(members_.size(), 0) {
    // With dependencies that have an empty left side, what the empty set
    // reaches is reached from any left side. It starts from the closure of the
    // empty set within the sub-schemas.
    if (!index_.always_ready.empty()) {
      begin();
      std::vector<AttributeId> from_nothing;
      closure_.run(
          {}, [](std::uint32_t) {},
          [&](AttributeId a) {
            if (!schemas_holding_[a].empty()) from_nothing.push_back(a);
            return true;
          });
      for (AttributeId a : from_nothing)
        reach(a);
      grow(nullptr);
      always_reached_ = reached_list_;
    }
  }

  bool holds(std::span<const AttributeId> lhs, std::span<const AttributeId> rhs) {
    begin();
    for (AttributeId a : rhs) {
      if (wanted_[a] != stamp_) {
        wanted_[a] = stamp_;
        ++missing_;
      }
    }
    for (AttributeId a : always_reached_)
      reach(a);
    for (AttributeId a : lhs)
      reach(a);
    if (missing_ == 0) return true;
    return grow(&missing_);
  }

 private:
  void begin() {
    if (++stamp_ == 0) {
      for (auto* marks : {&reached_, &wanted_, &queued_}) {
        std::fill(marks->begin(), marks->end(), 0);
      }
      stamp_ = 1;
    }
    missing_ = 0;
    reached_list_.clear();
    queue_.clear();
  }

  void enqueue(std::uint32_t schema) {
    if (queued_[schema] == stamp_) return;
    queued_[schema] = stamp_;
    queue_.push_back(schema);
  }

  void reach(AttributeId a) {
    if (reached_[a] == stamp_) return;
    reached_[a] = stamp_;
    reached_list_.push_back(a);
    if (wanted_[a] == stamp_) --missing_;
    for (AttributeId s : schemas_holding_[a])
      enqueue(s);
  }

  // Visits queued sub-schemas until none is left or, when `missing` is given,
  // until it drops to zero. Returns whether it did.
  bool grow(const std::size_t* missing) {
    for (std::size_t next = 0; next < queue_.size(); ++next) {
      std::uint32_t schema = queue_[next];
      std::span<const AttributeId> members = members_[schema];
      start_.clear();
      for (AttributeId a : members) {
        if (reached_[a] == stamp_) start_.push_back(a);
      }
      // The closure of the empty set is reached already, and a sub-schema
      // reached whole has nothing to add.
      std::size_t outside = members.size() - start_.size();
      if (start_.empty() || outside == 0) {
        queued_[schema] = 0;
        continue;
      }
      if (++schema_stamp_ == 0) {
        std::fill(in_schema_.begin(), in_schema_.end(), 0);
        schema_stamp_ = 1;
      }
      for (AttributeId a : members)
        in_schema_[a] = schema_stamp_;
      // While its own closure runs the sub-schema stays marked as queued: what
      // it adds cannot change its closure.
      closure_.run(
          start_, [](std::uint32_t) {},
          [&](AttributeId a) {
            if (in_schema_[a] != schema_stamp_ || reached_[a] == stamp_) return true;
            reach(a);
            --outside;
            return outside > 0 && (missing == nullptr || *missing > 0);
          });
      queued_[schema] = 0;
      if (missing != nullptr && *missing == 0) return true;
    }
    return missing == nullptr || *missing == 0;
  }

  IdLists members_;          // per sub-schema: its attributes, sorted, each once
  IdLists schemas_holding_;  // per attribute: the sub-schemas that hold it
  DependencyIndex index_;
  ClosureComputer closure_;
  std::vector<AttributeId> always_reached_;

  std::uint32_t stamp_ = 0;  // one per search; marks below equal it when set
  std::vector<std::uint32_t> reached_;
  std::vector<std::uint32_t> wanted_;
  std::vector<std::uint32_t> in_schema_;  // == schema_stamp_: in the visited sub-schema
  std::vector<std::uint32_t> queued_;
  std::uint32_t schema_stamp_ = 0;
  std::size_t missing_ = 0;  // attributes of the right side not reached yet
  std::vector<AttributeId> reached_list_;
  std::vector<std::uint32_t> queue_;
  std::vector<AttributeId> start_;
};

}  // namespace

bool is_dependency_preserving(const InternedInput& input) {
  ReachSearch search(input);
  for (std::size_t d = 0; d < input.dependency_count(); ++d) {
    if (!search.holds(input.lhs[d], input.rhs[d])) return false;
  }
  return true;
}

bool is_dependency_preserving(const Decomposition& decomposition,
                              const DependencySet& dependencies) {
  return is_dependency_preserving(intern(decomposition, dependencies));
}
