/*
 * Checks interning from strings to ids and back: ids in byte order of the names, lists that keep
 * order and repeats, and empty names and lists. A second test fills the hash table far beyond its
 * first size.
 */
#include "model/interned.h"

#include <gtest/gtest.h>

#include <string>

namespace fdpreserve::core {

namespace {

using L = AttributeList;
using namespace std::string_literals;

TEST(Intern, IdsFollowAttributeOrderAndListsKeepInputOrder) {
  // The byte E1 has to sort after the ASCII letters, which a comparison of signed bytes would get
  // wrong.
  const Decomposition decomposition = {{"b", "A", "b"}, {}, {"\xE1", "AB", ""}};
  const DependencySet dependencies = {{{"AB"}, {"b", "A\0"s}, 0}, {{}, {}, 0}};
  InternedInput input = intern(decomposition, dependencies);

  const L expected_names = {"", "A", "A\0"s, "AB", "b", "\xE1"};
  ASSERT_EQ(input.attribute_count(), expected_names.size());
  for (AttributeId id = 0; id < input.attribute_count(); ++id) {
    EXPECT_EQ(input.name(id), expected_names[id]);
  }
  EXPECT_EQ(input.schemas[0].size(), 3u);
  EXPECT_EQ(input.schemas[0][0], input.schemas[0][2]);
  EXPECT_TRUE(input.schemas[1].empty());

  Decomposition decomposition_back;
  DependencySet dependencies_back;
  to_model(input, decomposition_back, dependencies_back);
  EXPECT_EQ(decomposition_back, decomposition);
  EXPECT_EQ(dependencies_back, dependencies);
}

TEST(Intern, ManyNamesSurviveTheTableGrowing) {
  AttributeList names;
  for (int i = 0; i < 5000; ++i)
    names.push_back(std::to_string(i * 7919 % 5000));
  InternedInput input = intern({names, names}, {});
  ASSERT_EQ(input.attribute_count(), 5000u);
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(input.name(input.schemas[0][i]), names[i]);
    EXPECT_EQ(input.schemas[1][i], input.schemas[0][i]);
  }
}

}  // namespace

}  // namespace fdpreserve::core
