#include "analysis/closure_engine.h"

#include <algorithm>

IdLists distinct_sorted(const IdLists& lists) {
  IdLists result;
  result.ids.reserve(lists.ids.size());
  result.ends.reserve(lists.size());
  for (std::size_t i = 0; i < lists.size(); ++i) {
    std::size_t begin = result.ids.size();
    result.ids.insert(result.ids.end(), lists[i].begin(), lists[i].end());
    auto first = result.ids.begin() + static_cast<std::ptrdiff_t>(begin);
    std::sort(first, result.ids.end());
    result.ids.erase(std::unique(first, result.ids.end()), result.ids.end());
    result.end_list();
  }
  return result;
}

IdLists lists_holding(const IdLists& lists, std::size_t id_count) {
  IdLists result;
  result.ends.assign(id_count, 0);
  for (AttributeId id : lists.ids)
    ++result.ends[id];
  std::size_t total = 0;
  for (std::size_t& end : result.ends) {
    total += end;
    end = total;
  }
  // Fill back to front so that each list comes out in ascending order.
  result.ids.resize(total);
  std::vector<std::size_t> fill = result.ends;
  for (std::size_t i = lists.size(); i-- > 0;) {
    std::span<const AttributeId> list = lists[i];
    for (auto id = list.rbegin(); id != list.rend(); ++id) {
      result.ids[--fill[*id]] = static_cast<AttributeId>(i);
    }
  }
  return result;
}

DependencyIndex build_dependency_index(const IdLists& lhs, const IdLists& rhs,
                                       std::size_t attribute_count) {
  DependencyIndex index;
  index.lhs = distinct_sorted(lhs);
  index.rhs = rhs;
  index.waiting = lists_holding(index.lhs, attribute_count);
  for (std::size_t d = 0; d < index.lhs.size(); ++d) {
    if (index.lhs[d].empty()) index.always_ready.push_back(static_cast<std::uint32_t>(d));
  }
  return index;
}

ClosureComputer::ClosureComputer(const DependencyIndex& index, std::size_t attribute_count)
    : index_(index),
      reached_(attribute_count, 0),
      counter_stamp_(index.lhs.size(), 0),
      pending_(index.lhs.size(), 0) {}

void ClosureComputer::begin() {
  if (++stamp_ == 0) {
    std::fill(reached_.begin(), reached_.end(), 0);
    std::fill(counter_stamp_.begin(), counter_stamp_.end(), 0);
    stamp_ = 1;
  }
}

void ClosureComputer::count_down_for(AttributeId arrived) {
  for (AttributeId d : index_.waiting[arrived]) {
    if (counter_stamp_[d] != stamp_) {
      counter_stamp_[d] = stamp_;
      pending_[d] = static_cast<std::uint32_t>(index_.lhs[d].size());
    }
    if (--pending_[d] == 0) ready_.push_back(d);
  }
}
