#include "analysis/preservation.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>
#include <span>
#include <vector>

#include "analysis/closure_engine.h"
#include "model/id_lists.h"
#include "analysis/dependency_forms.h"
#include "model/key_numbers.h"

// The verdict only asks whether the dependencies that hold within the
// sub-schemas imply every dependency; the order in which dependencies are
// looked at cannot change it. Right-side attributes already on the left are
// dropped first, and with them dependencies that hold everywhere. A
// dependency whose attributes all lie in one sub-schema holds there; of the
// others, only those that a cover of all the dependencies needs go to the
// reach search below (see is_dependency_preserving).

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

// The closures of single attributes under a growing set of dependencies, as
// bit sets, each computed when first asked for and kept within a memory
// budget. A closure computed earlier may miss what later dependencies add,
// so a "yes" is sure and a "no" is not.
class SingleClosures {
 public:
  SingleClosures(const DependencyIndex& index, std::size_t attribute_count)
      : closure_(index, attribute_count),
        words_per_set_((attribute_count + 63) / 64),
        slot_(attribute_count, kNoSlot) {}

  // Whether every attribute of `rhs` is in the closure of some attribute of `lhs`.
  bool cover(std::span<const AttributeId> lhs, std::span<const AttributeId> rhs) {
    for (AttributeId a : lhs)
      prepare(a);
    return std::ranges::all_of(rhs, [&](AttributeId b) {
      return std::ranges::any_of(lhs, [&](AttributeId a) {
        return slot_[a] != kNoSlot && (sets_[slot_[a] * words_per_set_ + b / 64] >> (b % 64) & 1);
      });
    });
  }

 private:
  static constexpr std::uint32_t kNoSlot = 0xffffffffU;
  static constexpr std::size_t kBudgetBytes = std::size_t{64} << 20;

  void prepare(AttributeId a) {
    if (slot_[a] != kNoSlot) return;
    if ((sets_.size() + words_per_set_) * sizeof(std::uint64_t) > kBudgetBytes) return;
    std::size_t base = sets_.size();
    slot_[a] = static_cast<std::uint32_t>(base / words_per_set_);
    sets_.resize(base + words_per_set_, 0);
    const AttributeId start[] = {a};
    closure_.run(
        start, [](std::uint32_t) {},
        [&](AttributeId b) {
          sets_[base + b / 64] |= std::uint64_t{1} << (b % 64);
          return true;
        });
  }

