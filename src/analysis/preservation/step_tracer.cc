/*
 * Runs a worklist over sub-schemas: a newly reached attribute queues the sub-schemas that hold it,
 * and a visit closes over what is reached there and records any gain. wanted_ links the two halves
 * of a trace: the forward search marks the goal in it, and the backward pruning reads and extends
 * it. Marks and queue are reset for each trace, while the kept closures carry over to later ones.
 */
#include "analysis/preservation/step_tracer.h"

#include <algorithm>

namespace fdpreserve::core {

std::vector<AttributeId> StepTracer::trace(std::span<const AttributeId> lhs,
                                           std::span<const AttributeId> rhs, bool to_the_end,
                                           std::vector<Step>& steps) {
  reached_.clear_all();
  wanted_.clear_all();
  queued_.clear_all();
  queue_.clear();
  std::vector<AttributeId> reached(lhs.begin(), lhs.end());
  for (AttributeId a : lhs)
    reached_.set(a);
  // Counts each right-side id once, so a repeated id would keep this above zero and the search
  // would run until the queue is empty. For lhs {2} and rhs {2, 3} it becomes 1.
  std::size_t missing = 0;
  for (AttributeId a : rhs) {
    if (reached_.has(a)) continue;
    wanted_.set(a);
    ++missing;
  }
  // What the empty set reaches comes from visits that start from nothing.
  if (empty_set_reaches_) {
    for (std::uint32_t schema = 0; schema < schemas_.members.size(); ++schema)
      enqueue(schema);
  }
  for (AttributeId a : lhs)
    enqueue_holders(a);

  // Visits append to the queue, so it is walked by index.
  for (std::size_t next = 0; next < queue_.size() && (to_the_end || missing > 0); ++next) {
    std::uint32_t schema = queue_[next];
    std::span<const AttributeId> members = schemas_.members[schema];
    Step step{schema, {}, {}};
    for (AttributeId a : members) {
      if (reached_.has(a)) step.from.push_back(a);
    }
    std::size_t outside = members.size() - step.from.size();
    if (outside == 0 || (step.from.empty() && !empty_set_reaches_)) {
      queued_.unset(schema);
      continue;
    }
    for (AttributeId a : within_schema(schema, members, step.from)) {
      if (!reached_.has(a)) step.gained.push_back(a);
    }
    // Attributes of R that arrive now do not queue R again: they lie in
    // the closure of what R started from.
    for (AttributeId a : step.gained) {
      reached_.set(a);
      reached.push_back(a);
      if (wanted_.has(a)) --missing;
      enqueue_holders(a);
    }
    // Until here the mark blocks requeuing by this visit's own gains; from now on, an arrival
    // through another sub-schema can queue it again.
    queued_.unset(schema);
    if (step.gained.empty()) continue;
    steps.push_back(std::move(step));
  }
  if (!to_the_end) keep_needed_steps(steps);
  std::sort(reached.begin(), reached.end());
  return reached;
}

// The result points into found_ or kept_, so it must be used up before the next call.
std::span<const AttributeId> StepTracer::within_schema(std::uint32_t schema,
                                                       std::span<const AttributeId> members,
                                                       std::span<const AttributeId> from) {
  std::uint64_t key_hash = hash_ids(schema, from);
  auto same_key = [&](std::uint32_t k) {
    std::span<const AttributeId> key = kept_.lhs[k];
    return key[0] == schema && std::equal(key.begin() + 1, key.end(), from.begin(), from.end());
  };
  std::uint32_t seen = kept_numbers_.find(key_hash, same_key);
  if (seen < kept_.size()) return kept_.rhs[seen];

  in_schema_.clear_all();
  for (AttributeId a : members)
    in_schema_.set(a);
  for (AttributeId a : from)
    in_schema_.unset(a);
  const std::size_t outside = members.size() - from.size();
  found_.clear();
  closure_.run(
      from, [](std::uint32_t) {},
      [&](AttributeId a) {
        // With members {1, 2, 5} and from {1}, outside is 2, so the closure stops once 2 and 5 are
        // found.
        if (in_schema_.has(a)) found_.push_back(a);
        return found_.size() < outside;
      });
  std::sort(found_.begin(), found_.end());
  if (kept_.lhs.ids.size() + kept_.rhs.ids.size() + found_.size() > kKeptIdsBudget) {
    return found_;
  }
  // The number and both lists are added together, after the budget check, so that a number found
  // later indexes its own entry.
  kept_numbers_.find_or_add(key_hash, same_key);
  kept_.lhs.ids.push_back(schema);
  kept_.lhs.add_list(from);
  kept_.rhs.add_list(found_);
  return kept_.rhs[kept_.size() - 1];
}

void StepTracer::keep_needed_steps(std::vector<Step>& steps) {
  std::vector<bool> keep(steps.size(), false);
  // If steps gain B from A, C from A, then D from B, and D is wanted, the last stays and makes B
  // wanted, the middle one goes, and the first stays.
  for (std::size_t k = steps.size(); k-- > 0;) {
    const Step& step = steps[k];
    keep[k] = std::any_of(step.gained.begin(), step.gained.end(),
                          [&](AttributeId a) { return wanted_.has(a); });
    if (!keep[k]) continue;
    for (AttributeId a : step.from)
      wanted_.set(a);
  }
  std::size_t kept = 0;
  for (std::size_t k = 0; k < steps.size(); ++k) {
    if (!keep[k]) continue;
    // The test avoids moving a step onto itself, which could lose its lists.
    if (kept != k) steps[kept] = std::move(steps[k]);
    ++kept;
  }
  steps.resize(kept);
}

void StepTracer::enqueue(std::uint32_t schema) {
  if (queued_.has(schema)) return;
  queued_.set(schema);
  queue_.push_back(schema);
}

void StepTracer::enqueue_holders(AttributeId a) {
  for (AttributeId schema : schemas_.holding[a])
    enqueue(schema);
}

}  // namespace fdpreserve::core
