#include "analysis/proposal/bcnf_decomposition.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <vector>

#include "analysis/closure/marks.h"
#include "analysis/closure/schema_index.h"
#include "analysis/closure/work_budget.h"
#include "analysis/forms/bcnf_from_within.h"
#include "analysis/forms/normal_forms.h"

namespace fdpreserve::core {

namespace {

struct Piece {
  std::vector<AttributeId> names;  // sorted
  // Cover members before this position were found not to break BCNF on a
  // set holding this one, so they do not break it here either.
  std::size_t cover_from = 0;
};

struct Split {
  std::vector<AttributeId> first;
  std::vector<AttributeId> second;
};

std::vector<AttributeId> without(std::span<const AttributeId> ids, AttributeId a) {
  std::vector<AttributeId> rest;
  for (AttributeId x : ids) {
    if (x != a) rest.push_back(x);
  }
  return rest;
}

class Splitter {
 public:
  Splitter(ClosureComputer& closure, std::size_t attribute_count)
      : closure_(closure), in_piece_(attribute_count) {}

  // Marks `piece` as the set the questions below are about.
  void focus(std::span<const AttributeId> piece) {
    piece_ = piece;
    in_piece_.clear_all();
    for (AttributeId a : piece)
      in_piece_.set(a);
  }
  bool in_piece(AttributeId a) const { return in_piece_.has(a); }

  // cl(start) ∩ the piece, sorted.
  std::vector<AttributeId> closure_within(std::span<const AttributeId> start) {
    std::vector<AttributeId> within;
    for (AttributeId a : start) {
      if (in_piece_.has(a)) within.push_back(a);
    }
    closure_.run(
        start, [](std::uint32_t) {},
        [&](AttributeId a) {
          if (in_piece_.has(a)) within.push_back(a);
          return within.size() < piece_.size();
        });
    std::sort(within.begin(), within.end());
    within.erase(std::unique(within.begin(), within.end()), within.end());
    return within;
  }

  // Splits the piece on lhs, which reaches some name of it outside lhs but
  // not all of it.
  Split split_on(std::span<const AttributeId> lhs) {
    Split split;
    split.first = closure_within(lhs);
    for (AttributeId a : piece_) {
      bool reached = std::binary_search(split.first.begin(), split.first.end(), a);
      bool on_lhs = std::binary_search(lhs.begin(), lhs.end(), a);
      if (!reached || on_lhs) split.second.push_back(a);
    }
    return split;
  }

  // A left side of the piece that breaks BCNF, from `lhs` reaching `target`:
  // names go while the rest still reach it.
  std::vector<AttributeId> reduced(std::vector<AttributeId> lhs, AttributeId target) {
    for (std::size_t i = 0; i < lhs.size();) {
      std::vector<AttributeId> rest = lhs;
      rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
      if (closure_.reaches(rest, target)) {
        lhs = std::move(rest);
      } else {
        ++i;
      }
    }
    return lhs;
  }

  // A name b that the rest of the piece reaches gives S \ {b} -> b; reduced,
  // its left side breaks BCNF unless it is a superkey. With no such name the
  // piece is in BCNF (`proven`): a dependency X -> A that broke it would have
  // S \ {A}, which holds X, reach A.
  std::optional<Split> split_on_a_name_the_rest_reach(bool& proven) {
    proven = true;
    for (AttributeId b : piece_) {
      std::vector<AttributeId> rest = without(piece_, b);
      if (!closure_.reaches(rest, b)) continue;
      proven = false;
      std::vector<AttributeId> lhs = reduced(std::move(rest), b);
      if (closure_within(lhs).size() < piece_.size()) return split_on(lhs);
    }
    return std::nullopt;
  }

