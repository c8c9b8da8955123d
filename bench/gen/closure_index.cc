/*
 * Prepares and ends the closure sessions whose propagation loop is in the header. The constructor
 * lists, for each attribute, the dependencies waiting for it; each query then starts a session,
 * runs it and reads the reached attributes. All queries share one set of marks and one result
 * list, so a returned reference holds the result just until the next session starts.
 */
#include "gen/closure_index.h"

#include <algorithm>
#include <utility>

#include "gen/stamps.h"

ClosureIndex::ClosureIndex(int num_attrs, std::vector<Dep> deps)
    : num_attrs_(num_attrs),
      deps_(std::move(deps)),
      active_(deps_.size(), 1),
      occurs_(num_attrs),
      mark_(num_attrs, 0),
      target_mark_(num_attrs, 0),
      dep_stamp_(deps_.size(), 0),
      missing_(deps_.size(), 0) {
  for (std::size_t d = 0; d < deps_.size(); ++d) {
    // A repeated left-side name would be waited for twice.
    deps_[d].lhs = sorted(deps_[d].lhs);
    if (deps_[d].lhs.empty()) empty_lhs_.push_back(static_cast<int>(d));
    for (int a : deps_[d].lhs)
      occurs_[a].push_back(static_cast<int>(d));
  }
}

// `attr` must be on the left side, as the result of find is erased unchecked. A side that becomes
// empty moves to empty_lhs_, since no arriving attribute could fire it any more.
void ClosureIndex::erase_lhs(int dep, int attr) {
  AttrSet& lhs = deps_[dep].lhs;
  lhs.erase(std::find(lhs.begin(), lhs.end(), attr));
  std::vector<int>& occ = occurs_[attr];
  occ.erase(std::find(occ.begin(), occ.end(), dep));
  if (lhs.empty()) empty_lhs_.push_back(dep);
}

void ClosureIndex::start() {
  next_stamp(stamp_, {&mark_, &target_mark_, &dep_stamp_});
  reached_.clear();
  head_ = 0;
  fired_empty_ = false;
}

void ClosureIndex::start(const AttrSet& from) {
  start();
  for (int a : from)
    add(a);
}

const std::vector<int>& ClosureIndex::closure(const AttrSet& from, int skip) {
  start(from);
  run(skip);
  return reached_;
}

const std::vector<int>& ClosureIndex::closure_up_to(const AttrSet& from, std::size_t limit) {
  start(from);
  // Checked as attributes are derived, so a start set already larger than `limit` is not cut.
  run([&](int) { return reached_.size() < limit; });
  return reached_;
}

bool ClosureIndex::implies(const AttrSet& from, const AttrSet& target, int skip) {
  start(from);
  const std::uint32_t tstamp = stamp_;
  std::int64_t left = 0;
  for (int a : target) {
    // Repeated target names are counted once; otherwise `left` could not fall to zero.
    if (target_mark_[a] == tstamp) continue;
    target_mark_[a] = tstamp;
    if (!contains(a)) ++left;
  }
  if (left == 0) return true;
  // Stops once the last attribute of `target` has arrived.
  run([&](int b) { return !(target_mark_[b] == tstamp && --left == 0); }, skip);
  return left == 0;
}
