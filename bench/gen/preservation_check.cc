#include "gen/preservation_check.h"

#include <algorithm>
#include <utility>

#include "gen/stamps.h"

PreservationCheck::PreservationCheck(int num_attrs, const std::vector<AttrSet>& schemas,
                                     ClosureIndex* closure, bool cache_closures)
    : closure_(closure),
      z_mark_(num_attrs, 0),
      y_mark_(num_attrs, 0),
      part_(schemas.size()),
      part_stamp_(schemas.size(), 0),
      queued_(schemas.size(), 0),
      cache_closures_(cache_closures) {
  schemas_.reserve(schemas.size());
  for (const AttrSet& schema : schemas)
    schemas_.push_back(sorted(schema));
  containing_ = sets_holding(schemas_, num_attrs);
  // ∅ ⊆ Z ∩ R always, so whatever dependencies with an empty left side
  // derive inside some sub-schema is in Z from the start.
  for (int a : closure_->closure({})) {
    if (!containing_[a].empty()) from_nothing_.push_back(a);
  }
}

void PreservationCheck::add_to_z(int attr) {
  z_mark_[attr] = stamp_;
  if (y_mark_[attr] == stamp_) --y_left_;
  for (int r : containing_[attr]) {
    if (part_stamp_[r] != stamp_) {
      part_stamp_[r] = stamp_;
      part_[r].clear();
    }
    part_[r].push_back(attr);
    if (queued_[r] != stamp_) {
      queued_[r] = stamp_;
      queue_.push_back(r);
    }
  }
}

const std::vector<int>& PreservationCheck::cached_closure(const std::vector<int>& part) {
  scratch_ = part;
  std::sort(scratch_.begin(), scratch_.end());
  std::string key(reinterpret_cast<const char*>(scratch_.data()), scratch_.size() * sizeof(int));
  auto it = cache_.find(key);
  if (it != cache_.end()) return it->second;
  std::vector<int> closure = closure_->closure(scratch_);
  // Bounded at about 256 MB of attributes; past that, start over.
  if (cached_ints_ + closure.size() > (std::size_t{64} << 20)) {
    cache_.clear();
    cached_ints_ = 0;
  }
  cached_ints_ += closure.size() + key.size() / sizeof(int);
  return cache_.emplace(std::move(key), std::move(closure)).first->second;
}

bool PreservationCheck::preserved(const AttrSet& lhs, const AttrSet& rhs) {
  next_stamp(stamp_, {&z_mark_, &y_mark_, &part_stamp_, &queued_});
  queue_.clear();
  y_left_ = 0;
  for (int a : rhs) {
    if (y_mark_[a] != stamp_) {
      y_mark_[a] = stamp_;
      ++y_left_;
    }
  }
  for (int a : lhs) {
    if (z_mark_[a] != stamp_) add_to_z(a);
  }
  for (int a : from_nothing_) {
    if (z_mark_[a] != stamp_) add_to_z(a);
  }
  if (y_left_ == 0) return true;
  // Sub-schemas holding more of X go first: for a dependency that sits
  // inside one sub-schema, that one settles it.
  std::stable_sort(queue_.begin(), queue_.end(),
                   [&](int x, int y) { return part_[x].size() > part_[y].size(); });

  for (std::size_t head = 0; head < queue_.size(); ++head) {
    const int r = queue_[head];
    const AttrSet& schema = schemas_[r];
    const std::vector<int>& part = part_[r];
    if (part.size() < schema.size() && cache_closures_) {
      for (int b : cached_closure(part)) {
        if (z_mark_[b] == stamp_ || !std::binary_search(schema.begin(), schema.end(), b)) continue;
        add_to_z(b);
        if (y_left_ == 0) return true;
        if (part.size() == schema.size()) break;
      }
    } else if (part.size() < schema.size()) {
      closure_->start(part);
      bool done = false;
      closure_->run([&](int b) {
        if (z_mark_[b] == stamp_ || !std::binary_search(schema.begin(), schema.end(), b)) {
          return true;
        }
        // b is in (Z ∩ R)+ ∩ R: it joins Z now, which is what the loop would
        // do at the end of this step anyway. R stays marked as queued, so its
        // own growth does not queue it again: the closure of the grown part
        // is the one being computed.
        add_to_z(b);
        if (y_left_ == 0) {
          done = true;
          return false;
        }
        return part.size() < schema.size();
      });
      if (done) return true;
    }
    queued_[r] = 0;
  }
  return y_left_ == 0;
}
