#include "analysis/lossless/chase.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "analysis/closure/closure_cache.h"
#include "analysis/closure/dependency_forms.h"
#include "analysis/lossless/quick_join.h"

namespace fdpreserve::core {

namespace {

constexpr std::uint32_t kNone = 0xffffffffU;

// Once the quick tests have decided and no counterexample is owed, the chase
// still runs for its steps and tableau on a tableau of at most this many
// cells, on this share of the budget.
constexpr std::size_t kStepsCells = std::size_t{1} << 16;
constexpr std::uint64_t kStepsShare = std::uint64_t{1} << 16;

// Closures of agreement sets, restricted to the columns, kept for reuse in a
// bounded cache: many pairs of rows agree on the same set.
class ColumnClosures {
 public:
  ColumnClosures(ClosureComputer& closure, const std::vector<AttributeId>& attributes,
                 const std::vector<std::uint32_t>& column_of, WorkBudget& budget,
                 std::size_t kept_ids_bound)
      : closure_(closure),
        attributes_(attributes),
        column_of_(column_of),
        budget_(budget),
        cache_(kept_ids_bound) {}

  // The columns in the closure of the columns `from` (sorted), sorted: valid
  // until the next call.
  const std::vector<std::uint32_t>& of(const std::vector<std::uint32_t>& from) {
    std::uint32_t entry = cache_.find(from);
    if (entry != ClosureCache::kAbsent) {
      if (const std::vector<std::uint32_t>* kept = cache_.closure(entry)) return *kept;
    }
    start_.clear();
    for (std::uint32_t c : from)
      start_.push_back(attributes_[c]);
    scratch_ = from;
    budget_.charge(1);
    closure_.run(
        start_, [&](std::uint32_t) { budget_.charge(1); },
        [&](AttributeId a) {
          if (column_of_[a] != kNone) scratch_.push_back(column_of_[a]);
          return true;
        });
    std::sort(scratch_.begin(), scratch_.end());
    if (entry == ClosureCache::kAbsent) entry = cache_.note(from);
    if (entry == ClosureCache::kAbsent) return scratch_;
    const std::vector<std::uint32_t>* kept = cache_.keep(entry, scratch_);
    return kept != nullptr ? *kept : scratch_;
  }

 private:
  ClosureComputer& closure_;
  const std::vector<AttributeId>& attributes_;
  const std::vector<std::uint32_t>& column_of_;
  WorkBudget& budget_;
  ClosureCache cache_;
  std::vector<AttributeId> start_;
  std::vector<std::uint32_t> scratch_;
};

// The shared cells of the tableau: a hash table with open addressing, as
// cells are only ever added and looked up, most of them many times.
class CellTable {
 public:
  std::uint32_t find(std::uint64_t key) const {
    if (keys_.empty()) return kNone;
    for (std::size_t slot = home(key);; slot = (slot + 1) & mask_) {
      if (keys_[slot] == key + 1) return values_[slot];
      if (keys_[slot] == 0) return kNone;
    }
  }

  // `key` must not be in the table yet.
  void insert(std::uint64_t key, std::uint32_t value) {
    if ((count_ + 1) * 2 > keys_.size()) grow();
    place(key, value);
  }

 private:
  void place(std::uint64_t key, std::uint32_t value) {
    std::size_t slot = home(key);
    while (keys_[slot] != 0)
      slot = (slot + 1) & mask_;
    keys_[slot] = key + 1;
    values_[slot] = value;
    ++count_;
  }

  std::size_t home(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ULL) >> 32) & mask_;
  }

  void grow() {
    std::vector<std::uint64_t> keys(std::max<std::size_t>(64, keys_.size() * 2), 0);
    std::vector<std::uint32_t> values(keys.size());
    keys.swap(keys_);
    values.swap(values_);
    mask_ = keys_.size() - 1;
    count_ = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] != 0) place(keys[i] - 1, values[i]);
    }
  }

  std::vector<std::uint64_t> keys_;  // key + 1; 0 marks an empty slot
  std::vector<std::uint32_t> values_;
  std::size_t mask_ = 0;
  std::size_t count_ = 0;
};

