/*
 * Tests sorting and inverting id lists on one small input.
 */
#include "model/id_lists.h"

#include <gtest/gtest.h>

#include <vector>

namespace fdpreserve::core {

namespace {

TEST(IdLists, DistinctSortedAndListsHolding) {
  IdLists given = to_id_lists({{3, 1, 3}, {}, {2, 1}});
  EXPECT_EQ(distinct_sorted(given), to_id_lists({{1, 3}, {}, {1, 2}}));
  // Id 3 stands twice in list 0, hence {0, 0}.
  EXPECT_EQ(lists_holding(given, 5), to_id_lists({{}, {0, 2}, {2}, {0, 0}, {}}));
}

}  // namespace

}  // namespace fdpreserve::core
