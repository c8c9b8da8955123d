#include "analysis/preservation.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "analysis/closure_engine.h"
#include "analysis/dependency_forms.h"

// The verdict only asks whether the dependencies that hold within the
// sub-schemas imply every dependency. The search decides the cheap cases
// first and runs the full search for what is left:
//   1. a dependency whose attributes all lie in one sub-schema holds there;
//   2. what those local dependencies imply holds too: attributes that reach
//      each other through local dependencies with one left-side attribute
//      form a class, and otherwise a closure under the local dependencies
//      alone decides;
//   3. for the rest, the reached set grows sub-schema by sub-schema with
//      closures under all dependencies.
// Exact duplicates and right-side attributes already on the left are dropped
// first: the set of dependencies implies the same without them.

namespace {

// The sub-schemas as sets, and for every attribute the sub-schemas that hold it.
struct SchemaIndex {
  IdLists members;
  IdLists holding;

  SchemaIndex(const IdLists& schemas, std::size_t attribute_count)
      : members(distinct_sorted(schemas)), holding(lists_holding(members, attribute_count)) {}

  // Whether one sub-schema holds every attribute of `x` and of `y`.
  bool one_holds_all(std::span<const AttributeId> x, std::span<const AttributeId> y) const {
    // The candidates are the sub-schemas of the attribute that fewest hold.
    std::span<const AttributeId> candidates = holding[y.front()];
    for (auto side : {x, y}) {
      for (AttributeId a : side) {
        if (holding[a].size() < candidates.size()) candidates = holding[a];
      }
    }
    for (AttributeId schema : candidates) {
      std::span<const AttributeId> in = members[schema];
      auto held = [&](AttributeId a) { return std::binary_search(in.begin(), in.end(), a); };
      if (std::ranges::all_of(x, held) && std::ranges::all_of(y, held)) return true;
    }
    return false;
  }
};

// Marks on attributes that are set for one question at a time and cleared
// all at once by moving to the next stamp.
class Marks {
 public:
  explicit Marks(std::size_t count) : stamps_(count, 0) {}
  void clear_all() {
    if (++stamp_ == 0) {
      std::fill(stamps_.begin(), stamps_.end(), 0);
      stamp_ = 1;
    }
  }
  bool has(std::size_t i) const { return stamps_[i] == stamp_; }
  void set(std::size_t i) { stamps_[i] = stamp_; }
  void unset(std::size_t i) { stamps_[i] = 0; }

 private:
  std::uint32_t stamp_ = 1;
  std::vector<std::uint32_t> stamps_;
};

// Step 2: implication by the dependencies that hold within one sub-schema.
class LocalImplication {
 public:
  LocalImplication(const DependencyLists& local, std::size_t attribute_count)
      : index_(build_dependency_index(local.lhs, local.rhs, attribute_count)),
        closure_(index_, attribute_count),
        wanted_(attribute_count) {
    std::vector<AttributeId> single_lhs;
    IdLists single_rhs;
    for (std::size_t d = 0; d < local.size(); ++d) {
      if (local.lhs[d].size() != 1) continue;
      single_lhs.push_back(local.lhs[d][0]);
      single_rhs.ids.insert(single_rhs.ids.end(), local.rhs[d].begin(), local.rhs[d].end());
      single_rhs.end_list();
    }
    class_ = strongly_connected_components(single_lhs, single_rhs, attribute_count);
  }

  bool implies(std::span<const AttributeId> x, std::span<const AttributeId> y) {
    bool same_class = std::ranges::all_of(y, [&](AttributeId b) {
      return std::ranges::any_of(x, [&](AttributeId a) { return class_[a] == class_[b]; });
    });
    if (same_class) return true;
    wanted_.clear_all();
    for (AttributeId b : y)
      wanted_.set(b);
    std::size_t missing = y.size();
    closure_.run(
        x, [](std::uint32_t) {},
        [&](AttributeId a) {
          if (wanted_.has(a)) --missing;
          return missing > 0;
        });
    return missing == 0;
  }

 private:
  DependencyIndex index_;
  ClosureComputer closure_;
  Marks wanted_;
  std::vector<std::uint32_t> class_;
};

// Step 3: grows the set of attributes reached from a left side with a
// worklist of sub-schemas. A sub-schema is (re)visited only when an attribute
// it holds has been reached since its last visit; a visit adds the closure of
// what is reached within it, as far as the sub-schema holds it. The search
// stops as soon as the right side has been reached.
class ReachSearch {
 public:
  ReachSearch(const SchemaIndex& schemas, const DependencyLists& all, std::size_t attribute_count)
      : schemas_(schemas),
        index_(build_dependency_index(all.lhs, all.rhs, attribute_count)),
        closure_(index_, attribute_count),
        reached_(attribute_count),
        wanted_(attribute_count),
        in_schema_(attribute_count),
        queued_(schemas.members.size()) {
    // With dependencies that have an empty left side, what the empty set
    // reaches is reached from any left side. It starts from the closure of
    // the empty set within the sub-schemas.
    if (!index_.always_ready.empty()) {
      begin();
      std::vector<AttributeId> from_nothing;
      closure_.run(
          {}, [](std::uint32_t) {},
          [&](AttributeId a) {
            if (!schemas_.holding[a].empty()) from_nothing.push_back(a);
            return true;
          });
      for (AttributeId a : from_nothing)
        reach(a);
      grow(/*to_the_end=*/true);
      always_reached_ = reached_list_;
    }
  }

