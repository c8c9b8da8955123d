// fdpreserve-exercise end to end: the files it writes, their answers as
// fdpreserve-explain gives them, the same bytes for the same options, and
// its exit codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "analysis/reference/design_by_definition.h"
#include "formats/reader.h"
#include "tool_runner.h"

namespace {

using nlohmann::json;
using namespace fdpreserve::core;
using namespace fdpreserve::formats;

// The tests run the generator into directories below dir_ and read its files back under the names
// numbered() builds. Answers are checked from three sides: the written JSON against a fresh run of
// fdpreserve-explain on the exercise text, its members against the options asked for, and the same
// members against design_by_definition, computed from the parsed text. The remaining tests compare
// whole output directories and check exit codes, messages and that rejected options leave no
// directory behind.
ToolRun run_exercise(const std::vector<std::string>& args) {
  return run_program(FDPRESERVE_EXERCISE_EXE, args);
}

// Pads to two digits and has to follow the tool's own naming: 1 gives exercise-01, 12 gives
// exercise-12, and 100 keeps its three digits.
std::string numbered(std::size_t i, const char* extension) {
  return std::string("exercise-") + (i < 10 ? "0" : "") + std::to_string(i) + extension;
}

class ExerciseEndToEnd : public ScratchDirectoryTest {};

// The design of `doc` (fdpreserve-explain's JSON of `text`) against the
// definitions: preservation and each dependency's status, the join, how
// many keys R has and the lowest form.
void expect_definitions_agree(const std::string& text, const json& doc) {
  Decomposition decomposition;
  DependencySet dependencies;
  parse_input(text, decomposition, dependencies);
  const DesignByDefinition truth = design_by_definition(decomposition, dependencies);
  // Indexed by the enumerator's numeric value, as is the list below, so both must keep the order
  // of their enums.
  const char* const form_names[] = {"1NF", "2NF", "3NF", "BCNF"};
  const char* const status_names[] = {"trivial", "local", "derived", "lost"};
  const json& design = doc.at("design");
  EXPECT_EQ(design.at("preserving"), truth.preserving);
  EXPECT_EQ(design.at("lossless"), truth.lossless);
  EXPECT_EQ(design.at("lowest_form"), form_names[static_cast<int>(truth.lowest)]);
  EXPECT_EQ(doc.at("keys").at("of_r").size(), truth.keys_of_r.size());
  const json& listed = doc.at("dependencies");
  // Leaves the helper on a mismatch, since indexing a const JSON array past its end is undefined.
  ASSERT_EQ(listed.size(), truth.statuses.size());
  for (std::size_t d = 0; d < truth.statuses.size(); ++d)
    EXPECT_EQ(listed[d].at("status"), status_names[static_cast<int>(truth.statuses[d])]) << d;
}

// The asked answers, read from fdpreserve-explain's JSON of each exercise,
// which must be the JSON file written beside it byte for byte; its answers
// are those of the definitions over the exercise's names as sets.
TEST_F(ExerciseEndToEnd, AskedAnswersHoldAndTheJsonIsTheExplanation) {
  // `options` leaves out --count and OUTDIR, which the loop appends, so asked() sees just what the
  // case demands.
  struct Case {
    std::vector<std::string> options;
    std::size_t count;
  };
  const Case cases[] = {
      {{"--preserving", "no", "--lossless", "no", "--lowest-form", "2NF"}, 3},
      {{"--preserving", "yes", "--derived", "--lossless", "no", "--names", "words"}, 2},
      {{"--keys", "2", "--lowest-form", "BCNF", "--names", "words", "--lang", "hu"}, 2},
      {{"--attributes", "8", "--dependencies", "7", "--schemas", "4", "--lossless", "yes",
        "--lowest-form", "3NF", "--seed", "99"},
       2},
  };
  for (const Case& c : cases) {
    // c refers into the array, so the pointer difference is the case's index and each case gets
    // its own directory, out0 to out3.
    const std::filesystem::path out = dir_ / ("out" + std::to_string(&c - cases));
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"--count", std::to_string(c.count), out.string()});
    SCOPED_TRACE(testing::PrintToString(args));
    const ToolRun run = run_exercise(args);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_FALSE(std::filesystem::exists(out / numbered(c.count + 1, ".txt")));
    // Gives nullopt for an option not asked, otherwise the element after it, or an empty string at
    // the end of the list. For the flag --derived that element is the next option ("--lossless" in
    // the second case), so only its presence may be used.
    auto asked = [&](const std::string& option) -> std::optional<std::string> {
      auto at = std::find(c.options.begin(), c.options.end(), option);
      if (at == c.options.end()) return std::nullopt;
      return at + 1 == c.options.end() ? std::string() : *(at + 1);
    };
    for (std::size_t i = 1; i <= c.count; ++i) {
      const std::filesystem::path text = out / numbered(i, ".txt");
      const ToolRun explained = run_explain({"--json", text.string()});
      ASSERT_TRUE(explained.exit_code == 0 || explained.exit_code == 1) << explained.err;
      const std::string written = read_file(out / numbered(i, ".json"));
      EXPECT_EQ(runs_other_explain_command() ? without_cr(explained.out) : explained.out, written);
      const json doc = json::parse(written);
      const json& design = doc.at("design");
      if (auto v = asked("--preserving")) {
        EXPECT_EQ(design.at("preserving"), *v == "yes");
      }
      if (auto v = asked("--lossless")) {
        EXPECT_EQ(design.at("lossless"), *v == "yes");
      }
      if (auto v = asked("--lowest-form")) {
        EXPECT_EQ(design.at("lowest_form"), *v);
        EXPECT_TRUE(design.at("lowest_form_decided"));
      }
      if (auto v = asked("--keys")) {
        EXPECT_EQ(doc.at("keys").at("of_r").size(), std::stoul(*v));
        // A search cut short could list two keys and miss a third, so the right number counts only
        // with a list marked complete.
        EXPECT_TRUE(doc.at("keys").at("complete"));
      }
      if (asked("--derived")) {
        const json& dependencies = doc.at("dependencies");
        EXPECT_TRUE(std::any_of(dependencies.begin(), dependencies.end(),
                                [](const json& d) { return d.at("status") == "derived"; }));
      }
      // Three sub-schemas are expected where a case asks for no number; the last case asks for 4.
      EXPECT_EQ(doc.at("schemas").size(),
                static_cast<std::size_t>(std::stoul(asked("--schemas").value_or("3"))));
      expect_definitions_agree(read_file(text), doc);
    }
  }
}

