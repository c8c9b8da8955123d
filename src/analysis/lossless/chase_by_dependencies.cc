// The chase by dependencies: each dependency applied to the rows that agree
// on its left side, and again whenever a column of that side changes.
#include "analysis/lossless/tableau.h"

#include <algorithm>

namespace fdpreserve::core::chase_parts {

// Works a queue of dependency ids until it runs dry, a row is whole or the work is cut. apply
// groups rows by their values on the left side and passes each later row of a group to
// equate_targets, which merges the right side. column_changed puts back the dependencies that read
// a column. Left sides must lie within the columns, since column_of_ is used for them unchecked.
void Tableau::chase_by_dependencies(const DependencyIndex& index) {
  index_ = &index;
  used_by_.resize(columns_);
  notified_at_.assign(columns_, 0);
  queued_.assign(index.size(), 0);
  for (std::uint32_t d : index.always_ready())
    queue_dependency(d);
  for (std::uint32_t d = 0; d < index.size(); ++d) {
    for (AttributeId a : index.lhs(d))
      used_by_[column_of_[a]].push_back(d);
    queue_dependency(d);
  }
  while (!whole_row_ && next_ < queue_.size() && !cut()) {
    poll_stop(limits_.stop);
    auto d = static_cast<std::uint32_t>(queue_[next_++]);
    // Cleared before apply, so that a dependency can be queued again by changes made during its
    // own application.
    queued_[d] = 0;
    ++applied_;
    if (next_ == queue_.size()) {
      queue_.clear();
      next_ = 0;
    }
    apply(d);
  }
}

void Tableau::queue_dependency(std::uint32_t d) {
  if (queued_[d]) return;
  queued_[d] = 1;
  queue_.push_back(d);
}

void Tableau::column_changed(std::uint32_t column) {
  // One notice per application is enough: whatever it queued stays queued until the application
  // ends, and so sees later changes too.
  if (notified_at_[column] == applied_) return;
  notified_at_[column] = applied_;
  for (std::uint32_t d : used_by_[column])
    queue_dependency(d);
}

void Tableau::apply(std::uint32_t d) {
  agree_.clear();
  for (AttributeId a : index_->lhs(d))
    agree_.push_back(column_of_[a]);
  targets_.clear();
  for (AttributeId a : index_->rhs(d)) {
    if (column_of_[a] != kNone) targets_.push_back(column_of_[a]);
  }
  if (targets_.empty()) return;
  std::sort(targets_.begin(), targets_.end());
  targets_.erase(std::unique(targets_.begin(), targets_.end()), targets_.end());
  // All rows agree on the empty set, so each is merged with row 0.
  if (agree_.empty()) {
    for (std::uint32_t r = 1; r < rows_ && !whole_row_ && !cut(); ++r)
      equate_targets(0, r);
    return;
  }
  // Only rows with a shared cell in every column of X can agree with
  // another row on X.
  std::uint32_t fewest = agree_.front();
  for (std::uint32_t c : agree_) {
    if (rows_with_cell_[c].size() < rows_with_cell_[fewest].size()) fewest = c;
  }
  if (rows_with_cell_[fewest].size() < 2) return;
  first_of_group_.clear();
  candidates_ = rows_with_cell_[fewest];
  budget_.charge(candidates_.size());
  for (std::uint32_t r : candidates_) {
    if (cut()) return;
    std::uint64_t hash = 0;
    bool all = true;
    for (std::uint32_t c : agree_) {
      std::uint32_t node = cell(r, c);
      if (node == kNone) {
        all = false;
        break;
      }
      hash = (hash ^ find(node)) * 0x9e3779b97f4a7c15ULL;
    }
    if (!all) continue;
    auto [begin, end] = first_of_group_.equal_range(hash);
    // Equal hashes do not prove agreement, so the values themselves are compared.
    auto same = std::find_if(begin, end, [&](const auto& entry) {
      return std::all_of(agree_.begin(), agree_.end(), [&](std::uint32_t c) {
        return find(cell(entry.second, c)) == find(cell(r, c));
      });
    });
    if (same == end) {
      first_of_group_.emplace(hash, r);
    } else {
      // Merging with the first row suffices: if rows 0, 2 and 5 agree, 2 and 5 are each merged
      // with 0, and 2 with 5 needs no call.
      equate_targets(same->second, r);
      if (whole_row_) return;
    }
  }
}

void Tableau::equate_targets(std::uint32_t r, std::uint32_t s) {
  equated_.clear();
  for (std::uint32_t c : targets_) {
    if (equate(r, s, c, /*notify=*/true)) equated_.push_back(c);
    if (whole_row_) break;
  }
  if (!equated_.empty()) record(std::min(r, s), std::max(r, s));
}

}  // namespace fdpreserve::core::chase_parts
