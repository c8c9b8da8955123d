#include "analysis/preservation/cover.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <span>

#include "analysis/closure/marks.h"
#include "analysis/closure/single_closures.h"

namespace fdpreserve::core {

namespace {

// The positions of `dependencies`, those with fewer left-side attributes
// first, in order otherwise.
std::vector<std::uint32_t> by_lhs_size(const DependencyLists& dependencies) {
  std::vector<std::uint32_t> order(dependencies.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    return dependencies.lhs[a].size() < dependencies.lhs[b].size();
  });
  return order;
}

// Adds lhs -> rhs to an index unless the index implies it already.
class ImpliedOrAdded {
 public:
  ImpliedOrAdded(DependencyIndex& index, std::size_t attribute_count)
      : index_(index), closure_(index, attribute_count), wanted_(attribute_count) {}

  // True when it was added. With `trim`, only the part of `rhs` that the
  // index does not imply yet is added. The check charges `work` and ends
  // where it is once `work` reaches `limit`; the part of `rhs` it has not
  // reached by then is added.
  bool add(std::span<const AttributeId> lhs, std::span<const AttributeId> rhs, bool trim = false,
           std::uint64_t* work = nullptr, std::uint64_t limit = 0) {
    wanted_.clear_all();
    for (AttributeId a : rhs)
      wanted_.set(a);
    std::size_t missing = rhs.size();
    std::uint64_t used = 1 + lhs.size();
    for (AttributeId a : lhs)
      used += index_.triggered_by(a).size();
    closure_.run(
        lhs, [&](std::uint32_t) { ++used; },
        [&](AttributeId a) {
          if (wanted_.has(a)) --missing;
          used += 1 + index_.triggered_by(a).size();
          return missing > 0 && (work == nullptr || *work + used < limit);
        });
    if (work != nullptr) *work += used;
    if (missing == 0) return false;
    if (!trim) {
      index_.add(lhs, rhs);
      return true;
    }
    // What the closure lacks, at its end or where it was cut short, is what
    // is new or not known to be implied.
    trimmed_.clear();
    for (AttributeId a : rhs) {
      if (!closure_.holds(a)) trimmed_.push_back(a);
    }
    index_.add(lhs, trimmed_);
    return true;
  }

 private:
  DependencyIndex& index_;
  ClosureComputer closure_;
  Marks wanted_;
  std::vector<AttributeId> trimmed_;
};

}  // namespace

DependencyIndex implying_subset(const DependencyLists& dependencies, std::size_t attribute_count,
                                StopFlag stop, std::uint64_t work_per_id) {
  DependencyIndex index(attribute_count);
  ImpliedOrAdded joiner(index, attribute_count);
  const std::uint64_t ids = 1 + dependencies.lhs.ids.size() + dependencies.rhs.ids.size() +
                            dependencies.size() + attribute_count;
  const std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
  const std::uint64_t limit = work_per_id > most / ids ? most : work_per_id * ids;
  std::uint64_t work = 0;
  for (std::uint32_t d : by_lhs_size(dependencies)) {
    poll_stop(stop);
    if (work < limit) {
      joiner.add(dependencies.lhs[d], dependencies.rhs[d], /*trim=*/true, &work, limit);
    } else {
      index.add(dependencies.lhs[d], dependencies.rhs[d]);
    }
  }
  return index;
}

DependencyIndex implying_subset(const InternedInput& input, StopFlag stop,
                                std::uint64_t work_per_id) {
  DependencyLists grouped;
  {
    const DependencyLists all = nontrivial(input.lhs, input.rhs);
    std::vector<std::uint32_t> every(all.size());
    std::iota(every.begin(), every.end(), 0);
    grouped = group_by_lhs(all, every);
  }
  return implying_subset(grouped, input.attribute_count(), stop, work_per_id);
}

Cover build_cover(const DependencyLists& local, const DependencyLists& open,
                  const ReachSearch& search, std::size_t attribute_count) {
  Cover cover{DependencyIndex(attribute_count), {}};
  ImpliedOrAdded joiner(cover.index, attribute_count);
  for (std::uint32_t d : by_lhs_size(local))
    joiner.add(local.lhs[d], local.rhs[d]);
  SingleClosures singles(cover.index, attribute_count);
  for (std::uint32_t g : by_lhs_size(open)) {
    std::span<const AttributeId> lhs = open.lhs[g];
    std::span<const AttributeId> rhs = open.rhs[g];
    if (search.covered_by_classes(lhs, rhs)) continue;
    if (lhs.size() > 1 && singles.cover(lhs, rhs)) continue;
    if (joiner.add(lhs, rhs)) cover.open_members.push_back(g);
  }
  return cover;
}

}  // namespace fdpreserve::core
