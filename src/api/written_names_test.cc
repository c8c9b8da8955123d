// The names a decomposition built from names takes are those that its
// proposal's text writes so that they read back as they are: each refused
// name, set in a text as the writer would set it, reads back otherwise, and
// every decomposition the library takes reads back the same from that text.
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "fdpreserve/fdpreserve.h"

namespace fp = fdpreserve;

namespace {

enum class Place { schema, lhs, rhs };

// The decomposition with `name` at `place`, beside a sub-schema {Z} and,
// on the other side of the dependency, Z.
std::pair<std::vector<fp::Names>, std::vector<fp::Dependency>> holding(const std::string& name,
                                                                       Place place) {
  std::vector<fp::Names> schemas = {{"Z"}};
  if (place == Place::schema) schemas.push_back({name});
  std::vector<fp::Dependency> dependencies;
  if (place == Place::lhs) dependencies.push_back({{name}, {"Z"}, {}});
  if (place == Place::rhs) dependencies.push_back({{"Z"}, {name}, {}});
  return {schemas, dependencies};
}

// The text the writer makes of it: names joined by ",", "lhs->rhs".
std::string written(const std::string& name, Place place) {
  switch (place) {
    case Place::schema:
      return "Z\n" + name + "\n\n";
    case Place::lhs:
      return "Z\n\n" + name + "->Z\n";
    case Place::rhs:
      return "Z\n\nZ->" + name + "\n";
  }
  return "";
}

struct BadName {
  std::string name;
  Place place;
  const char* why;  // part of the message
};

const BadName kBadNames[] = {
    {"", Place::schema, "an empty name"},
    {"", Place::rhs, "an empty name"},
    {"A,B", Place::schema, "a comma separates names"},
    {"A,B", Place::lhs, "a comma separates names"},
    {"A\nB", Place::schema, "a line feed ends the line"},
    {"A\r", Place::schema, "a carriage return before a line feed is dropped"},
    {"A\r", Place::rhs, "a carriage return before a line feed is dropped"},
    {"A\x1A", Place::rhs, "a byte 0x1A ends the text"},
    {" A", Place::schema, "blanks at either end"},
    {"A\t", Place::rhs, "blanks at either end"},
    {"A ", Place::lhs, "blanks at either end"},
    {"A->B", Place::lhs, "'-' and '>' end a name on a left side"},
    {"A-B", Place::lhs, "'-' and '>' end a name on a left side"},
    {"A>B", Place::lhs, "'-' and '>' end a name on a left side"},
    {"-B", Place::rhs, "begins a right side"},
    {">B", Place::rhs, "begins a right side"},
};

bool reads_back(const fp::Decomposition& read, const fp::Decomposition& built) {
  if (read.schemas() != built.schemas()) return false;
  if (read.dependency_count() != built.dependency_count()) return false;
  for (std::size_t d = 0; d < read.dependency_count(); ++d) {
    if (read.dependency(d).lhs != built.dependency(d).lhs ||
        read.dependency(d).rhs != built.dependency(d).rhs) {
      return false;
    }
  }
  return true;
}

TEST(WrittenNames, EachRefusedNameSaysWhyAndWouldNotReadBack) {
  for (const BadName& bad : kBadNames) {
    const auto [schemas, dependencies] = holding(bad.name, bad.place);
    const std::string what = "name of " + std::to_string(bad.name.size()) + " bytes: " + bad.why;
    try {
      fp::make_decomposition(schemas, dependencies);
      ADD_FAILURE() << what << ": taken";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(bad.why), std::string::npos) << what << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find("the name \""), std::string::npos) << e.what();
    }
    // The builder refuses it too and keeps what it had.
    fp::DecompositionBuilder builder;
    builder.add_schema({"Z"});
    const std::vector<std::string_view> views = {bad.name};
    const std::vector<std::string_view> z = {"Z"};
    EXPECT_THROW(bad.place == Place::schema ? builder.add_schema(views)
                 : bad.place == Place::lhs  ? builder.add_dependency(views, z)
                                            : builder.add_dependency(z, views),
                 std::invalid_argument)
        << what;
    const fp::Decomposition kept = builder.finish();
    EXPECT_EQ(kept.schemas(), (std::vector<fp::Names>{{"Z"}})) << what;
    EXPECT_EQ(kept.dependency_count(), 0u) << what;
    // Why it must be refused: written as the writer writes it, the text
    // reads back as another decomposition.
    std::vector<fp::Names> read_schemas = fp::parse(written(bad.name, bad.place)).schemas();
    std::vector<fp::Dependency> read_dependencies =
        fp::parse(written(bad.name, bad.place)).dependencies();
    for (fp::Dependency& d : read_dependencies)
      d.line.reset();
    EXPECT_FALSE(read_schemas == schemas && read_dependencies == dependencies) << what;
  }
  EXPECT_THROW(fp::DecompositionBuilder().add_dependency_line("A,,B -> C"), std::invalid_argument);
}

