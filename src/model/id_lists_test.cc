#include "model/id_lists.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

IdLists lists(const std::vector<std::vector<AttributeId>>& content) {
  IdLists result;
  for (const auto& list : content) {
    result.ids.insert(result.ids.end(), list.begin(), list.end());
    result.end_list();
  }
  return result;
}

TEST(IdLists, DistinctSortedAndListsHolding) {
  IdLists given = lists({{3, 1, 3}, {}, {2, 1}});
  EXPECT_EQ(distinct_sorted(given), lists({{1, 3}, {}, {1, 2}}));
  EXPECT_EQ(lists_holding(given, 5), lists({{}, {0, 2}, {2}, {0, 0}, {}}));
}

}  // namespace