TEST_F(ExerciseEndToEnd, TheSameOptionsWriteTheSameBytes) {
  const std::vector<std::string> options = {"--count", "3",      "--seed", "2024",     "--names",
                                            "words",   "--lang", "hu",     "--derived"};
  std::vector<std::string> first = options;
  first.push_back((dir_ / "first").string());
  std::vector<std::string> second = options;
  // A different path, below a directory that doesn't exist yet, shows that OUTDIR doesn't affect
  // the bytes and that missing parents are created.
  second.push_back((dir_ / "second" / "nested").string());
  ASSERT_EQ(run_exercise(first).exit_code, 0);
  ASSERT_EQ(run_exercise(second).exit_code, 0);
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_ / "first")) {
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(read_file(entry.path()), read_file(dir_ / "second" / "nested" / name)) << name;
    ++files;
  }
  // A .txt and a .json for each of three exercises and three more files make 9; without this count
  // the loop would also pass on an empty directory.
  EXPECT_EQ(files, 3U * 2U + 3U);
  // Another seed, other exercises.
  std::vector<std::string> other = options;
  // Index 3 is the value after --seed, so reordering `options` would make this replace something
  // else.
  other[3] = "2025";
  other.push_back((dir_ / "other").string());
  ASSERT_EQ(run_exercise(other).exit_code, 0);
  EXPECT_NE(read_file(dir_ / "first" / "exercise-01.txt"),
            read_file(dir_ / "other" / "exercise-01.txt"));
}

TEST_F(ExerciseEndToEnd, UsageErrorsAndUnmetAsksExit2WithOneLine) {
  const std::string out = (dir_ / "out").string();
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Each message is a fragment to be found in standard error. Two attributes have at most 2 keys
  // because no key contains another: {A} and {B}, or {A,B} alone.
  const Case cases[] = {
      {{}, "no OUTDIR given"},
      {{out, "other"}, "only one OUTDIR"},
      {{"--count", "x", out}, "--count takes a whole number, not 'x'"},
      {{"--preserving", "maybe", out}, "--preserving takes yes or no"},
      {{"--lowest-form", "4NF", out}, "--lowest-form takes 1NF, 2NF, 3NF or BCNF"},
      {{"--names", "numbers", out}, "--names takes letters or words"},
      {{"--lang", "de", out}, "--lang takes en or hu"},
      {{"--seed"}, "option --seed needs a value"},
      {{"--derived=yes", out}, "option --derived takes no value"},
      {{"--frobnicate", out}, "unknown option '--frobnicate'"},
      {{"--schemas", "1", "--lossless", "no", out}, "one sub-schema always gives a lossless join"},
      {{"--attributes", "2", "--dependencies", "1", "--schemas", "1", "--keys", "3", out},
       "2 attributes have at most 2 keys"},
      {{"--attributes", "30", out}, "--attributes takes a number from 2 to 26"},
      {{"--count", "0", out}, "--count takes a number from 1 to 999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const ToolRun run = run_exercise(c.args);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.out, "");
    // Starting at 0, rfind can match only at the very beginning, which makes this a prefix test.
    EXPECT_EQ(run.err.rfind("fdpreserve-exercise: ", 0), 0U) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
  }
  // The cases share `out`, so one check after the loop shows that none of them created it.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "out"));
}

TEST_F(ExerciseEndToEnd, AnOutdirThatCannotBeWrittenExits3) {
  const std::filesystem::path blocker = file("blocker", "a file, not a directory\n");
  // The first path is itself a file and the second has a file as its parent, so neither can become
  // a directory, whatever rights the user has.
  for (const std::filesystem::path& out : {blocker, blocker / "below"}) {
    const ToolRun run = run_exercise({out.string()});
    EXPECT_EQ(run.exit_code, 3) << out;
    EXPECT_NE(run.err.find(out.string()), std::string::npos) << run.err;
  }
}

TEST_F(ExerciseEndToEnd, HelpAndVersion) {
  const ToolRun help = run_exercise({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("--lowest-form"), std::string::npos);
  const ToolRun version = run_exercise({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  // Only the name in front is compared, so a new version number doesn't break the test.
  EXPECT_EQ(version.out.rfind("fdpreserve-exercise ", 0), 0U);
}

}  // namespace
