#include "analysis/proposal/bcnf_decomposition.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <iterator>
#include <limits>
#include <optional>
#include <vector>

#include "analysis/closure/closure_shortcuts.h"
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

// The cover's members by the first name of their left side.
class CoverByName {
 public:
  CoverByName(const IdLists& lhs, std::size_t attribute_count) {
    std::vector<std::vector<std::uint32_t>> by_name(attribute_count);
    for (std::size_t d = 0; d < lhs.size(); ++d) {
      std::span<const AttributeId> side = lhs[d];
      (side.empty() ? with_empty_lhs_ : by_name[side.front()])
          .push_back(static_cast<std::uint32_t>(d));
    }
    for (const std::vector<std::uint32_t>& members : by_name)
      by_first_.add_list(members);
  }

  // The members from position `from` on whose left side is empty or starts
  // with a name of `names`, ascending: every one that may lie within them.
  std::vector<std::uint32_t> within(std::span<const AttributeId> names, std::size_t from) const {
    std::vector<std::uint32_t> found;
    auto add = [&](std::span<const AttributeId> members) {
      auto first = std::lower_bound(members.begin(), members.end(), from);
      found.insert(found.end(), first, members.end());
    };
    add(with_empty_lhs_);
    for (AttributeId a : names)
      add(by_first_[a]);
    std::sort(found.begin(), found.end());
    return found;
  }

 private:
  IdLists by_first_;  // per name: the positions of the members whose left side starts with it
  std::vector<std::uint32_t> with_empty_lhs_;
};

class Splitter {
 public:
  // `ranks` as ClosureShortcuts::ranks gives them for the closure's index.
  Splitter(ClosureComputer& closure, std::span<const std::uint32_t> ranks,
           std::size_t attribute_count)
      : closure_(closure), ranks_(ranks), in_piece_(attribute_count) {}

  // Marks `piece` as the set the questions below are about.
  void focus(std::span<const AttributeId> piece) {
    piece_ = piece;
    in_piece_.clear_all();
    floor_ = std::numeric_limits<std::uint32_t>::max();
    for (AttributeId a : piece) {
      in_piece_.set(a);
      floor_ = std::min(floor_, ranks_[a]);
    }
  }
  bool in_piece(AttributeId a) const { return in_piece_.has(a); }

  // Closes `start` and counts the names of the piece that the closure holds;
  // it stops once it holds all of them. Its marks stay for split_on_closed.
  std::size_t close(std::span<const AttributeId> start) {
    std::size_t held = 0;
    for (AttributeId a : start)
      held += in_piece_.has(a) ? 1 : 0;
    // Names ranked below the piece's lowest cannot lead back into it.
    closure_.skip_below(ranks_, floor_);
    closure_.run(
        start, [](std::uint32_t) {},
        [&](AttributeId a) {
          if (in_piece_.has(a)) ++held;
          return held < piece_.size();
        });
    closure_.skip_below({}, 0);
    return held;
  }

  // Splits the piece on lhs, which reaches some name of it outside lhs but
  // not all of it.
  Split split_on(std::span<const AttributeId> lhs) { return split_on_closed(lhs, close(lhs)); }

  // The split on lhs when the last closure was that of lhs, run to its end
  // and holding `held` names of the piece: the names it holds, and the
  // others with lhs, both in the piece's order.
  Split split_on_closed(std::span<const AttributeId> lhs, std::size_t held) {
    Split split;
    split.first.reserve(held);
    split.second.reserve(piece_.size() - held + lhs.size());
    for (AttributeId a : piece_) {
      bool reached = closure_.holds(a);
      if (reached) split.first.push_back(a);
      if (!reached || std::binary_search(lhs.begin(), lhs.end(), a)) split.second.push_back(a);
    }
    return split;
  }

  // Whether cl(start) holds `target`, a name of the piece.
  bool reaches(std::span<const AttributeId> start, AttributeId target) {
    closure_.skip_below(ranks_, floor_);
    bool reached = closure_.reaches(start, target);
    closure_.skip_below({}, 0);
    return reached;
  }

  // A left side of the piece that breaks BCNF, from `lhs` reaching `target`:
  // names go while the rest still reach it.
  std::vector<AttributeId> reduced(std::vector<AttributeId> lhs, AttributeId target) {
    for (std::size_t i = 0; i < lhs.size();) {
      std::vector<AttributeId> rest = lhs;
      rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
      if (reaches(rest, target)) {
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
      if (!reaches(rest, b)) continue;
      proven = false;
      std::vector<AttributeId> lhs = reduced(std::move(rest), b);
      const std::size_t held = close(lhs);
      if (held < piece_.size()) return split_on_closed(lhs, held);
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
        close(rest);
        bool has_i = closure_.holds(piece_[i]);
        bool has_j = closure_.holds(piece_[j]);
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
          if (reaches(rest, kept[i])) {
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
  std::span<const std::uint32_t> ranks_;
  std::span<const AttributeId> piece_;
  std::uint32_t floor_ = 0;  // the lowest rank in the piece
  Marks in_piece_;
};

}  // namespace

IdLists decompose_into_bcnf(const DependencyLists& cover, std::span<const AttributeId> relation,
                            ClosureComputer& closure, std::uint64_t budget, StopFlag stop) {
  const std::size_t attribute_count = closure.index().attribute_count();
  // Many small pieces under dependencies that reach far beyond each.
  ClosureShortcuts shortcuts(closure.index(), 2 * (attribute_count + closure.index().size()));
  Splitter splitter(closure, shortcuts.ranks(), attribute_count);
  const CoverByName members_of(cover.lhs, attribute_count);
  std::deque<Piece> pending;
  pending.push_back({{relation.begin(), relation.end()}, 0});
  IdLists done;
  while (!pending.empty()) {
    poll_stop(stop);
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
    auto try_member = [&](std::size_t at) {
      std::span<const AttributeId> lhs = cover.lhs[at];
      if (std::equal(lhs.begin(), lhs.end(), checked_lhs.begin(), checked_lhs.end()))
        return;  // settled with the member before
      auto in_piece = [&](AttributeId a) { return splitter.in_piece(a); };
      if (!std::all_of(lhs.begin(), lhs.end(), in_piece)) return;
      checked_lhs = lhs;
      poll_stop(stop);
      std::size_t held = splitter.close(lhs);
      if (held > lhs.size() && held < piece.names.size())
        split = splitter.split_on_closed(lhs, held);
    };
    // The members in order, one after another while that costs no more than
    // the piece's size; then only those whose first name is in the piece, so
    // that small pieces cost their size, not the rest of the cover.
    const std::size_t scan_end = std::min(cover.size(), position + piece.names.size() + 16);
    for (; position < scan_end && !split; ++position)
      try_member(position);
    if (!split && position < cover.size()) {
      std::vector<std::uint32_t> members = members_of.within(piece.names, position);
      auto next = members.begin();
      for (; next != members.end() && !split; ++next)
        try_member(*next);
      position = split ? *std::prev(next) + 1 : cover.size();
    }
    bool proven_bcnf = false;
    if (!split) {
      // A piece that the dependencies touch only from within is proven in
      // BCNF (or not) without a closure per name.
      WorkBudget work{budget, 0, stop};
      proven_bcnf = bcnf_from_within(piece.names, closure, work, &shortcuts).has_value();
    }
    if (!split && !proven_bcnf) split = splitter.split_on_a_name_the_rest_reach(proven_bcnf);
    if (!split && !proven_bcnf) {
      WorkBudget work{budget, 0, stop};
      FormVerdict verdict = normal_form(piece.names, closure, work, &shortcuts);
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
