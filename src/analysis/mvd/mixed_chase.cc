#include "analysis/mvd/mixed_chase.h"

#include <algorithm>
#include <set>

#include "analysis/mvd/mixed_quick_join.h"

namespace fdpreserve::core {

namespace {

using Row = std::vector<std::uint32_t>;

// Tableaux up to this many cells are chased for their rows when the quick
// test has decided, on this much of the budget.
constexpr std::size_t kRowsCells = std::size_t{1} << 16;
constexpr std::uint64_t kRowsShare = std::uint64_t{1} << 16;

class Tableau {
 public:
  Tableau(const IdLists& schemas, std::size_t columns) : in_r_(columns, 0) {
    for (std::uint32_t r = 0; r < schemas.size(); ++r) {
      Row row(columns, r + 1);
      for (AttributeId a : schemas[r]) {
        row[a] = 0;
        in_r_[a] = 1;
      }
      add(std::move(row));
    }
  }

  std::vector<Row>& rows() { return rows_; }
  bool add(Row row) {
    if (!known_.insert(row).second) return false;
    rows_.push_back(std::move(row));
    return true;
  }
  // Makes every value `drop` of column c `keep`; rows that become equal
  // are kept once, the first of them in place. Rewrites every row.
  void equate(AttributeId c, std::uint32_t keep, std::uint32_t drop) {
    std::vector<Row> old = std::move(rows_);
    rows_.clear();
    known_.clear();
    for (Row& row : old) {
      if (row[c] == drop) row[c] = keep;
      add(std::move(row));
    }
  }
  std::optional<std::uint32_t> whole_row() const {
    for (std::uint32_t r = 0; r < rows_.size(); ++r) {
      bool whole = true;
      for (std::size_t c = 0; c < in_r_.size() && whole; ++c)
        whole = in_r_[c] == 0 || rows_[r][c] == 0;
      if (whole) return r;
    }
    return std::nullopt;
  }

 private:
  std::vector<char> in_r_;
  std::vector<Row> rows_;
  std::set<Row> known_;
};

enum class Step { none, equated, added };

// The chase's steps for rows s and t.
Step chase_pair(Tableau& tableau, std::size_t s, std::size_t t, MixedClosure& mixed,
                WorkBudget& budget, std::vector<AttributeId>& agree) {
  const std::size_t columns = mixed.attribute_count();
  agree.clear();
  // Comparing, equating and swapping each walk the rows' cells.
  budget.charge(columns);
  {
    const Row& first = tableau.rows()[s];
    const Row& second = tableau.rows()[t];
    for (AttributeId c = 0; c < columns; ++c) {
      if (first[c] == second[c]) agree.push_back(c);
    }
  }
  ClosureComputer& closure = mixed.closure();
  budget.charge(1);
  closure.run(
      agree, [&](std::uint32_t) { budget.charge(1); }, [](AttributeId) { return true; });
  budget.charge(closure.take_rule_work());
  for (AttributeId c = 0; c < columns; ++c) {
    const std::uint32_t a = tableau.rows()[s][c];
    const std::uint32_t b = tableau.rows()[t][c];
    if (a == b || !closure.holds(c)) continue;
    budget.charge(tableau.rows().size() * columns);
    tableau.equate(c, std::min(a, b), std::max(a, b));
    return Step::equated;
  }
  // The blocks on which the rows differ, each swapped one way and the other.
  std::vector<std::uint32_t> blocks;
  for (AttributeId c = 0; c < columns; ++c) {
    if (!closure.holds(c) && tableau.rows()[s][c] != tableau.rows()[t][c])
      blocks.push_back(mixed.rules().block_of(c));
  }
  std::sort(blocks.begin(), blocks.end());
  blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
  if (blocks.size() < 2) return Step::none;
  bool added = false;
  for (std::uint32_t block : blocks) {
    for (int way = 0; way < 2; ++way) {
      Row row = tableau.rows()[way == 0 ? s : t];
      const Row& other = tableau.rows()[way == 0 ? t : s];
      for (AttributeId c = 0; c < columns; ++c) {
        if (!closure.holds(c) && mixed.rules().block_of(c) == block) row[c] = other[c];
      }
      budget.charge(columns);
      added = tableau.add(std::move(row)) || added;
    }
  }
  return added ? Step::added : Step::none;
}

MixedChase chase_tableau(const IdLists& schemas, MixedClosure& mixed, WorkBudget& budget) {
  MixedChase result;
  // The first rows alone may hold more cells than the budget allows.
  const std::uint64_t cells = std::uint64_t{schemas.size()} * mixed.attribute_count();
  if (cells > budget.left()) {
    result.decided = false;
    return result;
  }
  budget.charge(cells);
  Tableau tableau(schemas, mixed.attribute_count());
  std::vector<AttributeId> agree;
  auto finish = [&](std::optional<bool> lossless) {
    result.lossless = lossless;
    result.decided = lossless.has_value();
    if (lossless == true) result.whole_row = tableau.whole_row();
    result.rows = std::move(tableau.rows());
    return result;
  };
  if (tableau.whole_row()) return finish(true);
  // Pairs by their later row, so that rows added at the end meet every
  // row before them; equating changes rows already met, and starts over.
  for (std::size_t t = 1; t < tableau.rows().size(); ++t) {
    for (std::size_t s = 0; s < t; ++s) {
      if (budget.spent()) return finish(std::nullopt);
      const Step step = chase_pair(tableau, s, t, mixed, budget, agree);
      if (step == Step::none) continue;
      if (tableau.whole_row()) return finish(true);
      if (step == Step::equated) {
        t = 0;
        break;
      }
    }
  }
  return finish(false);
}

}  // namespace

MixedChase chase_with_multivalued(const IdLists& schemas, MixedClosure& mixed, WorkBudget& budget) {
  MixedChase result;
  if (schemas.size() == 0) return result;
  std::optional<std::uint32_t> quick;
  {
    BudgetShare half(budget, budget.left() / 2);
    quick = mixed_quick_join(distinct_sorted(schemas), mixed, budget);
  }
  const std::size_t cells = schemas.size() * mixed.attribute_count();
  if (!quick || cells <= kRowsCells) {
    // Once the quick test has decided, the rows of a small tableau on a share
    // that is enough for all but odd ones.
    BudgetShare part(budget, quick ? kRowsShare : budget.left());
    MixedChase exact = chase_tableau(schemas, mixed, budget);
    if (exact.decided) return exact;
  }
  if (quick) {
    result.lossless = true;
    result.whole_row = quick;
    result.by_quick_tests = true;
  } else {
    result.decided = false;
  }
  return result;
}

}  // namespace fdpreserve::core
