// The public library: its reader against the programs' examples, the basic
// questions on small cases with known answers, bad arguments and stopping.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "fdpreserve/exercise.h"
#include "fdpreserve/fdpreserve.h"

namespace fp = fdpreserve;

namespace {

fp::Dependency dep(std::string_view line) {
  return fp::parse_dependency(line);
}

std::vector<fp::Dependency> deps(std::initializer_list<std::string_view> lines) {
  std::vector<fp::Dependency> result;
  for (std::string_view line : lines)
    result.push_back(dep(line));
  return result;
}

TEST(PublicLibrary, ParseKeepsTheReadersSplitAndLines) {
  const fp::Decomposition d = fp::parse("A, B,E\r\nE,G\n\n\nA ,B->E\nE-> G, A\n\nX->Y\n");
  EXPECT_EQ(d.schemas(), (std::vector<fp::Names>{{"A", "B", "E"}, {"E", "G"}}));
  ASSERT_EQ(d.dependency_count(), 0u) << "an empty line right after the schemas ends the input";
  const fp::Decomposition e = fp::parse("A,B,E\nE,G\n\nA ,B->E\nE-> G, A\n");
  EXPECT_EQ(e.dependencies(),
            (std::vector<fp::Dependency>{{{"A", "B"}, {"E"}, 4}, {{"E"}, {"G", "A"}, 5}}));
  EXPECT_EQ(e.attributes(), (fp::Names{"A", "B", "E", "G"}));
  EXPECT_EQ(e.encoding(), fp::Encoding::utf8);
  // The byte E9 opens a multi-byte sequence in UTF-8, but a line end or a hyphen follows it, so
  // the text cannot be UTF-8.
  EXPECT_EQ(fp::parse("A\xE9\n\nA\xE9->B\n").encoding(), fp::Encoding::cp1250);
}

TEST(PublicLibrary, BuiltFromNamesAnswersAsRead) {
  const fp::Decomposition read = fp::parse("A,B\nB,C\n\nA->B\nB->C\nA->C\n");
  const fp::Decomposition built =
      fp::make_decomposition({{"A", "B"}, {"B", "C"}}, deps({"A -> B", "B -> C", "A -> C"}));
  fp::DecompositionBuilder builder;
  builder.add_schema({"A", "B"});
  builder.add_schema({"B", "C"});
  builder.add_dependency_line("A -> B");
  builder.add_dependency({"B"}, {"C"});
  // The refused line must leave nothing behind: A->C, added next, still has to be the third
  // dependency for the comparison with `built` to hold.
  EXPECT_THROW(builder.add_dependency_line("A, C"), std::invalid_argument);
  builder.add_dependency_line("A->C");
  const fp::Decomposition from_builder = builder.finish();
  EXPECT_EQ(from_builder.schemas(), built.schemas());
  EXPECT_EQ(from_builder.dependencies(), built.dependencies());
  EXPECT_EQ(builder.finish().schema_count(), 0u) << "finish() leaves the builder empty";
  const fp::Analysis a = fp::analyse(read);
  const fp::Analysis b = fp::analyse(built);
  EXPECT_TRUE(a.preserving());
  EXPECT_EQ(b.preserving(), a.preserving());
  EXPECT_EQ(b.status(2), fp::Status::derived);
  // From A, the sub-schema {A, B} gains B, then {B, C} gains C: two steps.
  EXPECT_EQ(b.derivation(2).steps.size(), 2u);
  EXPECT_EQ(b.key(), (fp::Names{"A"}));
  EXPECT_EQ(b.lossless(), true);
  // The document differs only in the lines, which a built one has not.
  std::string json = fp::to_json(a);
  for (const char* line : {"4", "5", "6"}) {
    json.replace(json.find(std::string("\"line\": ") + line), 9, "\"line\": null");
  }
  EXPECT_EQ(fp::to_json(b), json);
}

TEST(PublicLibrary, ReadFailsWithTheReason) {
  try {
    fp::read("/nonexistent/input.txt");
    FAIL() << "no exception";
  } catch (const std::system_error& e) {
    // Comparing with std::errc tests the meaning of the code, not a platform's own number.
    EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory);
  }
}

TEST(PublicLibrary, DependencyLinesNeedAnArrowOnOneLine) {
  EXPECT_THROW(dep("A, B"), std::invalid_argument);
  EXPECT_THROW(dep("A -> B\nC -> D"), std::invalid_argument);
  // An empty left side is accepted; only the arrow is required.
  EXPECT_EQ(dep(" -> A"), (fp::Dependency{{}, {"A"}, {}}));
  EXPECT_EQ(fp::parse_names(" A , B,,C "), (fp::Names{"A", "B", "", "C"}));
}

