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

DependencyIndex::DependencyIndex(const IdLists& lhs, const IdLists& rhs,
                                 std::size_t attribute_count)
    : lhs_(distinct_sorted(lhs)), rhs_(rhs), waiting_(attribute_count) {
  std::vector<std::size_t> count(attribute_count, 0);
  for (AttributeId a : lhs_.ids)
    ++count[a];
  for (std::size_t a = 0; a < attribute_count; ++a)
    waiting_[a].reserve(count[a]);
  for (std::uint32_t d = 0; d < lhs_.size(); ++d) {
    for (AttributeId a : lhs_[d])
      waiting_[a].push_back(d);
    if (lhs_[d].empty()) always_ready_.push_back(d);
  }
}

void DependencyIndex::add(std::span<const AttributeId> lhs, std::span<const AttributeId> rhs) {
  auto d = static_cast<std::uint32_t>(size());
  std::size_t begin = lhs_.ids.size();
  lhs_.ids.insert(lhs_.ids.end(), lhs.begin(), lhs.end());
  auto first = lhs_.ids.begin() + static_cast<std::ptrdiff_t>(begin);
  std::sort(first, lhs_.ids.end());
  lhs_.ids.erase(std::unique(first, lhs_.ids.end()), lhs_.ids.end());
  lhs_.end_list();
  rhs_.ids.insert(rhs_.ids.end(), rhs.begin(), rhs.end());
  rhs_.end_list();
  for (AttributeId a : lhs_[d])
    waiting_[a].push_back(d);
  if (lhs_[d].empty()) always_ready_.push_back(d);
}

ClosureComputer::ClosureComputer(const DependencyIndex& index, std::size_t attribute_count)
    : index_(index), reached_(attribute_count, 0) {}

void ClosureComputer::start() {
  if (++stamp_ == 0) {
    std::fill(reached_.begin(), reached_.end(), 0);
    std::fill(counter_stamp_.begin(), counter_stamp_.end(), 0);
    stamp_ = 1;
  }
  ready_.assign(index_.always_ready().begin(), index_.always_ready().end());
  next_ready_ = 0;
}

void ClosureComputer::count_down_for(AttributeId arrived) {
  // The index may have grown since the last closure.
  if (counter_stamp_.size() < index_.size()) {
    counter_stamp_.resize(index_.size(), 0);
    pending_.resize(index_.size(), 0);
  }
  for (std::uint32_t d : index_.waiting(arrived)) {
    if (counter_stamp_[d] != stamp_) {
      counter_stamp_[d] = stamp_;
      pending_[d] = static_cast<std::uint32_t>(index_.lhs(d).size());
    }
    if (--pending_[d] == 0) ready_.push_back(d);
  }
}