class Tableau {
 public:
  // `members`: the sub-schemas, each sorted with each id once; `attributes`:
  // their union, sorted.
  Tableau(const IdLists& members, std::vector<AttributeId> attributes, ClosureComputer& closure,
          std::size_t attribute_count, const ChaseLimits& limits, WorkBudget& budget)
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

  // The chase to its end, or until the budget is spent: then the result is
  // not decided.
  ChaseResult run(const DependencyIndex& index) {
    ChaseResult result;
    if (rows_ == 0) return result;
    if (!whole_row_ && left_sides_within_columns(index)) {
      chase_by_dependencies(index);
    } else if (!whole_row_) {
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
          queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(next_));
          next_ = 0;
        }
        compare(static_cast<std::uint32_t>(pair >> 32), static_cast<std::uint32_t>(pair));
      }
    }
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
    if (std::size_t{rows_} * columns_ <= limits_.max_cells) result.tableau = values();
    result.attributes = std::move(attributes_);
    return result;
  }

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
  bool left_sides_within_columns(const DependencyIndex& index) const {
    for (std::uint32_t d = 0; d < index.size(); ++d) {
      for (AttributeId a : index.lhs(d)) {
        if (column_of_[a] == kNone) return false;
      }
    }
    return true;
  }

  // The chase by dependencies: rows that agree on the left side X of a
  // dependency are made to agree on its right side. A dependency is applied
  // again whenever a column of its left side has changed since.
  void chase_by_dependencies(const DependencyIndex& index) {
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
      queued_[d] = 0;
      ++applied_;
      if (next_ == queue_.size()) {
        queue_.clear();
        next_ = 0;
      }
      apply(d);
    }
  }

  void queue_dependency(std::uint32_t d) {
    if (queued_[d]) return;
    queued_[d] = 1;
    queue_.push_back(d);
  }

  // A column that changes again before any dependency has been taken off
  // the queue has all its dependencies queued still.
  void column_changed(std::uint32_t column) {
    if (notified_at_[column] == applied_) return;
    notified_at_[column] = applied_;
    for (std::uint32_t d : used_by_[column])
      queue_dependency(d);
  }

  void apply(std::uint32_t d) {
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
      auto same = std::find_if(begin, end, [&](const auto& entry) {
        return std::all_of(agree_.begin(), agree_.end(), [&](std::uint32_t c) {
          return find(cell(entry.second, c)) == find(cell(r, c));
        });
      });
      if (same == end) {
        first_of_group_.emplace(hash, r);
      } else {
        equate_targets(same->second, r);
        if (whole_row_) return;
      }
    }
  }

  // Rows `r` and `s` agree on the columns agree_: they are made to agree on
  // targets_ as well.
  void equate_targets(std::uint32_t r, std::uint32_t s) {
    equated_.clear();
    for (std::uint32_t c : targets_) {
      if (equate(r, s, c, /*notify=*/true)) equated_.push_back(c);
      if (whole_row_) break;
    }
    if (!equated_.empty()) record(std::min(r, s), std::max(r, s));
  }

  void enqueue(std::uint32_t r, std::uint32_t s) {
    if (r == s) return;
    std::uint64_t pair = (std::uint64_t{std::min(r, s)} << 32) | std::max(r, s);
    budget_.charge(1);
    if (pending_.insert(pair).second) queue_.push_back(pair);
  }

  void gained_distinguished(std::uint32_t row) {
    if (++distinguished_count_[row] == columns_ && !whole_row_) whole_row_ = row;
  }

  // Puts `row`, which has no value in `column` yet, into class `root`.
  void join_class(std::uint32_t row, std::uint32_t column, std::uint32_t root, bool notify) {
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

  // Makes rows `r` and `s` agree on `column`. With `notify`, every pair of
  // rows that comes to agree on it is compared again later.
  bool equate(std::uint32_t r, std::uint32_t s, std::uint32_t column, bool notify) {
    std::uint32_t nr = cell(r, column);
    std::uint32_t ns = cell(s, column);
    if (nr == kNone && ns == kNone) {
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
    if (members_[a].size() < members_[b].size()) std::swap(a, b);
    if (notify && mode_ == Mode::dependencies) column_changed(column);
    if (notify && mode_ == Mode::pairs) {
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
    parent_[b] = a;
    members_[a].insert(members_[a].end(), members_[b].begin(), members_[b].end());
    members_[b] = {};
    first_row_[a] = std::min(first_row_[a], first_row_[b]);
    if (distinguished_[b]) distinguished_[a] = 1;
    return true;
  }

  // Every two rows agree on the empty set, so all rows agree on the columns
  // in its closure. Agreeing on those adds nothing to any other closure, so
  // they never make a pair worth comparing again.
  void settle_columns_of_empty_set() {
    settled_.assign(columns_, 0);
    for (std::uint32_t c : closures_.of({})) {
      settled_[c] = 1;
      for (std::uint32_t r = 1; r < rows_ && !whole_row_ && !cut(); ++r)
        equate(0, r, c, /*notify=*/false);
    }
  }

  void enqueue_sharing_pairs() {
    for (std::uint32_t c = 0; c < columns_; ++c) {
      if (settled_[c]) continue;
      const std::vector<std::uint32_t>& rows = members_[find(c)];
      for (std::size_t i = 0; i < rows.size() && !cut(); ++i) {
        for (std::size_t j = i + 1; j < rows.size(); ++j)
          enqueue(rows[i], rows[j]);
      }
    }
  }

  void compare(std::uint32_t r, std::uint32_t s) {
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
    if (!unsettled) return;
    std::sort(agree_.begin(), agree_.end());
    const std::vector<std::uint32_t>& closed = closures_.of(agree_);
    equated_.clear();
    std::set_difference(closed.begin(), closed.end(), agree_.begin(), agree_.end(),
                        std::back_inserter(equated_));
    if (equated_.empty()) return;
    record(r, s);
    for (std::uint32_t c : equated_) {
      equate(r, s, c, /*notify=*/true);
      if (whole_row_ || cut()) return;
    }
  }

  void record(std::uint32_t r, std::uint32_t s) {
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

  std::vector<std::uint32_t> values() {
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

}  // namespace

ChaseResult chase(const IdLists& schemas, const DependencyIndex& index, std::size_t attribute_count,
                  const ChaseLimits& limits) {
  ChaseResult result;
  if (schemas.size() == 0) return result;
  ClosureComputer closure(index, attribute_count);
  const IdLists members = distinct_sorted(schemas);
  std::vector<AttributeId> attributes = members.ids;
  keep_distinct_sorted(attributes);
  WorkBudget budget{limits.work, 0, limits.stop};
  const QuickJoin quick =
      quick_join_test(members, attributes, closure, budget, limits.kept_closure_ids);
  const bool verdict_only = limits.max_steps == 0 && limits.max_cells == 0;
  if (quick.lossless && verdict_only) {
    result.lossless = quick.lossless;
    result.whole_row = quick.whole_row;
    result.by_quick_tests = true;
    result.attributes = std::move(attributes);
    return result;
  }
  // The chase itself gives the steps and the tableau. Once the quick tests
  // have decided, it runs on what is left of the budget only when it owes a
  // counterexample; otherwise only on a small tableau, on a share that is
  // enough for all but odd ones, and the quick answer stands when that runs
  // out.
  const std::size_t cells = members.size() * attributes.size();
  const bool counterexample = quick.lossless == false && cells <= limits.max_cells;
  if (!quick.lossless || counterexample || cells <= kStepsCells) {
    BudgetShare part(budget, !quick.lossless || counterexample ? budget.left() : kStepsShare);
    ChaseResult exact =
        Tableau(members, attributes, closure, attribute_count, limits, budget).run(index);
    if (exact.decided) return exact;
  }
  result.attributes = std::move(attributes);
  if (!quick.lossless) {
    result.decided = false;
    result.steps_complete = false;
    return result;
  }
  result.lossless = quick.lossless;
  result.whole_row = quick.whole_row;
  result.by_quick_tests = true;
  result.steps_complete = false;
  return result;
}

}  // namespace fdpreserve::core
