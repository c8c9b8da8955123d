/*
 * Works on lists of ids packed end to end in one array, with the position just past each list kept
 * in ends: removes duplicates, inverts the lists and packs nested vectors.
 */
#include "model/id_lists.h"

#include <algorithm>

namespace fdpreserve::core {

// Ids before `from` stay untouched, so the last list can be cleaned in place.
void keep_distinct_sorted(std::vector<AttributeId>& ids, std::size_t from) {
  auto first = ids.begin() + static_cast<std::ptrdiff_t>(from);
  std::sort(first, ids.end());
  ids.erase(std::unique(first, ids.end()), ids.end());
}

IdLists distinct_sorted(const IdLists& lists) {
  IdLists result;
  result.ids.reserve(lists.ids.size());
  result.ends.reserve(lists.size());
  for (std::size_t i = 0; i < lists.size(); ++i) {
    std::size_t begin = result.ids.size();
    result.ids.insert(result.ids.end(), lists[i].begin(), lists[i].end());
    keep_distinct_sorted(result.ids, begin);
    result.end_list();
  }
  return result;
}

// A counting sort; every id must be below id_count. Lists {0,1} and {1} give counts 1 and 2, ends
// 1 and 3, and ids 0, 0, 1.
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
  // A copy, because filling moves each position down to its list's start.
  std::vector<std::size_t> fill = result.ends;
  for (std::size_t i = lists.size(); i-- > 0;) {
    std::span<const AttributeId> list = lists[i];
    for (auto id = list.rbegin(); id != list.rend(); ++id) {
      result.ids[--fill[*id]] = static_cast<AttributeId>(i);
    }
  }
  return result;
}

IdLists to_id_lists(const std::vector<std::vector<AttributeId>>& lists) {
  IdLists result;
  for (const std::vector<AttributeId>& list : lists)
    result.add_list(list);
  return result;
}

}  // namespace fdpreserve::core
