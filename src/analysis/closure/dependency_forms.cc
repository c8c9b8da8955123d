/*
 * Rewrites dependency lists into smaller equivalent ones and finds the strongly connected
 * components of a graph given as edge lists. Trivial parts are stripped first; grouping by left
 * side then relies on that sorted, duplicate-free form, both to recognise equal left sides and to
 * copy a lone right side unchanged. The component search stands apart and works on any node
 * numbers below its bound.
 */
#include "analysis/closure/dependency_forms.h"

#include <algorithm>
#include <iterator>
#include <span>

#include "model/id_lists.h"
#include "model/key_numbers.h"

namespace fdpreserve::core {

std::uint64_t hash_ids(std::uint64_t hash, std::span<const AttributeId> ids) {
  // The length goes in first, so that lists of different lengths start from different values.
  hash ^= ids.size() * 0x9e3779b97f4a7c15ULL;
  for (AttributeId id : ids)
    hash = (hash ^ id) * 0xff51afd7ed558ccdULL + 0x9e3779b97f4a7c15ULL;
  // Folds the high bits into the low ones, which the multiplications alone mix least.
  return hash ^ (hash >> 31);
}

DependencyLists nontrivial(const IdLists& lhs, const IdLists& rhs,
                           std::vector<std::uint32_t>* kept) {
  DependencyLists result;
  result.lhs.ids.reserve(lhs.ids.size());
  result.rhs.ids.reserve(rhs.ids.size());
  std::vector<AttributeId> x;
  std::vector<AttributeId> y;
  for (std::size_t d = 0; d < lhs.size(); ++d) {
    y.assign(rhs[d].begin(), rhs[d].end());
    keep_distinct_sorted(y);
    x.assign(lhs[d].begin(), lhs[d].end());
    keep_distinct_sorted(x);
    auto rest_end = std::set_difference(y.begin(), y.end(), x.begin(), x.end(), y.begin());
    if (rest_end == y.begin()) continue;
    if (kept) kept->push_back(static_cast<std::uint32_t>(d));
    result.lhs.add_list(x);
    result.rhs.add_list(std::span<const AttributeId>(y.data(), rest_end - y.begin()));
  }
  return result;
}

DependencyLists group_by_lhs(const DependencyLists& dependencies,
                             std::span<const std::uint32_t> which) {
  // Gather the right sides of each left side, then merge them.
  KeyNumbers numbers;
  std::vector<std::uint32_t> first_of_group;
  std::vector<std::uint32_t> group_of(which.size());
  for (std::size_t i = 0; i < which.size(); ++i) {
    std::span<const AttributeId> x = dependencies.lhs[which[i]];
    // Equal hashes do not prove equal left sides, so the ids are compared with those of the
    // dependency that opened the group. This needs both sides sorted the same way.
    std::uint32_t k = numbers.find_or_add(hash_ids(0, x), [&](std::uint32_t k) {
      std::span<const AttributeId> first = dependencies.lhs[first_of_group[k]];
      return std::equal(first.begin(), first.end(), x.begin(), x.end());
    });
    // A number equal to the count so far means a new group. Its opener must be recorded before the
    // next lookup, whose comparison may read it.
    if (k == first_of_group.size()) first_of_group.push_back(which[i]);
    group_of[i] = k;
  }
  // The positions in `which`, ordered by group.
  std::vector<std::size_t> group_end(first_of_group.size() + 1, 0);
  // A counting sort: sizes are counted one slot to the right, so that after the running sum group
  // k occupies group_end[k] up to group_end[k + 1]. With group_of {0, 1, 0} the counts {0, 2, 1}
  // become {0, 2, 3}, and by_group ends as {0, 2, 1}.
  for (std::uint32_t k : group_of)
    ++group_end[k + 1];
  for (std::size_t k = 1; k < group_end.size(); ++k)
    group_end[k] += group_end[k - 1];
  std::vector<std::uint32_t> by_group(which.size());
  // The next free slot of each group, in a copy because group_end is still needed as the group
  // bounds below.
  std::vector<std::size_t> fill(group_end.begin(), group_end.end() - 1);
  for (std::uint32_t i = 0; i < which.size(); ++i)
    by_group[fill[group_of[i]]++] = i;

  DependencyLists groups;
  groups.lhs.ends.reserve(first_of_group.size());
  groups.rhs.ends.reserve(first_of_group.size());
  std::vector<AttributeId> merged;
  for (std::size_t k = 0; k < first_of_group.size(); ++k) {
    groups.lhs.add_list(dependencies.lhs[first_of_group[k]]);
    if (group_end[k + 1] - group_end[k] == 1) {
      // One right side alone is sorted with each id once already.
      groups.rhs.add_list(dependencies.rhs[first_of_group[k]]);
      continue;
    }
    merged.clear();
    for (std::size_t j = group_end[k]; j < group_end[k + 1]; ++j) {
      // by_group holds positions in `which`, not dependency numbers, hence the double lookup.
      std::span<const AttributeId> y = dependencies.rhs[which[by_group[j]]];
      merged.insert(merged.end(), y.begin(), y.end());
    }
    keep_distinct_sorted(merged);
    groups.rhs.add_list(merged);
  }
  return groups;
}

std::vector<std::uint32_t> strongly_connected_components(const std::vector<AttributeId>& from,
                                                         const IdLists& to,
                                                         std::size_t node_count) {
  // Adjacency lists: for every node, the edge lists that start there.
  IdLists starts;
  for (AttributeId node : from) {
    starts.ids.push_back(node);
    starts.end_list();
  }
  // A node may start several edge lists: with from {0, 1, 0}, node 0 leaves through lists 0 and 2.
  IdLists leaving = lists_holding(starts, node_count);

  // Tarjan's algorithm without recursion: each frame is a node and how far
  // its edges have been walked.
  constexpr std::uint32_t kUnseen = 0xffffffffU;
  std::vector<std::uint32_t> component(node_count, kUnseen);
  // Order is the time a node was first seen; low is the earliest order found reachable from it
  // among nodes still on the stack. A seen node without a component is still on the stack.
  std::vector<std::uint32_t> order(node_count, kUnseen);
  std::vector<std::uint32_t> low(node_count, 0);
  std::vector<AttributeId> stack;
  struct Frame {
    AttributeId node;
    std::size_t list;  // position in leaving[node]
    std::size_t edge;  // position in to[that list]
  };
  std::vector<Frame> frames;
  std::uint32_t next_order = 0;
  std::uint32_t next_component = 0;
  for (AttributeId root = 0; root < node_count; ++root) {
    if (order[root] != kUnseen) continue;
    frames.push_back({root, 0, 0});
    order[root] = low[root] = next_order++;
    stack.push_back(root);
    while (!frames.empty()) {
      Frame& frame = frames.back();
      std::span<const AttributeId> lists = leaving[frame.node];
      if (frame.list < lists.size()) {
        std::span<const AttributeId> targets = to[lists[frame.list]];
        if (frame.edge == targets.size()) {
          ++frame.list;
          frame.edge = 0;
          continue;
        }
        AttributeId next = targets[frame.edge++];
        if (order[next] == kUnseen) {
          order[next] = low[next] = next_order++;
          stack.push_back(next);
          // The push may move the frames, so `frame` must not be used after it in this pass.
          frames.push_back({next, 0, 0});
        } else if (component[next] == kUnseen) {
          // Edges into a finished component are ignored: that component cannot lead back here, and
          // its order would wrongly lower this node's.
          low[frame.node] = std::min(low[frame.node], order[next]);
        }
        continue;
      }
      // Copied out because the pop ends the life of the frame that `frame` refers to.
      AttributeId node = frame.node;
      frames.pop_back();
      if (!frames.empty()) {
        low[frames.back().node] = std::min(low[frames.back().node], low[node]);
      }
      // Nothing earlier is reachable, so this node and all above it on the stack form one
      // component. Components it leads to are already numbered: for the single edge 0 -> 1, node 1
      // gets 0 and node 0 gets 1. reach_ranks depends on this order.
      if (low[node] == order[node]) {
        AttributeId member;
        do {
          member = stack.back();
          stack.pop_back();
          component[member] = next_component;
        } while (member != node);
        ++next_component;
      }
    }
  }
  return component;
}

}  // namespace fdpreserve::core