  ClosureComputer closure_;
  const std::size_t words_per_set_;
  std::vector<std::uint32_t> slot_;  // per attribute: its bit set, if it has one
  std::vector<std::uint64_t> sets_;
};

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
  ReachSearch(const SchemaIndex& schemas, const DependencyLists& local, std::size_t attribute_count)
      : schemas_(schemas),
        attribute_count_(attribute_count),
        known_index_(local.lhs, local.rhs, attribute_count),
        known_(known_index_, attribute_count),
        wanted_(attribute_count),
        in_schema_(attribute_count),
        queued_(schemas.members.size()) {
    std::vector<AttributeId> single_lhs;
    IdLists single_rhs;
    for (std::size_t d = 0; d < local.size(); ++d) {
      if (local.lhs[d].size() != 1) continue;
      single_lhs.push_back(local.lhs[d][0]);
      single_rhs.add_list(local.rhs[d]);
    }
    class_ = strongly_connected_components(single_lhs, single_rhs, attribute_count);
  }

  // From now on the search visits sub-schemas, taking closures under
  // `closures_under`, which must imply every dependency and outlive the search.
  void enable_visits(const DependencyIndex& closures_under) {
    visit_closure_.emplace(closures_under, attribute_count_);
    // With dependencies that have an empty left side, what the empty set
    // reaches is reached from any left side. It starts from the closure of
    // the empty set within the sub-schemas.
    if (!closures_under.always_ready().empty()) {
      begin({});
      visit_closure_->run(
          {}, [](std::uint32_t) {},
          [&](AttributeId a) {
            if (!schemas_.holding[a].empty()) join(a);
            return true;
          });
      settle(/*to_the_end=*/true);
      start_visits();
      grow(/*to_the_end=*/true);
      always_reached_ = reached_list_;
    }
  }

  // Whether each attribute of `rhs` is in the class of one of `lhs`.
  bool covered_by_classes(std::span<const AttributeId> lhs, std::span<const AttributeId> rhs) {
    return std::ranges::all_of(rhs, [&](AttributeId b) {
      return std::ranges::any_of(lhs, [&](AttributeId a) { return class_[a] == class_[b]; });
    });
  }

  bool holds(std::span<const AttributeId> lhs, std::span<const AttributeId> rhs) {
    if (covered_by_classes(lhs, rhs)) return true;
    begin(rhs);
    for (AttributeId a : always_reached_)
      join(a);
    for (AttributeId a : lhs)
      join(a);
    settle(/*to_the_end=*/false);
    if (missing_ == 0) return true;
    if (!visit_closure_) return false;
    start_visits();
    grow(/*to_the_end=*/false);
    if (missing_ > 0) return false;
    known_index_.add(lhs, rhs);
    return true;
  }

 private:
  void begin(std::span<const AttributeId> rhs) {
    wanted_.clear_all();
    queued_.clear_all();
    for (AttributeId a : rhs)
      wanted_.set(a);
    missing_ = rhs.size();
    reached_list_.clear();
    queue_.clear();
    visiting_ = false;
    known_.start();
  }

  void join(AttributeId a) {
    if (known_.holds(a)) return;
    known_.add(a);
    arrived(a);
  }

  void arrived(AttributeId a) {
    reached_list_.push_back(a);
    if (wanted_.has(a)) --missing_;
    if (visiting_) enqueue_holders(a);
  }

  void enqueue_holders(AttributeId a) {
    for (AttributeId schema : schemas_.holding[a]) {
      if (queued_.has(schema)) continue;
      queued_.set(schema);
      queue_.push_back(schema);
    }
  }

  // Closes Z under the known dependencies, or, unless `to_the_end`, until
  // the right side has been reached; a later call goes on from there.
  void settle(bool to_the_end) {
    known_.drain([](std::uint32_t) {},
                 [&](AttributeId a) {
                   arrived(a);
                   return to_the_end || missing_ > 0;
                 });
  }

  void start_visits() {
    visiting_ = true;
    for (AttributeId a : reached_list_)
      enqueue_holders(a);
  }

  // Visits queued sub-schemas until none is left or, unless `to_the_end`,
  // the right side has been reached.
  void grow(bool to_the_end) {
    auto done = [&] { return !to_the_end && missing_ == 0; };
    for (std::size_t next = 0; next < queue_.size() && !done(); ++next) {
      std::uint32_t schema = queue_[next];
      std::span<const AttributeId> members = schemas_.members[schema];
      start_.clear();
      for (AttributeId a : members) {
        if (known_.holds(a)) start_.push_back(a);
      }
      // The closure of the empty set is reached already, and a sub-schema
      // reached whole has nothing to add. While its own closure runs the
      // sub-schema stays marked as queued: what it adds cannot change it.
      std::size_t outside = members.size() - start_.size();
      if (start_.empty() || outside == 0) {
        queued_.unset(schema);
        continue;
      }
      std::uint64_t key_hash = hash_ids(schema, start_);
      auto same_key = [&](std::uint32_t k) {
        std::span<const AttributeId> key = visited_.lhs[k];
        return key[0] == schema && std::ranges::equal(key.subspan(1), start_);
      };
      std::uint32_t seen = visited_numbers_.find(key_hash, same_key);
      if (seen < visited_.size()) {
        // The same visit finished before: it adds what it added then.
        for (AttributeId a : visited_.rhs[seen])
          join(a);
      } else {
        in_schema_.clear_all();
        for (AttributeId a : members)
          in_schema_.set(a);
        gained_.clear();
        bool finished = visit_closure_->run(
            start_, [](std::uint32_t) {},
            [&](AttributeId a) {
              if (!in_schema_.has(a)) return true;
              gained_.push_back(a);
              join(a);
              return gained_.size() < outside && !done();
            });
        if (finished || gained_.size() == outside) {
          if (!gained_.empty()) known_index_.add(start_, gained_);
          visited_numbers_.find_or_add(key_hash, same_key);
          visited_.lhs.ids.push_back(schema);
          visited_.lhs.add_list(start_);
          visited_.rhs.add_list(gained_);
        }
      }
      queued_.unset(schema);
      settle(to_the_end);
    }
  }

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