  // The polynomial search of the header; none when the piece is in BCNF.
  std::optional<Split> split_without_search() {
    bool some_pair = false;
    const std::size_t n = piece_.size();
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = i + 1; j < n; ++j) {
        std::vector<AttributeId> rest = without(without(piece_, piece_[i]), piece_[j]);
        std::vector<AttributeId> reached = closure_within(rest);
        bool has_i = std::binary_search(reached.begin(), reached.end(), piece_[i]);
        bool has_j = std::binary_search(reached.begin(), reached.end(), piece_[j]);
        if (has_i != has_j) return split_on(reduced(rest, has_i ? piece_[i] : piece_[j]));
        some_pair = some_pair || has_i;
      }
    }
    if (!some_pair) return std::nullopt;
    std::vector<AttributeId> kept(piece_.begin(), piece_.end());
    AttributeId reached_name = 0;
    for (bool shrunk = true; shrunk;) {
      shrunk = false;
      for (std::size_t i = 0; i < kept.size() && !shrunk; ++i) {
        for (std::size_t j = 0; j < kept.size() && !shrunk; ++j) {
          if (i == j) continue;
          std::vector<AttributeId> rest = without(without(kept, kept[i]), kept[j]);
          if (closure_.reaches(rest, kept[i])) {
            reached_name = kept[i];
            kept = without(kept, kept[j]);
            shrunk = true;
          }
        }
      }
    }
    return Split{std::move(kept), without(piece_, reached_name)};
  }

 private:
  ClosureComputer& closure_;
  std::span<const AttributeId> piece_;
  Marks in_piece_;
};

}  // namespace

IdLists decompose_into_bcnf(const DependencyLists& cover, std::span<const AttributeId> relation,
                            ClosureComputer& closure, std::uint64_t budget, StopFlag stop) {
  const std::size_t attribute_count = closure.index().attribute_count();
  Splitter splitter(closure, attribute_count);
  std::deque<Piece> pending;
  pending.push_back({{relation.begin(), relation.end()}, 0});
  IdLists done;
  while (!pending.empty()) {
    Piece piece = std::move(pending.front());
    pending.pop_front();
    // Two names can break BCNF too: when the empty set reaches one of them.
    if (piece.names.size() <= 1) {
      done.add_list(piece.names);
      continue;
    }
    splitter.focus(piece.names);
    std::optional<Split> split;
    // A left side of the cover within the piece that reaches more of it, but
    // not all of it, breaks BCNF. The split on it leaves it a superkey of the
    // first part and reaching nothing more of the second.
    std::size_t position = piece.cover_from;
    std::span<const AttributeId> checked_lhs;
    for (; position < cover.size() && !split; ++position) {
      std::span<const AttributeId> lhs = cover.lhs[position];
      if (std::equal(lhs.begin(), lhs.end(), checked_lhs.begin(), checked_lhs.end()))
        continue;  // settled with the member before
      auto in_piece = [&](AttributeId a) { return splitter.in_piece(a); };
      if (!std::all_of(lhs.begin(), lhs.end(), in_piece)) continue;
      checked_lhs = lhs;
      std::vector<AttributeId> reached = splitter.closure_within(lhs);
      if (reached.size() > lhs.size() && reached.size() < piece.names.size()) {
        split = splitter.split_on(lhs);
      }
    }
    bool proven_bcnf = false;
    if (!split) {
      // A piece that the dependencies touch only from within is proven in
      // BCNF (or not) without a closure per name.
      WorkBudget work{budget, 0, stop};
      proven_bcnf = bcnf_from_within(piece.names, closure, work).has_value();
    }
    if (!split && !proven_bcnf) split = splitter.split_on_a_name_the_rest_reach(proven_bcnf);
    if (!split && !proven_bcnf) {
      WorkBudget work{budget, 0, stop};
      FormVerdict verdict = normal_form(piece.names, closure, work);
      if (verdict.violation) {
        split = splitter.split_on(verdict.violation->lhs);
      } else if (!(verdict.decided && verdict.form == NormalForm::boyce_codd)) {
        split = splitter.split_without_search();
      }
    }
    if (!split) {
      done.add_list(piece.names);
      continue;
    }
    pending.push_back({std::move(split->first), position});
    pending.push_back({std::move(split->second), position});
  }
  return without_contained(done, attribute_count);
}

}  // namespace fdpreserve::core