  bool holds(std::span<const AttributeId> lhs, std::span<const AttributeId> rhs) {
    begin();
    for (AttributeId a : rhs) {
      wanted_.set(a);
      ++missing_;
    }
    for (AttributeId a : always_reached_)
      reach(a);
    for (AttributeId a : lhs)
      reach(a);
    if (missing_ > 0) grow(/*to_the_end=*/false);
    return missing_ == 0;
  }

 private:
  void begin() {
    reached_.clear_all();
    wanted_.clear_all();
    queued_.clear_all();
    missing_ = 0;
    reached_list_.clear();
    queue_.clear();
  }

  void reach(AttributeId a) {
    if (reached_.has(a)) return;
    reached_.set(a);
    reached_list_.push_back(a);
    if (wanted_.has(a)) --missing_;
    for (AttributeId schema : schemas_.holding[a]) {
      if (queued_.has(schema)) continue;
      queued_.set(schema);
      queue_.push_back(schema);
    }
  }

  // Visits queued sub-schemas until none is left or, unless `to_the_end`,
  // the right side has been reached.
  void grow(bool to_the_end) {
    auto done = [&] { return !to_the_end && missing_ == 0; };
    for (std::size_t next = 0; next < queue_.size(); ++next) {
      std::uint32_t schema = queue_[next];
      std::span<const AttributeId> members = schemas_.members[schema];
      start_.clear();
      for (AttributeId a : members) {
        if (reached_.has(a)) start_.push_back(a);
      }
      // The closure of the empty set is reached already, and a sub-schema
      // reached whole has nothing to add.
      std::size_t outside = members.size() - start_.size();
      if (!start_.empty() && outside > 0) {
        in_schema_.clear_all();
        for (AttributeId a : members)
          in_schema_.set(a);
        // While its own closure runs the sub-schema stays marked as queued:
        // what it adds cannot change its closure.
        closure_.run(
            start_, [](std::uint32_t) {},
            [&](AttributeId a) {
              if (!in_schema_.has(a) || reached_.has(a)) return true;
              reach(a);
              --outside;
              return outside > 0 && !done();
            });
      }
      queued_.unset(schema);
      if (done()) return;
    }
  }

  const SchemaIndex& schemas_;
  DependencyIndex index_;
  ClosureComputer closure_;
  std::vector<AttributeId> always_reached_;

  Marks reached_;
  Marks wanted_;
  Marks in_schema_;
  Marks queued_;
  std::size_t missing_ = 0;  // attributes of the right side not reached yet
  std::vector<AttributeId> reached_list_;
  std::vector<std::uint32_t> queue_;
  std::vector<AttributeId> start_;
};

}  // namespace

bool is_dependency_preserving(const InternedInput& input) {
  const std::size_t attribute_count = input.attribute_count();
  const DependencyLists all = distinct_nontrivial(input.lhs, input.rhs);
  const SchemaIndex schemas(input.schemas, attribute_count);

  DependencyLists local;
  std::vector<std::uint32_t> open;
  for (std::uint32_t d = 0; d < all.size(); ++d) {
    if (schemas.one_holds_all(all.lhs[d], all.rhs[d])) {
      local.lhs.ids.insert(local.lhs.ids.end(), all.lhs[d].begin(), all.lhs[d].end());
      local.lhs.end_list();
      local.rhs.ids.insert(local.rhs.ids.end(), all.rhs[d].begin(), all.rhs[d].end());
      local.rhs.end_list();
    } else {
      open.push_back(d);
    }
  }
  if (open.empty()) return true;

  LocalImplication local_implication(local, attribute_count);
  std::erase_if(open,
                [&](std::uint32_t d) { return local_implication.implies(all.lhs[d], all.rhs[d]); });
  if (open.empty()) return true;

  ReachSearch search(schemas, all, attribute_count);
  return std::ranges::all_of(open,
                             [&](std::uint32_t d) { return search.holds(all.lhs[d], all.rhs[d]); });
}

bool is_dependency_preserving(const Decomposition& decomposition,
                              const DependencySet& dependencies) {
  return is_dependency_preserving(intern(decomposition, dependencies));
}