// The positions of `dependencies`, those with fewer left-side attributes
// first, in order otherwise.
std::vector<std::uint32_t> by_lhs_size(const DependencyLists& dependencies) {
  std::vector<std::uint32_t> order(dependencies.size());
  std::iota(order.begin(), order.end(), 0);
  std::ranges::stable_sort(order, {}, [&](std::uint32_t d) { return dependencies.lhs[d].size(); });
  return order;
}

}  // namespace

bool is_dependency_preserving(const InternedInput& input) {
  const std::size_t attribute_count = input.attribute_count();
  const DependencyLists all = nontrivial(input.lhs, input.rhs);
  const SchemaIndex schemas(input.schemas, attribute_count);

  std::vector<std::uint32_t> within_one;
  std::vector<std::uint32_t> open;
  for (std::uint32_t d = 0; d < all.size(); ++d) {
    (schemas.one_holds_all(all.lhs[d], all.rhs[d]) ? within_one : open).push_back(d);
  }
  if (open.empty()) return true;
  // Merged by left side, the local dependencies still follow from those that
  // hold within the sub-schemas.
  const DependencyLists local = group_by_lhs(all, within_one);

  // A cover: a part of the dependencies that implies all of them. The local
  // dependencies, then one merged dependency per left side of the others,
  // each with the fewest left-side attributes first, join the cover unless
  // what has joined implies them already; the visits take their closures
  // under the cover, and only the non-local dependencies that joined need
  // the full search. Left sides of several attributes are first checked
  // against the closures of their single attributes, once all dependencies
  // with a single left-side attribute have been seen.
  const DependencyLists groups = group_by_lhs(all, open);
  ReachSearch search(schemas, local, attribute_count);
  DependencyIndex cover(attribute_count);
  ClosureComputer cover_closure(cover, attribute_count);
  Marks wanted(attribute_count);
  auto join_cover = [&](std::span<const AttributeId> lhs, std::span<const AttributeId> rhs) {
    wanted.clear_all();
    for (AttributeId a : rhs)
      wanted.set(a);
    std::size_t missing = rhs.size();
    cover_closure.run(
        lhs, [](std::uint32_t) {},
        [&](AttributeId a) {
          if (wanted.has(a)) --missing;
          return missing > 0;
        });
    if (missing > 0) cover.add(lhs, rhs);
    return missing > 0;
  };
  for (std::uint32_t d : by_lhs_size(local))
    join_cover(local.lhs[d], local.rhs[d]);
  std::vector<std::uint32_t> to_search;
  SingleClosures singles(cover, attribute_count);
  for (std::uint32_t g : by_lhs_size(groups)) {
    std::span<const AttributeId> lhs = groups.lhs[g];
    std::span<const AttributeId> rhs = groups.rhs[g];
    if (search.covered_by_classes(lhs, rhs)) continue;
    if (lhs.size() > 1 && singles.cover(lhs, rhs)) continue;
    if (join_cover(lhs, rhs)) to_search.push_back(g);
  }
  if (to_search.empty()) return true;

  search.enable_visits(cover);
  return std::ranges::all_of(
      to_search, [&](std::uint32_t g) { return search.holds(groups.lhs[g], groups.rhs[g]); });
}

bool is_dependency_preserving(const Decomposition& decomposition,
                              const DependencySet& dependencies) {
  return is_dependency_preserving(intern(decomposition, dependencies));
}
