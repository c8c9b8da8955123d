// The chase by pairs of rows that share a value.
#include "analysis/lossless/tableau.h"

#include <algorithm>
#include <iterator>

namespace fdpreserve::core::chase_parts {

// Takes pairs of rows from a queue and extends what each pair agrees on to its closure. Columns
// that the empty set determines are merged in all rows beforehand and no longer count as a link
// between rows, so the first pairs come from the other columns.
void Tableau::chase_by_pairs() {
  mode_ = Mode::pairs;
  settle_columns_of_empty_set();
  if (!whole_row_) enqueue_sharing_pairs();
  while (!whole_row_ && next_ < queue_.size() && !cut()) {
    poll_stop(limits_.stop);
    std::uint64_t pair = queue_[next_++];
    pending_.erase(pair);
    if (next_ == queue_.size()) {
      queue_.clear();
      next_ = 0;
    } else if (next_ >= kCompactAt && next_ * 2 >= queue_.size()) {
      // Waiting until half the queue is spent means no more entries are moved than dropped.
      queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(next_));
      next_ = 0;
    }
    compare(static_cast<std::uint32_t>(pair >> 32), static_cast<std::uint32_t>(pair));
  }
}

void Tableau::enqueue(std::uint32_t r, std::uint32_t s) {
  if (r == s) return;
  // The smaller row takes the high half, so (5, 2) and (2, 5) give one key and pending_ catches
  // the duplicate.
  std::uint64_t pair = (std::uint64_t{std::min(r, s)} << 32) | std::max(r, s);
  budget_.charge(1);
  if (pending_.insert(pair).second) queue_.push_back(pair);
}

void Tableau::settle_columns_of_empty_set() {
  settled_.assign(columns_, 0);
  for (std::uint32_t c : closures_.of({})) {
    settled_[c] = 1;
    for (std::uint32_t r = 1; r < rows_ && !whole_row_ && !cut(); ++r)
      equate(0, r, c, /*notify=*/false);
  }
}

void Tableau::enqueue_sharing_pairs() {
  for (std::uint32_t c = 0; c < columns_; ++c) {
    if (settled_[c]) continue;
    const std::vector<std::uint32_t>& rows = members_[find(c)];
    for (std::size_t i = 0; i < rows.size() && !cut(); ++i) {
      for (std::size_t j = i + 1; j < rows.size(); ++j)
        enqueue(rows[i], rows[j]);
    }
  }
}

void Tableau::compare(std::uint32_t r, std::uint32_t s) {
  budget_.charge(1);
  const bool r_fewer = columns_of_row_[r].size() <= columns_of_row_[s].size();
  const std::uint32_t fewer_row = r_fewer ? r : s;
  const std::uint32_t other = r_fewer ? s : r;
  agree_.clear();
  bool unsettled = false;
  for (std::uint32_t column : columns_of_row_[fewer_row]) {
    std::uint32_t node = cell(fewer_row, column);
    std::uint32_t theirs = cell(other, column);
    if (theirs == kNone || find(theirs) != find(node)) continue;
    agree_.push_back(column);
    unsettled = unsettled || !settled_[column];
  }
  // Agreement on settled columns alone has the closure of the empty set, which is already merged.
  if (!unsettled) return;
  // Both closures_.of and set_difference need sorted columns.
  std::sort(agree_.begin(), agree_.end());
  const std::vector<std::uint32_t>& closed = closures_.of(agree_);
  equated_.clear();
  std::set_difference(closed.begin(), closed.end(), agree_.begin(), agree_.end(),
                      std::back_inserter(equated_));
  if (equated_.empty()) return;
  // The step is known in full before any merge: agreeing on {1} with closure {1, 2, 3} leaves {2,
  // 3} to equate.
  record(r, s);
  for (std::uint32_t c : equated_) {
    equate(r, s, c, /*notify=*/true);
    if (whole_row_ || cut()) return;
  }
}

}  // namespace fdpreserve::core::chase_parts
