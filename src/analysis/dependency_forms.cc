#include "analysis/dependency_forms.h"

#include <algorithm>
#include <iterator>
#include <span>

#include "analysis/closure_engine.h"

namespace {

std::uint64_t hash_ids(std::span<const AttributeId> lhs, std::span<const AttributeId> rhs) {
  std::uint64_t hash = 0x9e3779b97f4a7c15ULL ^ lhs.size();
  auto mix = [&](std::uint64_t value) {
    hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
  };
  for (AttributeId id : lhs)
    mix(id);
  mix(0xffffffffULL);
  for (AttributeId id : rhs)
    mix(id);
  return hash * 0xff51afd7ed558ccdULL;
}

}  // namespace

DependencyLists distinct_nontrivial(const IdLists& lhs, const IdLists& rhs) {
  IdLists sorted_lhs = distinct_sorted(lhs);
  IdLists sorted_rhs = distinct_sorted(rhs);
  DependencyLists kept;
  // Open addressing over the kept dependencies, keyed by their content.
  std::vector<std::uint32_t> slots(64, 0);
  std::vector<std::uint64_t> hashes;
  std::vector<AttributeId> rest;
  for (std::size_t d = 0; d < lhs.size(); ++d) {
    std::span<const AttributeId> x = sorted_lhs[d];
    std::span<const AttributeId> y = sorted_rhs[d];
    rest.clear();
    std::set_difference(y.begin(), y.end(), x.begin(), x.end(), std::back_inserter(rest));
    if (rest.empty()) continue;
    if ((kept.size() + 1) * 2 > slots.size()) {
      slots.assign(slots.size() * 2, 0);
      for (std::uint32_t k = 0; k < kept.size(); ++k) {
        std::size_t slot = hashes[k] & (slots.size() - 1);
        while (slots[slot] != 0)
          slot = (slot + 1) & (slots.size() - 1);
        slots[slot] = k + 1;
      }
    }
    std::uint64_t hash = hash_ids(x, rest);
    std::size_t slot = hash & (slots.size() - 1);
    bool seen = false;
    for (; slots[slot] != 0; slot = (slot + 1) & (slots.size() - 1)) {
      std::uint32_t k = slots[slot] - 1;
      if (hashes[k] == hash && std::ranges::equal(kept.lhs[k], x) &&
          std::ranges::equal(kept.rhs[k], rest)) {
        seen = true;
        break;
      }
    }
    if (seen) continue;
    slots[slot] = static_cast<std::uint32_t>(kept.size()) + 1;
    hashes.push_back(hash);
    kept.lhs.ids.insert(kept.lhs.ids.end(), x.begin(), x.end());
    kept.lhs.end_list();
    kept.rhs.ids.insert(kept.rhs.ids.end(), rest.begin(), rest.end());
    kept.rhs.end_list();
  }
  return kept;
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
  IdLists leaving = lists_holding(starts, node_count);

  // Tarjan's algorithm without recursion: each frame is a node and how far
  // its edges have been walked.
  constexpr std::uint32_t kUnseen = 0xffffffffU;
  std::vector<std::uint32_t> component(node_count, kUnseen);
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
          frames.push_back({next, 0, 0});
        } else if (component[next] == kUnseen) {
          low[frame.node] = std::min(low[frame.node], order[next]);
        }
        continue;
      }
      AttributeId node = frame.node;
      frames.pop_back();
      if (!frames.empty()) {
        low[frames.back().node] = std::min(low[frames.back().node], low[node]);
      }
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