TEST(PublicLibrary, BasicQuestions) {
  const auto f = deps({"A -> B", "B -> C", "C, D -> E"});
  // A gives B, B gives C, and only then can C with D give E, so the order of firing matters.
  EXPECT_EQ(fp::closure({"A", "D"}, f), (fp::Names{"A", "B", "C", "D", "E"}));
  EXPECT_EQ(fp::closure({"X"}, f), (fp::Names{"X"}));
  EXPECT_TRUE(fp::implies(f, dep("A, D -> E")));
  // A reaches B and C, but E also needs D.
  EXPECT_FALSE(fp::implies(f, dep("A -> E")));
  // Holds without any dependencies, since A is already on the left.
  EXPECT_TRUE(fp::implies({}, dep("A, B -> A")));
  // The extra A -> C already follows through B. In the next case B -> C is gone, and nothing else
  // leads from B to C.
  EXPECT_TRUE(fp::equivalent(f, deps({"A -> B, C", "B -> C", "C, D -> E"})));
  EXPECT_FALSE(fp::equivalent(f, deps({"A -> B", "C, D -> E"})));
  // Split, the first gives A -> B and A -> C. A -> C follows through B, and A, B -> C shrinks to B
  // -> C, which is there already.
  EXPECT_EQ(fp::minimal_cover(deps({"A -> B, C", "B -> C", "A, B -> C"})),
            deps({"A -> B", "B -> C"}));
  // B lies outside: A -> C follows on {A, C} through it.
  const fp::Projection p = fp::project(f, {"A", "C"});
  EXPECT_TRUE(p.complete);
  EXPECT_EQ(p.dependencies, deps({"A -> C"}));

  // A and B determine each other, so either one completes a key. C is on no right side and so
  // belongs to every key, while D is in none and is not prime.
  const fp::Keys k = fp::keys({"A", "B", "C", "D"}, deps({"A -> B", "B -> A", "A, C -> D"}));
  EXPECT_EQ(k.keys, (std::vector<fp::Names>{{"A", "C"}, {"B", "C"}}));
  EXPECT_TRUE(k.complete);
  EXPECT_EQ(k.prime, (fp::Names{"A", "B", "C"}));

  // The keys are {A, B} and {A, C}. C alone is no key, so C -> B breaks BCNF, but B is prime,
  // which 3NF allows. The violation reported is thus the one that blocks the next form.
  const fp::FormVerdict v = fp::normal_form({"A", "B", "C"}, deps({"A, B -> C", "C -> B"}));
  EXPECT_EQ(v.form, fp::NormalForm::third);
  ASSERT_TRUE(v.decided && v.violation);
  EXPECT_EQ(v.violation->lhs, (fp::Names{"C"}));
  EXPECT_EQ(v.violation->rhs, "B");
  EXPECT_STREQ(fp::form_name(v.form), "3NF");
}

TEST(PublicLibrary, ProposalsAsTheProgramWritesThem) {
  const fp::Decomposition d = fp::parse("A,B,C\n\nA -> B\nB->C\n");
  const fp::Proposal p = fp::propose(d, fp::NormalForm::third);
  // Dependency lines come back as they were typed, uneven blanks included; the decomposition built
  // from names below has no text, so its lines are written without blanks.
  EXPECT_EQ(fp::proposal_text(p), "A,B\nB,C\n\nA -> B\nB->C\n");
  EXPECT_EQ(p.decomposition().schemas(), (std::vector<fp::Names>{{"A", "B"}, {"B", "C"}}));
  EXPECT_TRUE(p.checks().preserving());
  EXPECT_EQ(p.cover(), deps({"A -> B", "B -> C"}));
  const fp::Proposal built = fp::propose(
      fp::make_decomposition({{"A", "B", "C"}}, deps({"A -> B", "B -> C"})), fp::NormalForm::third);
  EXPECT_EQ(fp::proposal_text(built), "A,B\nB,C\n\nA->B\nB->C\n");
  EXPECT_THROW(fp::proposal_text(fp::propose(fp::Decomposition(), fp::NormalForm::boyce_codd)),
               std::invalid_argument);
  EXPECT_THROW(fp::propose(d, fp::NormalForm::second), std::invalid_argument);
}

// The last valid index is tried first, then the first one past the end. A -> C is lost because the
// two sub-schemas share only B, which A does not determine within {A, B}.
TEST(PublicLibrary, IndexPastTheCountIsAnError) {
  const fp::Decomposition d = fp::parse("A,B\nB,C\n\nA->C\n");
  const fp::Analysis a = fp::analyse(d);
  EXPECT_EQ(d.schema(1), (fp::Names{"B", "C"}));
  EXPECT_EQ(a.status(0), fp::Status::lost);
  const std::vector<std::function<void()>> past_the_end = {
      [&] { d.schema(2); },
      [&] { d.dependency(1); },
      [&] { a.status(1); },
      [&] { a.derivation(1); },
      [] { fp::Decomposition().schema(0); },
  };
  for (std::size_t i = 0; i < past_the_end.size(); ++i)
    EXPECT_THROW(past_the_end[i](), std::out_of_range) << "call " << i;
}