// Names that look odd but read back: taken, and the proposal's text gives
// them back.
TEST(WrittenNames, OddNamesThatReadBackAreTaken) {
  const fp::Decomposition d = fp::make_decomposition(
      {{"A B", "x->y", "-", "\"q\"", "\x01", "\xC3\xA9"}, {"A B", "C"}},
      {{{"A B"}, {"C", "x->y", "a-b>c"}, {}}, {{"\x01", "\xC3\xA9"}, {"C", "\"q\""}, {}}});
  for (fp::NormalForm goal : {fp::NormalForm::third, fp::NormalForm::boyce_codd}) {
    const fp::Proposal p = fp::propose(d, goal);
    const fp::Decomposition read = fp::parse(fp::proposal_text(p));
    EXPECT_TRUE(reads_back(read, p.decomposition())) << fp::proposal_text(p);
  }
}

// Random decompositions of names made of troublesome pieces: whatever the
// library takes, the text of each proposal reads back as that proposal's
// decomposition, with its encoding.
TEST(WrittenNames, EveryDecompositionTakenReadsBackFromItsText) {
  const std::vector<std::string> pieces = {"A",  "B",  "C",    "\xC3\xA9", "\xE9", "x y",
                                           "-",  ">",  "->",   ",",        " ",    "\t",
                                           "\n", "\r", "\x1A", "\x01",     ""};
  std::mt19937 random(20261218);
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  int taken = 0;
  int refused = 0;
  for (int i = 0; i < 3000; ++i) {
    std::vector<std::string> pool;
    // Mostly plain names, so that many decompositions are taken.
    for (int n = 0; n < 5; ++n) {
      pool.push_back(pick(2) == 0 ? pieces[pick(4)] : "");
      pool.back() += pieces[pick(pieces.size())];
      if (pick(3) == 0) pool.back() += pieces[pick(pieces.size())];
    }
    auto names = [&](std::size_t least) {
      fp::Names out;
      for (std::size_t n = least + pick(3); n > 0; --n)
        out.push_back(pool[pick(pool.size())]);
      return out;
    };
    std::vector<fp::Names> schemas;
    for (std::size_t s = 1 + pick(3); s > 0; --s)
      schemas.push_back(names(1));
    std::vector<fp::Dependency> dependencies;
    for (std::size_t k = pick(4); k > 0; --k)
      dependencies.push_back({names(0), names(0), {}});
    std::optional<fp::Decomposition> d;
    try {
      d = fp::make_decomposition(schemas, dependencies);
    } catch (const std::invalid_argument&) {
      ++refused;
      continue;
    }
    ++taken;
    for (fp::NormalForm goal : {fp::NormalForm::third, fp::NormalForm::boyce_codd}) {
      const fp::Proposal p = fp::propose(*d, goal);
      const std::string text = fp::proposal_text(p);
      const fp::Decomposition read = fp::parse(text);
      EXPECT_TRUE(reads_back(read, p.decomposition())) << "input " << i << ": " << text;
      EXPECT_EQ(read.encoding(), d->encoding()) << "input " << i;
    }
  }
  EXPECT_GE(taken, 100);
  EXPECT_GE(refused, 100);
}

}  // namespace
