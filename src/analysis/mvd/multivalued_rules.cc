/*
 * Refines the names outside a closure into blocks and reports the names that turn out to follow
 * from them. begin resets the state, and each call of more advances it: it counts arrived left
 * sides until a partition exists, and after that takes arrived names out of their blocks.
 * Refinement runs off a stack of items, where refine marks and splits blocks, and splits and
 * departures push new items. Functional dependencies are numbered first and multivalued ones after
 * them; the occurrence lists, counts and items share that numbering, while seen_ and ready_ use
 * the multivalued number alone.
 */
#include "analysis/mvd/multivalued_rules.h"

#include <algorithm>

namespace fdpreserve::core {

MultivaluedRules::MultivaluedRules(const DependencyIndex& fds, const IdLists& lhs,
                                   const IdLists& rhs, std::size_t attribute_count)
    : fds_(fds),
      fd_count_(static_cast<std::uint32_t>(fds.size())),
      n_(attribute_count),
      mvd_lhs_(distinct_sorted(lhs)),
      in_closure_(attribute_count),
      touched_(fds.size() + lhs.size()),
      seen_(lhs.size(), 0),
      seen_at_(lhs.size(), 0),
      op_stamp_(fds.size() + lhs.size(), 0) {
  IdLists all_lhs;
  for (std::uint32_t d = 0; d < fd_count_; ++d) {
    all_lhs.add_list(fds.lhs(d));
    rhs_.add_list(fds.rhs(d));
  }
  const IdLists mvd_rhs = distinct_sorted(rhs);
  for (std::size_t m = 0; m < mvd_lhs_.size(); ++m) {
    all_lhs.add_list(mvd_lhs_[m]);
    rhs_.add_list(mvd_rhs[m]);
    if (mvd_lhs_[m].empty()) always_ready_.push_back(static_cast<std::uint32_t>(m));
  }
  rhs_ = distinct_sorted(rhs_);
  lhs_occ_ = lists_holding(all_lhs, n_);
  rhs_occ_ = lists_holding(rhs_, n_);
  brought_in_.assign(n_, 0);
  // A functional dependency {1, 2} -> {2, 3} flags only 3, since 2 is on its own left side. The
  // binary search needs that side sorted.
  for (std::uint32_t d = 0; d < fd_count_; ++d) {
    std::span<const AttributeId> side = fds.lhs(d);
    for (AttributeId a : rhs_[d]) {
      if (!std::binary_search(side.begin(), side.end(), a)) brought_in_[a] = 1;
    }
  }
  block_.assign(n_, kNone);
  position_.assign(n_, 0);
}

void MultivaluedRules::begin() {
  in_closure_.clear_all();
  active_ = false;
  if (++seen_stamp_ == 0) {
    std::fill(seen_at_.begin(), seen_at_.end(), 0);
    seen_stamp_ = 1;
  }
  // An empty left side never sees a name arrive, so its dependency has to be ready from the start.
  ready_ = always_ready_;
  items_.clear();
  pool_.clear();
  found_.clear();
}

void MultivaluedRules::more(std::span<const AttributeId> arrived, std::vector<AttributeId>& found) {
  for (AttributeId a : arrived) {
    // Names that enter_closure added are already set here and have left their blocks, so they must
    // not be handled twice.
    if (in_closure_.has(a)) continue;
    in_closure_.set(a);
    ++work_;
    if (active_) {
      leave_block(a);
      continue;
    }
    // Until a partition begins, only whether a left side has arrived whole.
    std::span<const std::uint32_t> holding = lhs_occ_[a];
    // The list is ascending, so the search skips the functional dependencies: with fd_count_ 3, a
    // list 1, 2, 4, 6 leaves 4 and 6, which are m = 1 and m = 3.
    for (auto it = std::lower_bound(holding.begin(), holding.end(), fd_count_); it != holding.end();
         ++it) {
      const std::uint32_t m = *it - fd_count_;
      ++work_;
      if (seen_at_[m] != seen_stamp_) {
        seen_at_[m] = seen_stamp_;
        seen_[m] = 0;
      }
      if (++seen_[m] == mvd_lhs_[m].size()) ready_.push_back(m);
    }
  }
  if (!active_) {
    if (ready_.empty()) return;
    activate();
  }
  // Names found go back to the engine at once, so that a closure that
  // stops on the names it wants need not refine the whole partition first;
  // the items left wait for the next call.
  std::vector<AttributeId> part;
  while (!items_.empty() && found_.empty()) {
    const Item item = items_.back();
    items_.pop_back();
    // Copied out because refine may push to pool_, which can move its storage and overwrite the
    // range.
    part.assign(pool_.begin() + static_cast<std::ptrdiff_t>(item.begin),
                pool_.begin() + static_cast<std::ptrdiff_t>(item.end));
    // Items and their ranges are pushed together, so the last item owns the tail of pool_ and
    // cutting at its begin frees just that range.
    pool_.resize(item.begin);
    refine(Item{item.dependency, 0, part.size()}, part);
  }
  found.insert(found.end(), found_.begin(), found_.end());
  found_.clear();
}

void MultivaluedRules::activate() {
  active_ = true;
  touched_.clear_all();
  counts_.clear();
  elements_.clear();
  for (AttributeId a = 0; a < n_; ++a) {
    if (in_closure_.has(a)) {
      block_[a] = kNone;
      continue;
    }
    position_[a] = static_cast<std::uint32_t>(elements_.size());
    elements_.push_back(a);
    block_[a] = 0;
  }
  work_ += n_;
  begin_.assign(1, 0);
  end_.assign(1, static_cast<std::uint32_t>(elements_.size()));
  marked_.assign(1, 0);
  if (elements_.size() == 1) singleton(elements_.front());
  // Other multivalued dependencies still have a left-side name in the single block, so they cannot
  // split it yet.
  for (std::uint32_t m : ready_) {
    const std::uint32_t i = fd_count_ + m;
    const std::size_t start = pool_.size();
    pool_.insert(pool_.end(), rhs(i).begin(), rhs(i).end());
    items_.push_back({i, start, pool_.size()});
  }
  ready_.clear();
}

std::uint32_t MultivaluedRules::scan(std::uint32_t i, std::uint32_t block) const {
  std::uint32_t found = 0;
  for (AttributeId v : lhs(i))
    found += block_[v] == block ? 1 : 0;
  return found;
}

// Has to run before a name of the left side changes block, because the first call counts from
// block_ as it stands and left_empty then adjusts those counts.
void MultivaluedRules::touch(std::uint32_t i) {
  if (scanned(i) || touched_.has(i)) return;
  touched_.set(i);
  for (AttributeId v : lhs(i)) {
    if (block_[v] != kNone) ++counts_.at(i, block_[v]);
  }
  work_ += lhs(i).size() + 1;
}

bool MultivaluedRules::left_empty(std::uint32_t i, std::uint32_t block, std::uint32_t to) {
  if (scanned(i)) return scan(i, block) == 0;
  // Adding to the new block comes first: at() may grow the table, which would invalidate a
  // reference taken earlier to the old block's count.
  if (to != kNone) ++counts_.at(i, to);
  std::uint32_t& c = counts_.at(i, block);
  return --c == 0;
}

std::uint32_t MultivaluedRules::count(std::uint32_t i, std::uint32_t block) {
  if (scanned(i)) return scan(i, block);
  touch(i);
  return counts_.get(i, block);
}

void MultivaluedRules::freed(std::uint32_t i, std::uint32_t block) {
  const std::size_t start = pool_.size();
  for (AttributeId w : rhs(i)) {
    if (block_[w] == block) pool_.push_back(w);
  }
  work_ += rhs(i).size();
  if (pool_.size() > start) {
    items_.push_back({i, start, pool_.size()});
  } else {
    pool_.resize(start);
  }
}

void MultivaluedRules::singleton(AttributeId a) {
  if (brought_in_[a] && !in_closure_.has(a)) absorb(a);
}

void MultivaluedRules::enter_closure(AttributeId a) {
  // In the closure from now on; the engine learns of it through `found`.
  in_closure_.set(a);
  found_.push_back(a);
  ++work_;
}

void MultivaluedRules::absorb(AttributeId a) {
  enter_closure(a);
  leave_block(a);
}

// Swaps `a` to just behind the names already marked, so the marked ones fill the front of the
// range. With begin 4 and two marked, `a` goes to place 6 and the count becomes 3. A name marked
// twice in one round would be counted twice.
void MultivaluedRules::mark(AttributeId a, std::uint32_t block) {
  const std::uint32_t target = begin_[block] + marked_[block]++;
  const std::uint32_t from = position_[a];
  const AttributeId other = elements_[target];
  elements_[from] = other;
  position_[other] = from;
  elements_[target] = a;
  position_[a] = target;
}

void MultivaluedRules::leave_block(AttributeId a) {
  // A block left with one name that follows: that name goes into the
  // closure and out of the block as well, in this loop.
  for (std::uint32_t block = block_[a]; block != kNone; block = block_[a]) {
    for (std::uint32_t i : lhs_occ_[a])
      touch(i);
    // To the end of the range, which then ends before it.
    const std::uint32_t last = end_[block] - 1;
    const std::uint32_t from = position_[a];
    const AttributeId other = elements_[last];
    elements_[from] = other;
    position_[other] = from;
    elements_[last] = a;
    position_[a] = last;
    --end_[block];
    block_[a] = kNone;
    ++op_;
    for (std::uint32_t i : lhs_occ_[a]) {
      ++work_;
      // A block that has just become empty has nothing left to refine, so nothing is queued for
      // it.
      if (left_empty(i, block, kNone) && size(block) > 0 && op_stamp_[i] != op_) {
        op_stamp_[i] = op_;
        freed(i, block);
      }
    }
    // From a block {p, q}, when p leaves, q is alone; if a functional dependency brings it in, the
    // next pass takes q out too and the block ends empty.
    if (size(block) != 1) return;
    a = elements_[begin_[block]];
    if (!brought_in_[a] || in_closure_.has(a)) return;
    enter_closure(a);
  }
}

void MultivaluedRules::split(std::uint32_t block, std::uint32_t marked) {
  const std::uint32_t whole = size(block);
  if (marked == 0 || marked >= whole) return;
  const auto part = static_cast<std::uint32_t>(begin_.size());
  const std::uint32_t b = begin_[block];
  std::uint32_t pb = 0;
  std::uint32_t pe = 0;
  // The smaller side gets the new number. Of 10 names with 3 marked, the new block takes the first
  // 3 places; with 7 marked, it takes the last 3 and the old block keeps the marked ones.
  if (2 * marked <= whole) {
    pb = b;
    pe = b + marked;
    begin_[block] = pe;
  } else {
    pb = b + marked;
    pe = end_[block];
    end_[block] = pb;
  }
  begin_.push_back(pb);
  end_.push_back(pe);
  marked_.push_back(0);
  // Counts from before the move, for dependencies not counted yet.
  for (std::uint32_t p = pb; p < pe; ++p) {
    for (std::uint32_t i : lhs_occ_[elements_[p]])
      touch(i);
  }
  for (std::uint32_t p = pb; p < pe; ++p)
    block_[elements_[p]] = part;
  // When several names of a short left side move together, left_empty rescans and answers true for
  // each of them, as block_ is already updated. The stamp lets only the first queue the right
  // side.
  ++op_;
  for (std::uint32_t p = pb; p < pe; ++p) {
    for (std::uint32_t i : lhs_occ_[elements_[p]]) {
      ++work_;
      if (left_empty(i, block, part) && op_stamp_[i] != op_) {
        op_stamp_[i] = op_;
        freed(i, block);
      }
    }
  }
  // Dependencies whose left side met the block before but misses the new
  // part: found through their right sides' names in the part.
  pairs_.clear();
  for (std::uint32_t p = pb; p < pe; ++p) {
    const AttributeId a = elements_[p];
    for (std::uint32_t i : rhs_occ_[a]) {
      ++work_;
      // A left side in neither half missed the whole block before the split too, so the split
      // frees nothing new for it.
      if (count(i, part) != 0 || count(i, block) == 0) continue;
      // Each right-side name of a functional dependency counts by itself, so it gets its own item.
      // Names of a multivalued one must be refined together, or the names of one part would be
      // separated from each other.
      if (i < fd_count_) {
        items_.push_back({i, pool_.size(), pool_.size() + 1});
        pool_.push_back(a);
      } else {
        pairs_.emplace_back(i, a);
      }
    }
  }
  // Sorting brings each dependency's names together: (7, 2), (5, 1), (7, 4) become one item for 5
  // with {1} and one for 7 with {2, 4}.
  std::sort(pairs_.begin(), pairs_.end());
  for (std::size_t k = 0; k < pairs_.size();) {
    const std::size_t start = pool_.size();
    const std::uint32_t i = pairs_[k].first;
    for (; k < pairs_.size() && pairs_[k].first == i; ++k)
      pool_.push_back(pairs_[k].second);
    items_.push_back({i, start, pool_.size()});
  }
  // Left until last, since absorbing a name changes the blocks and counts that the loops above
  // read.
  if (size(part) == 1) singleton(elements_[pb]);
  if (size(block) == 1) singleton(elements_[begin_[block]]);
}

void MultivaluedRules::refine(const Item& item, std::span<const AttributeId> part) {
  const std::uint32_t i = item.dependency;
  work_ += part.size();
  if (i < fd_count_) {
    // U -> A as U ->> A: A leaves every block that U does not meet.
    for (AttributeId a : part) {
      const std::uint32_t block = block_[a];
      // {A} becomes a block, and A, on the right side of an FD, follows.
      if (block != kNone && count(i, block) == 0) absorb(a);
    }
    return;
  }
  blocks_marked_.clear();
  for (AttributeId a : part) {
    const std::uint32_t block = block_[a];
    // A name may have entered the closure or changed block since its item was queued, so its block
    // is looked up now.
    if (block == kNone || count(i, block) != 0) continue;
    if (marked_[block] == 0) blocks_marked_.push_back(block);
    mark(a, block);
  }
  // All marking is finished before the first split. A split, and any name it absorbs, changes only
  // that block and its new part, so the marks in the other blocks stay valid.
  for (std::uint32_t block : blocks_marked_) {
    const std::uint32_t marked = marked_[block];
    marked_[block] = 0;
    split(block, marked);
  }
}

}  // namespace fdpreserve::core
