/*
 * An arriving attribute wakes the dependencies it triggers and those parked on it; each one woken
 * either joins the ready queue or parks on the next attribute it lacks. Per-closure state counts
 * only where its stamp equals the current one, so start() must precede add() and drain(), and an
 * attribute must be marked reached before arrived() is called for it.
 */
#include "analysis/closure/closure_engine.h"

#include <algorithm>

namespace fdpreserve::core {

DependencyIndex::DependencyIndex(const IdLists& lhs, const IdLists& rhs,
                                 std::size_t attribute_count)
    : lhs_(distinct_sorted(lhs)),
      rhs_(rhs),
      triggered_by_(attribute_count),
      named_(attribute_count, 0) {
  // All left sides are counted before any is placed, so triggers are picked from the full counts.
  for (AttributeId a : lhs_.ids)
    ++named_[a];
  for (std::uint32_t d = 0; d < lhs_.size(); ++d)
    place(d);
}

void DependencyIndex::add(std::span<const AttributeId> lhs, std::span<const AttributeId> rhs) {
  std::size_t begin = lhs_.ids.size();
  lhs_.ids.insert(lhs_.ids.end(), lhs.begin(), lhs.end());
  keep_distinct_sorted(lhs_.ids, begin);
  lhs_.end_list();
  rhs_.add_list(rhs);
  auto d = static_cast<std::uint32_t>(size() - 1);
  for (AttributeId a : lhs_[d])
    ++named_[a];
  place(d);
}

void DependencyIndex::place(std::uint32_t d) {
  std::span<const AttributeId> side = lhs_[d];
  if (side.empty()) {
    always_ready_.push_back(d);
    return;
  }
  // A tie goes to the lower id. Later additions raise counts but move no trigger already chosen;
  // that affects only speed, since any attribute of the left side would do.
  AttributeId trigger =
      *std::min_element(side.begin(), side.end(),
                        [&](AttributeId a, AttributeId b) { return named_[a] < named_[b]; });
  triggered_by_[trigger].push_back(d);
}

ClosureComputer::ClosureComputer(const DependencyIndex& index, std::size_t attribute_count)
    : index_(index),
      reached_(attribute_count, 0),
      waiting_(attribute_count),
      waiting_stamp_(attribute_count, 0) {}

void ClosureComputer::start() {
  // When the counter wraps to 0, stamps of old closures could match again, so all are zeroed and
  // counting resumes at 1.
  if (++stamp_ == 0) {
    std::fill(reached_.begin(), reached_.end(), 0);
    std::fill(waiting_stamp_.begin(), waiting_stamp_.end(), 0);
    std::fill(scanned_stamp_.begin(), scanned_stamp_.end(), 0);
    stamp_ = 1;
  }
  // Fixed for the whole closure, because a dependency added midway would index past the end of
  // scanned_.
  dependencies_seen_ = index_.size();
  if (scanned_.size() < dependencies_seen_) {
    scanned_.resize(dependencies_seen_, 0);
    scanned_stamp_.resize(dependencies_seen_, 0);
  }
  ready_.clear();
  for (std::uint32_t d : index_.always_ready()) {
    if (d >= left_out_.size() || left_out_[d] == 0) ready_.push_back(d);
  }
  next_ready_ = 0;
  if (rules_ != nullptr) {
    arrivals_.clear();
    found_.clear();
    next_found_ = 0;
    rules_->begin();
  }
}

bool ClosureComputer::consult_rules() {
  found_.clear();
  next_found_ = 0;
  rules_->more(arrivals_, found_);
  arrivals_.clear();
  return !found_.empty();
}

void ClosureComputer::arrived(AttributeId a) {
  if (rules_ != nullptr) arrivals_.push_back(a);
  for (std::uint32_t d : index_.triggered_by(a)) {
    if (d < dependencies_seen_) look_at(d);
  }
  if (waiting_stamp_[a] == stamp_) {
    // Looking at a dependency never adds it to the list of `a` again: `a`
    // has arrived.
    for (std::uint32_t d : waiting_[a])
      look_at(d);
    waiting_[a].clear();
  }
}

void ClosureComputer::look_at(std::uint32_t d) {
  std::span<const AttributeId> side = index_.lhs(d);
  if (side.size() == 1 && reached_[side.front()] == stamp_) {
    // Its one name has arrived, and it is looked at once: no scan to note.
    if (d >= left_out_.size() || left_out_[d] == 0) ready_.push_back(d);
    return;
  }
  // Resumes where the last scan stopped. If the side is {2, 5, 9} and its trigger 5 arrives first,
  // it waits on 2; once 2 arrives, the scan passes 2 and 5 and it waits on 9.
  std::uint32_t position = scanned_stamp_[d] == stamp_ ? scanned_[d] : 0;
  while (position < side.size() && reached_[side[position]] == stamp_)
    ++position;
  scanned_stamp_[d] = stamp_;
  scanned_[d] = position;
  if (position == side.size()) {
    if (d >= left_out_.size() || left_out_[d] == 0) ready_.push_back(d);
    return;
  }
  AttributeId missing = side[position];
  // A list with an old stamp may hold leftovers of an earlier closure, so it is emptied on first
  // use.
  if (waiting_stamp_[missing] != stamp_) {
    waiting_stamp_[missing] = stamp_;
    waiting_[missing].clear();
  }
  waiting_[missing].push_back(d);
}

}  // namespace fdpreserve::core