// The flag is set before the call, so even an input this small must poll at least once. Cleared,
// the same flag lets the same call finish.
TEST(PublicLibrary, StopsWhenAsked) {
  std::atomic<bool> stop{true};
  const fp::Decomposition d = fp::parse("A,B\nB,C\n\nA->C\n");
  EXPECT_THROW(fp::analyse(d, {{fp::kDefaultBudget, &stop}}), fp::Stopped);
  EXPECT_THROW(fp::propose(d, fp::NormalForm::third, {fp::kDefaultBudget, &stop}), fp::Stopped);
  stop = false;
  EXPECT_FALSE(fp::analyse(d, {{fp::kDefaultBudget, &stop}}).preserving());
}

// A chain of thousands of dependencies, so that the loops that poll every
// few thousand steps reach a poll, sub-schemas of its pairs and c_i -> c_N
// derived through them.
struct Chain {
  // Poll looks at the flag at every 4096th call, so a loop of 10,000 steps looks twice; a length
  // below 4096 might never look.
  static constexpr int kLength = 10'000;
  std::string text;
  std::vector<fp::Dependency> dependencies;
  fp::Names names;

  Chain() {
    std::string schemas;
    std::string lines;
    for (int i = 0; i < kLength; ++i) {
      const std::string a = name(i);
      const std::string b = name(i + 1);
      schemas += a + "," + b + "\n";
      lines += a + "->" + b + "\n";
      dependencies.push_back({{a}, {b}, {}});
      names.push_back(a);
    }
    // c0 -> c10000 stands only in the text. `dependencies` lacks it, so there it has to be derived
    // through the whole chain, and `names` ends at c9999.
    text = schemas + "\n" + lines + "c0->" + name(kLength) + "\n";
  }

  // "c" and `i`, built by appending: GCC 12 warns wrongly of "c" + a string.
  static std::string name(int i) {
    std::string name = "c";
    name += std::to_string(i);
    return name;
  }
};

TEST(PublicLibrary, EveryLongCallStopsWhenAsked) {
  const Chain chain;
  const std::string path = testing::TempDir() + "/fdpreserve_api_chain.txt";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // read() opens it.
  std::ofstream(path, std::ios::binary) << chain.text;
  const fp::Decomposition d = fp::parse(chain.text);
  // Made while no flag is set, because the writers below need a finished analysis to be stopped
  // on.
  const fp::Analysis a = fp::analyse(d);
  const fp::Dependency whole{{"c0"}, {Chain::name(Chain::kLength)}, {}};
  std::atomic<bool> stop{true};
  const fp::Work work{fp::kDefaultBudget, &stop};
  std::ostringstream sink;
  EXPECT_THROW(fp::parse(chain.text, std::nullopt, fp::Notation::standard, &stop), fp::Stopped);
  EXPECT_THROW(fp::read(path, std::nullopt, fp::Notation::standard, &stop), fp::Stopped);
  EXPECT_THROW(fp::closure({"c0"}, chain.dependencies, &stop), fp::Stopped);
  EXPECT_THROW(fp::implies(chain.dependencies, whole, &stop), fp::Stopped);
  EXPECT_THROW(fp::equivalent(chain.dependencies, chain.dependencies, &stop), fp::Stopped);
  EXPECT_THROW(fp::minimal_cover(chain.dependencies, &stop), fp::Stopped);
  EXPECT_THROW(fp::project(chain.dependencies, chain.names, work), fp::Stopped);
  EXPECT_THROW(fp::keys(chain.names, chain.dependencies, work), fp::Stopped);
  EXPECT_THROW(fp::normal_form(chain.names, chain.dependencies, work), fp::Stopped);
  EXPECT_THROW(fp::analyse(d, {work}), fp::Stopped);
  EXPECT_THROW(fp::propose(d, fp::NormalForm::boyce_codd, work), fp::Stopped);
  // With all steps asked for, the writer has the derived c0 -> c10000 to trace.
  EXPECT_THROW(fp::write_report(sink, a, {fp::Language::en, true}, &stop), fp::Stopped);
  EXPECT_THROW(fp::to_json(a, &stop), fp::Stopped);
  EXPECT_THROW(fp::exercise_texts({}, &stop), fp::Stopped);
  EXPECT_THROW(fp::exercise_files({}, &stop), fp::Stopped);
  // Unset, the flag changes nothing.
  stop = false;
  EXPECT_TRUE(fp::implies(chain.dependencies, whole, &stop));
  // The chain has one more name than it has links: c0 to c10000.
  EXPECT_EQ(fp::closure({"c0"}, chain.dependencies, &stop).size(), Chain::kLength + 1u);
  // The stopped calls above used this same analysis, so this also shows that an interrupted write
  // leaves it usable.
  EXPECT_TRUE(fp::write_report(sink, a, {fp::Language::en, true}, &stop));
  EXPECT_EQ(fp::to_json(a, &stop), fp::to_json(a));
  std::remove(path.c_str());
}

}  // namespace
