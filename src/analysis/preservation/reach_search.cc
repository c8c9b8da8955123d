#include "analysis/preservation/reach_search.h"

#include <algorithm>

namespace fdpreserve::core {

ReachSearch::ReachSearch(const SchemaIndex& schemas, const DependencyLists& local,
                         std::size_t attribute_count)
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

void ReachSearch::enable_visits(const DependencyIndex& closures_under) {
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

bool ReachSearch::covered_by_classes(std::span<const AttributeId> lhs,
                                     std::span<const AttributeId> rhs) const {
  return std::all_of(rhs.begin(), rhs.end(), [&](AttributeId b) {
    return std::any_of(lhs.begin(), lhs.end(),
                       [&](AttributeId a) { return class_[a] == class_[b]; });
  });
}

bool ReachSearch::holds(std::span<const AttributeId> lhs, std::span<const AttributeId> rhs) {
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

void ReachSearch::begin(std::span<const AttributeId> rhs) {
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

void ReachSearch::join(AttributeId a) {
  if (known_.holds(a)) return;
  known_.add(a);
  arrived(a);
}

void ReachSearch::arrived(AttributeId a) {
  reached_list_.push_back(a);
  if (wanted_.has(a)) --missing_;
  if (visiting_) enqueue_holders(a);
}

void ReachSearch::enqueue_holders(AttributeId a) {
  for (AttributeId schema : schemas_.holding[a]) {
    if (queued_.has(schema)) continue;
    queued_.set(schema);
    queue_.push_back(schema);
  }
}

// Closes Z under the known dependencies, or, unless `to_the_end`, until the
// right side has been reached; a later call goes on from there.
void ReachSearch::settle(bool to_the_end) {
  known_.drain([](std::uint32_t) {},
               [&](AttributeId a) {
                 arrived(a);
                 return to_the_end || missing_ > 0;
               });
}

void ReachSearch::start_visits() {
  visiting_ = true;
  for (AttributeId a : reached_list_)
    enqueue_holders(a);
}

// Visits queued sub-schemas until none is left or, unless `to_the_end`, the
// right side has been reached.
void ReachSearch::grow(bool to_the_end) {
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
      return key[0] == schema &&
             std::equal(key.begin() + 1, key.end(), start_.begin(), start_.end());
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

}  // namespace fdpreserve::core
