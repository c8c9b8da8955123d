/*
 * Keeps the chase tableau as classes of equal values joined by union-find, and turns its end state
 * into a ChaseResult. A cell holds a node whose root stands for the value, or kNone while no other
 * row is known to share it. The constructor marks each row distinguished on its own sub-schema;
 * run then picks one of two chase strategies unless a row is already whole. Values become equal
 * through equate, which keeps member lists, first rows and distinguished flags in step at the
 * roots.
 */
#include "analysis/lossless/tableau.h"

#include <algorithm>
#include <utility>

namespace fdpreserve::core::chase_parts {

Tableau::Tableau(const IdLists& members, std::vector<AttributeId> attributes,
                 ClosureComputer& closure, std::size_t attribute_count, const ChaseLimits& limits,
                 WorkBudget& budget)
    : limits_(limits),
      budget_(budget),
      rows_(static_cast<std::uint32_t>(members.size())),
      attributes_(std::move(attributes)),
      column_of_(attribute_count, kNone),
      closures_(closure, attributes_, column_of_, budget, limits.kept_closure_ids) {
  for (std::uint32_t c = 0; c < attributes_.size(); ++c)
    column_of_[attributes_[c]] = c;
  columns_ = static_cast<std::uint32_t>(attributes_.size());
  // Node c is the distinguished value of column c.
  parent_.resize(columns_);
  members_.resize(columns_);
  first_row_.assign(columns_, kNone);
  distinguished_.assign(columns_, 1);
  for (std::uint32_t c = 0; c < columns_; ++c)
    parent_[c] = c;
  columns_of_row_.resize(rows_);
  rows_with_cell_.resize(columns_);
  distinguished_count_.assign(rows_, 0);
  for (std::uint32_t r = 0; r < rows_; ++r) {
    for (AttributeId a : members[r]) {
      std::uint32_t c = column_of_[a];
      set_cell(r, c, c);
      members_[c].push_back(r);
      first_row_[c] = std::min(first_row_[c], r);
    }
    distinguished_count_[r] = static_cast<std::uint32_t>(members[r].size());
    if (!whole_row_ && distinguished_count_[r] == columns_) whole_row_ = r;
  }
}

ChaseResult Tableau::run(const DependencyIndex& index) {
  ChaseResult result;
  if (rows_ == 0) return result;
  // A row that is whole from the start settles the join, so neither chase runs and the steps stay
  // empty.
  if (!whole_row_ && left_sides_within_columns(index)) {
    chase_by_dependencies(index);
  } else if (!whole_row_) {
    chase_by_pairs();
  }
  // Running out of budget matters only without a whole row: equating never takes a distinguished
  // value away, so a whole row found before the cut still proves the join lossless.
  if (cut_ && !whole_row_) {
    result.decided = false;
    result.steps_complete = false;
    result.attributes = std::move(attributes_);
    return result;
  }
  result.lossless = whole_row_.has_value();
  result.whole_row = whole_row_;
  result.steps = std::move(steps_);
  result.steps_complete = steps_complete_;
  // Widened before multiplying, so that the cell count cannot wrap at 32 bits.
  if (std::size_t{rows_} * columns_ <= limits_.max_cells) result.tableau = values();
  result.attributes = std::move(attributes_);
  return result;
}

// An attribute without a column cannot be compared between rows, so a single one on a left side
// sends run to chase_by_pairs. An empty left side passes.
bool Tableau::left_sides_within_columns(const DependencyIndex& index) const {
  for (std::uint32_t d = 0; d < index.size(); ++d) {
    for (AttributeId a : index.lhs(d)) {
      if (column_of_[a] == kNone) return false;
    }
  }
  return true;
}

// `root` must be a root and the row's cell still kNone. Pairs are queued before the row enters the
// member list, or it would be paired with itself.
void Tableau::join_class(std::uint32_t row, std::uint32_t column, std::uint32_t root, bool notify) {
  if (notify && mode_ == Mode::dependencies) column_changed(column);
  if (notify && mode_ == Mode::pairs) {
    for (std::uint32_t other : members_[root])
      enqueue(row, other);
  }
  members_[root].push_back(row);
  first_row_[root] = std::min(first_row_[root], row);
  set_cell(row, column, root);
  if (distinguished_[root]) gained_distinguished(row);
}

// Returns false only when both cells already share a class, so nothing changed.
bool Tableau::equate(std::uint32_t r, std::uint32_t s, std::uint32_t column, bool notify) {
  std::uint32_t nr = cell(r, column);
  std::uint32_t ns = cell(s, column);
  if (nr == kNone && ns == kNone) {
    // The four per-node vectors grow together, so one number indexes them all.
    auto node = static_cast<std::uint32_t>(parent_.size());
    parent_.push_back(node);
    members_.push_back({r, s});
    first_row_.push_back(std::min(r, s));
    distinguished_.push_back(0);
    set_cell(r, column, node);
    set_cell(s, column, node);
    if (notify && mode_ == Mode::dependencies) column_changed(column);
    if (notify && mode_ == Mode::pairs) enqueue(r, s);
    return true;
  }
  if (nr == kNone) {
    join_class(r, column, find(ns), notify);
    return true;
  }
  if (ns == kNone) {
    join_class(s, column, find(nr), notify);
    return true;
  }
  std::uint32_t a = find(nr);
  std::uint32_t b = find(ns);
  if (a == b) return false;
  // The smaller class is merged into the larger, which limits how often a row is moved between
  // lists. Either side may be the distinguished one after the swap.
  if (members_[a].size() < members_[b].size()) std::swap(a, b);
  if (notify && mode_ == Mode::dependencies) column_changed(column);
  if (notify && mode_ == Mode::pairs) {
    // Only pairs across the two classes newly agree: {0, 1} and {2} queue (0, 2) and (1, 2). This
    // needs the lists still separate.
    for (std::uint32_t t : members_[a]) {
      if (cut()) return true;
      for (std::uint32_t u : members_[b])
        enqueue(t, u);
    }
  }
  if (distinguished_[a] != distinguished_[b]) {
    for (std::uint32_t t : members_[distinguished_[a] ? b : a])
      gained_distinguished(t);
  }
  // Cells that name b are left as they are, since find leads them to a.
  parent_[b] = a;
  members_[a].insert(members_[a].end(), members_[b].begin(), members_[b].end());
  members_[b] = {};
  first_row_[a] = std::min(first_row_[a], first_row_[b]);
  if (distinguished_[b]) distinguished_[a] = 1;
  return true;
}

// Past max_steps the chase goes on, but its record is marked incomplete.
void Tableau::record(std::uint32_t r, std::uint32_t s) {
  if (steps_.size() == limits_.max_steps) {
    steps_complete_ = false;
    return;
  }
  ChaseStep& step = steps_.emplace_back();
  step.first_row = r;
  step.second_row = s;
  for (std::uint32_t c : agree_)
    step.agree.push_back(attributes_[c]);
  for (std::uint32_t c : equated_)
    step.equated.push_back(attributes_[c]);
}

// Gives 0 for a distinguished value, else the 1-based first row holding it: a class of rows 1 and
// 4 gives 2 in both, an unshared cell in row 2 gives 3.
std::vector<std::uint32_t> Tableau::values() {
  std::vector<std::uint32_t> values;
  values.reserve(std::size_t{rows_} * columns_);
  for (std::uint32_t r = 0; r < rows_; ++r) {
    for (std::uint32_t c = 0; c < columns_; ++c) {
      std::uint32_t node = cell(r, c);
      if (node == kNone) {
        values.push_back(r + 1);
        continue;
      }
      std::uint32_t root = find(node);
      values.push_back(distinguished_[root] ? 0 : first_row_[root] + 1);
    }
  }
  return values;
}

}  // namespace fdpreserve::core::chase_parts
