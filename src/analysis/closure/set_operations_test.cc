#include "analysis/closure/set_operations.h"

#include <gtest/gtest.h>

namespace fdpreserve::core {

namespace {

using L = AttributeList;

struct BinaryCase {
  L a;
  L b;
  L expected;
};

TEST(AttributeOrder, ComparesUnsignedBytesWithPrefixFirst) {
  L names = {"\xE1", "a", "B", "AB", "A", "", "9", "10", "A\xFF", "A\x01"};
  L sorted = attribute_union(names, {});
  EXPECT_EQ(sorted, (L{"", "10", "9", "A", "A\x01", "AB", "A\xFF", "B", "a", "\xE1"}));
}

TEST(AttributeUnion, KeepsTheLargerRepeatCountAndSorts) {
  const BinaryCase cases[] = {
      {{"B", "A"}, {}, {"A", "B"}},
      {{}, {}, {}},
      {{"D", "A"}, {"B", "A"}, {"A", "B", "D"}},
      {{"A", "A"}, {"A"}, {"A", "A"}},
      {{"A"}, {"A", "A", "A"}, {"A", "A", "A"}},
      {{"A", "A"}, {}, {"A", "A"}},
      {{"B"}, {""}, {"", "B"}},
      {{"a"}, {"A", "A "}, {"A", "A ", "a"}},
  };
  for (const BinaryCase& c : cases) {
    EXPECT_EQ(attribute_union(c.a, c.b), c.expected);
    EXPECT_EQ(attribute_union(c.b, c.a), c.expected);
  }
}

TEST(AttributeIntersection, KeepsTheSmallerRepeatCountAndSorts) {
  const BinaryCase cases[] = {
      {{"A", "A"}, {"A"}, {"A"}},
      {{"A", "A"}, {"A", "A", "A"}, {"A", "A"}},
      {{"E", "A", "B"}, {"D", "B", "A"}, {"A", "B"}},
      {{"A"}, {}, {}},
      {{"", "x"}, {"x", ""}, {"", "x"}},
      {{"a"}, {"A"}, {}},
  };
  for (const BinaryCase& c : cases) {
    EXPECT_EQ(attribute_intersection(c.a, c.b), c.expected);
    EXPECT_EQ(attribute_intersection(c.b, c.a), c.expected);
  }
}

TEST(AttributeSubset, IgnoresRepeatsAndOrder) {
  struct Case {
    L a;
    L b;
    bool expected;
  };
  const Case cases[] = {
      {{}, {}, true},
      {{}, {"A"}, true},
      {{"A"}, {}, false},
      {{"B", "A"}, {"A", "B", "D"}, true},
      {{"B", "B"}, {"A", "B"}, true},
      {{"A", "E"}, {"A", "B", "D"}, false},
      {{"Z"}, {"A", "B"}, false},
      {{"A "}, {"A"}, false},
      {{""}, {"", "A"}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(attribute_subset(c.a, c.b), c.expected) << ::testing::PrintToString(c.a);
  }
}

TEST(ListsEqual, ComparesPositionByPosition) {
  EXPECT_TRUE(lists_equal({}, {}));
  EXPECT_TRUE(lists_equal({"A", "B"}, {"A", "B"}));
  EXPECT_FALSE(lists_equal({"A", "B"}, {"B", "A"}));
  EXPECT_FALSE(lists_equal({"A"}, {"A", "A"}));
}

TEST(SetOperations, LeaveTheirArgumentsAlone) {
  const L a = {"C", "A", "B"};
  L copy = a;
  attribute_union(copy, copy);
  attribute_intersection(copy, copy);
  attribute_subset(copy, copy);
  EXPECT_EQ(copy, a);
}

}  // namespace

}  // namespace fdpreserve::core
