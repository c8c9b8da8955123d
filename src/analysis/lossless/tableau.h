// The chase's tableau (see chase.h): its cells, shared by rows as classes
// of equal values per column, and the two ways the chase runs on it. By
// dependencies (chase_by_dependencies.cc) when every left side lies within
// R; otherwise by pairs of rows that share a value (chase_by_pairs.cc).
#ifndef FDPRESERVE_ANALYSIS_LOSSLESS_TABLEAU_H_
#define FDPRESERVE_ANALYSIS_LOSSLESS_TABLEAU_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "analysis/closure/closure_engine.h"
#include "analysis/closure/work_budget.h"
#include "analysis/lossless/cell_table.h"
#include "analysis/lossless/chase.h"
#include "analysis/lossless/column_closures.h"
#include "model/id_lists.h"

namespace fdpreserve::core::chase_parts {

class Tableau {
 public:
  // `members`: the sub-schemas, each sorted with each id once; `attributes`:
  // their union, sorted.
  Tableau(const IdLists& members, std::vector<AttributeId> attributes, ClosureComputer& closure,
          std::size_t attribute_count, const ChaseLimits& limits, WorkBudget& budget);

  // The chase to its end, or until the budget is spent: then the result is
  // not decided.
  ChaseResult run(const DependencyIndex& index);

 private:
  // Whether the budget has run out; once it has, the chase stops where it
  // stands, part way through a step perhaps.
  bool cut() {
    if (budget_.spent()) cut_ = true;
    return cut_;
  }

  std::uint32_t find(std::uint32_t node) {
    while (parent_[node] != node) {
      parent_[node] = parent_[parent_[node]];
      node = parent_[node];
    }
    return node;
  }

  void set_cell(std::uint32_t row, std::uint32_t column, std::uint32_t node) {
    budget_.charge(1);
    cells_.insert((std::uint64_t{row} << 32) | column, node);
    columns_of_row_[row].push_back(column);
    rows_with_cell_[column].push_back(row);
  }

  std::uint32_t cell(std::uint32_t row, std::uint32_t column) const {
    return cells_.find((std::uint64_t{row} << 32) | column);
  }

  // When every left side lies within R, the dependencies of the index with
  // their right sides cut down to R imply exactly the dependencies on R: an
  // attribute outside R that arrives in a closure lets no dependency fire.
  bool left_sides_within_columns(const DependencyIndex& index) const;

  // The chase by dependencies: rows that agree on the left side X of a
  // dependency are made to agree on its right side. A dependency is applied
  // again whenever a column of its left side has changed since.
  void chase_by_dependencies(const DependencyIndex& index);

  void queue_dependency(std::uint32_t d);

  // A column that changes again before any dependency has been taken off
  // the queue has all its dependencies queued still.
  void column_changed(std::uint32_t column);

  void apply(std::uint32_t d);

  // Rows `r` and `s` agree on the columns agree_: they are made to agree on
  // targets_ as well.
  void equate_targets(std::uint32_t r, std::uint32_t s);

  // The chase by pairs: two rows that share a value are compared and made to
  // agree on the closure of the columns they agree on; a pair is compared
  // again whenever the two come to agree on more.
  void chase_by_pairs();

  void enqueue(std::uint32_t r, std::uint32_t s);

  void gained_distinguished(std::uint32_t row) {
    if (++distinguished_count_[row] == columns_ && !whole_row_) whole_row_ = row;
  }

  // Puts `row`, which has no value in `column` yet, into class `root`.
  void join_class(std::uint32_t row, std::uint32_t column, std::uint32_t root, bool notify);

  // Makes rows `r` and `s` agree on `column`. With `notify`, every pair of
  // rows that comes to agree on it is compared again later.
  bool equate(std::uint32_t r, std::uint32_t s, std::uint32_t column, bool notify);

  // Every two rows agree on the empty set, so all rows agree on the columns
  // in its closure. Agreeing on those adds nothing to any other closure, so
  // they never make a pair worth comparing again.
  void settle_columns_of_empty_set();

  void enqueue_sharing_pairs();

  void compare(std::uint32_t r, std::uint32_t s);

  void record(std::uint32_t r, std::uint32_t s);

  std::vector<std::uint32_t> values();

  static constexpr std::size_t kCompactAt = std::size_t{1} << 16;
  enum class Mode { dependencies, pairs };

  const ChaseLimits& limits_;
  WorkBudget& budget_;
  bool cut_ = false;
  const std::uint32_t rows_;
  std::uint32_t columns_ = 0;
  std::vector<AttributeId> attributes_;
  std::vector<std::uint32_t> column_of_;
  ColumnClosures closures_;
  std::vector<char> settled_;
  Mode mode_ = Mode::dependencies;

  // The chase by dependencies.
  const DependencyIndex* index_ = nullptr;
  std::vector<std::vector<std::uint32_t>> used_by_;  // per column: left sides naming it
  std::vector<char> queued_;                         // per dependency
  std::uint64_t applied_ = 1;                        // dependencies taken off the queue, plus 1
  std::vector<std::uint64_t> notified_at_;           // per column: applied_ when it last changed
  std::vector<std::uint32_t> targets_;
  std::vector<std::uint32_t> candidates_;
  std::unordered_multimap<std::uint64_t, std::uint32_t> first_of_group_;

  // Per row: its shared cells, column -> node. A cell not listed holds a
  // value of the row's own.
  CellTable cells_;  // (row << 32 | column) -> node
  std::vector<std::vector<std::uint32_t>> columns_of_row_;
  std::vector<std::vector<std::uint32_t>> rows_with_cell_;  // per column
  // Classes of equal values within a column; the data is valid at the root.
  std::vector<std::uint32_t> parent_;
  std::vector<std::vector<std::uint32_t>> members_;
  std::vector<std::uint32_t> first_row_;
  std::vector<char> distinguished_;
  std::vector<std::uint32_t> distinguished_count_;  // per row
  std::optional<std::uint32_t> whole_row_;

  // What is left to do, each queued once at a time: pairs of rows to
  // compare, as (smaller << 32) | larger, or dependencies to apply.
  std::vector<std::uint64_t> queue_;
  std::size_t next_ = 0;
  std::unordered_set<std::uint64_t> pending_;

  std::vector<std::uint32_t> agree_;
  std::vector<std::uint32_t> equated_;
  std::vector<ChaseStep> steps_;
  bool steps_complete_ = true;
};

}  // namespace fdpreserve::core::chase_parts

#endif  // FDPRESERVE_ANALYSIS_LOSSLESS_TABLEAU_H_
