// Runs fdpreserve-explain --propose and feeds what it writes back to both
// programs: the proposal must read back as the sub-schemas it proposed with
// the input's dependencies unchanged, and its checks must be what the
// programs then say of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

const std::string kExamples = FDPRESERVE_EXAMPLES;

// LC_ALL and LC_MESSAGES carry no '=', so run_program removes them; either would outrank LANG,
// which is set to C. The messages compared below thus do not follow the locale of whoever runs the
// tests.
ToolRun explain(const std::vector<std::string>& args) {
  return run_explain(args, {std::nullopt, {"LC_ALL", "LC_MESSAGES", "LANG=C"}});
}

// An input text with names the reader takes apart in odd ways: the empty
// name, blanks around names, a carriage return at a name's end, arrows and
// high bytes inside names.
std::string random_text(std::mt19937& random) {
  static const std::vector<std::string> kNames = {"A", "B",    "C",   "D",   "E",  " F ",
                                                  "",  "\xE1", "G\r", "H-I", "J>K"};
  // The upper bound is included, so an index needs the list's size less one, and pick(3) == 0
  // holds one time in four.
  auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n)(random);
  };
  // `most` must be at least 1, since most - 1 is unsigned and would wrap. Names may repeat, and a
  // lone empty name leaves the whole line empty.
  auto names = [&](std::size_t most) {
    std::string line;
    for (std::size_t i = 0, count = 1 + pick(most - 1); i < count; ++i) {
      if (i > 0) line += pick(3) == 0 ? ", " : ",";
      line += kNames[pick(kNames.size() - 1)];
    }
    return line;
  };
  std::string text;
  for (std::size_t s = 0, count = 1 + pick(3); s < count; ++s) {
    text += names(4);
    text += pick(5) == 0 ? "\r\n" : "\n";
  }
  text += "\n";
  // The counts are drawn once, in each loop's first clause. A left side has zero to two letters
  // from A to E, so it may be empty or name one letter twice.
  for (std::size_t d = 0, count = pick(5); d < count; ++d) {
    // Left sides stay plain: the reader ends a left-side name at '-' or '>'.
    for (std::size_t i = 0, size = pick(2); i < size; ++i) {
      if (i > 0) text += ',';
      text += static_cast<char>('A' + pick(4));
    }
    text += pick(2) == 0 ? " -> " : "->";
    text += names(3);
    text += '\n';
  }
  return text;
}

std::set<std::string> as_set(const json& names) {
  std::set<std::string> set;
  for (const json& name : names)
    set.insert(name.get<std::string>());
  return set;
}

// The schemas keep their order while the names inside each lose theirs, so comparing two results
// demands the same sub-schemas in the same sequence.
std::vector<std::set<std::string>> schema_sets(const json& schemas) {
  std::vector<std::set<std::string>> sets;
  for (const json& schema : schemas)
    sets.push_back(as_set(schema));
  return sets;
}

using ProposeEndToEnd = ScratchDirectoryTest;

TEST_F(ProposeEndToEnd, ProposalsReadBackAndKeepTheirChecks) {
  // A fixed seed repeats the engine's output on each run, but how uniform_int_distribution maps it
  // is left to the standard library, so the texts may differ between platforms.
  std::mt19937 random(1512);
  std::vector<std::string> texts;
  for (const char* example :
       {"not-preserving.txt", "preserving.txt", "lossless.txt", "normal-forms.txt"}) {
    texts.push_back(read_file(fs::path(kExamples) / example));
  }
  for (int i = 0; i < 40; ++i)
    texts.push_back(random_text(random));
  int preserving_3nf = 0;
  for (std::size_t t = 0; t < texts.size(); ++t) {
    SCOPED_TRACE(testing::Message() << "text " << t << ": " << testing::PrintToString(texts[t]));
    const fs::path input = file("in.txt", texts[t]);
    const json original = json::parse(explain({"--json", input}).out);
    const std::set<std::string> relation = [&] {
      std::set<std::string> names;
      for (const auto& schema : schema_sets(original["schemas"]))
        names.insert(schema.begin(), schema.end());
      return names;
    }();
    // Turns false once a dependency names an attribute that no schema holds. Preservation is then
    // not demanded of the 3NF proposal below.
    bool dependencies_within_r = true;
    for (const json& d : original["dependencies"]) {
      for (const char* side : {"lhs", "rhs"}) {
        for (const std::string& name : as_set(d[side]))
          dependencies_within_r = dependencies_within_r && relation.count(name) > 0;
      }
    }
    for (const std::string goal : {"3nf", "bcnf"}) {
      SCOPED_TRACE(goal);
      ToolRun text_run = explain({"--propose", goal, input});
      ToolRun json_run = explain({"--propose", goal, "--json", input});
      if (relation.empty()) {
        EXPECT_EQ(text_run.exit_code, 2);
        EXPECT_EQ(text_run.out, "");
        continue;
      }
      // Code 0 goes with a preserving proposal and 1 with one that is not, as the verdict check
      // below confirms. The assertion is fatal because the parsing after it needs a proposal.
      ASSERT_TRUE(text_run.exit_code == 0 || text_run.exit_code == 1) << text_run.err;
      EXPECT_EQ(json_run.exit_code, text_run.exit_code);
      const json proposal = json::parse(json_run.out);
      const fs::path proposed = file("proposed.txt", without_cr(text_run.out));

      // It reads back as the proposal, with the input's dependencies.
      const json again = json::parse(explain({"--json", proposed}).out);
      EXPECT_EQ(schema_sets(again["schemas"]), schema_sets(proposal["schemas"]));
      // Fatal, as the loop indexes both arrays by the original's size, and reading past the end of
      // a const json array is undefined.
      ASSERT_EQ(again["dependencies"].size(), original["dependencies"].size());
      for (std::size_t d = 0; d < original["dependencies"].size(); ++d) {
        EXPECT_EQ(again["dependencies"][d]["lhs"], original["dependencies"][d]["lhs"]);
        EXPECT_EQ(again["dependencies"][d]["rhs"], original["dependencies"][d]["rhs"]);
      }
      // The checks are what the programs say of the proposal read back.
      EXPECT_EQ(again["design"], proposal["design"]);
      std::size_t lost = 0;
      for (const json& d : again["dependencies"])
        lost += d["status"] == "lost" ? 1 : 0;
      EXPECT_EQ(proposal["lost"].size(), lost);
      const fs::path result = dir_ / "result.txt";
      ASSERT_EQ(run_tool({proposed, result}).exit_code, 0);
      const std::string verdict = without_cr(read_file(result));
      // The leading newline makes the word stand alone on the last line, so a longer line that
      // merely ends with it does not count. A hex escape takes in every hex digit after it, so a
      // letter from a to f must not directly follow one here.
      const bool preserving = verdict.ends_with("\nf\xFCgg\xF5s\xE9g\xF5rz\xF5\n");
      EXPECT_EQ(preserving, text_run.exit_code == 0);

      const json& design = proposal["design"];
      EXPECT_EQ(design["lossless"], true);
      if (goal == "3nf") {
        // Ruling out the two lower forms, rather than asking for 3NF, lets a proposal that happens
        // to reach BCNF pass.
        EXPECT_NE(design["lowest_form"], "1NF");
        EXPECT_NE(design["lowest_form"], "2NF");
        if (dependencies_within_r) {
          EXPECT_TRUE(preserving);
          preserving_3nf += 1;
        }
      } else {
        EXPECT_EQ(design["lowest_form"], "BCNF");
      }
    }
  }
  // Guards against a hollow pass: the preservation check is conditional, and this proves that it
  // ran more than ten times.
  EXPECT_GT(preserving_3nf, 10);
}

TEST_F(ProposeEndToEnd, TextJsonAndErrors) {
  const std::string example = (fs::path(kExamples) / "normal-forms.txt").string();
  ToolRun run = explain({"--propose", "3nf", example});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(without_cr(run.out),
            "A,B\nC,D,E\nF,G\nG,H\nI,K\nA,C,D,F,I,J\n\n"
            "A -> B\nC, D -> E\nE -> D\nF -> G\nG -> H\nI -> K\n");
  EXPECT_EQ(without_cr(run.err),
            "3NF synthesis: 6 sub-schemas from a minimal cover of 6 dependencies, one of them a "
            "key of all the attributes\nLost dependencies: 0 / 6\n"
            "Design: lossless, dependency-preserving, lowest normal form 3NF\n");
  ToolRun hungarian = explain({"--propose", "bcnf", "--lang", "hu", example});
  // The BCNF split loses C, D -> E, so the exit code is 1 although a proposal was written.
  EXPECT_EQ(hungarian.exit_code, 1);
  EXPECT_EQ(without_cr(hungarian.err),
            "BCNF felbontás: 7 részséma egy 6 függőségből álló minimális fedésből\n"
            "Elveszett függőségek: 1 / 6\n"
            "A felbontás: veszteségmentes, nem függőségőrző, a legalacsonyabb normálforma BCNF\n");

  const json bcnf = json::parse(explain({"--propose", "bcnf", "--json", example}).out);
  EXPECT_EQ(bcnf["proposal"], "BCNF");
  EXPECT_EQ(bcnf["cover_complete"], true);
  EXPECT_EQ(bcnf["cover"].size(), 6U);
  EXPECT_EQ(bcnf["cover"][1], json::parse(R"({"lhs": ["C", "D"], "rhs": ["E"]})"));
  ASSERT_EQ(bcnf["lost"].size(), 1U);
  EXPECT_EQ(bcnf["lost"][0], json::parse(R"({"line": 7, "lhs": ["C", "D"], "rhs": ["E"]})"));
  EXPECT_EQ(bcnf["forms"].size(), bcnf["schemas"].size());

  // A name that only a dependency names leaves the cover to its projection.
  const fs::path through = file("through.txt", "A,C\n\nA->B\nB->C\n");
  // B is in no schema, so A->B and B->C leave only A->C over the attributes A and C. Both input
  // dependencies still count as lost, since no sub-schema holds B.
  const json cover = json::parse(explain({"--propose", "3nf", "--json", through}).out)["cover"];
  EXPECT_EQ(cover, json::parse(R"([{"lhs": ["A"], "rhs": ["C"]}])"));
  EXPECT_EQ(without_cr(explain({"--propose", "3nf", through}).err),
            "3NF synthesis: 1 sub-schema from a minimal cover of 1 dependency\n"
            "Lost dependencies: 2 / 2\n"
            "Design: lossless, not dependency-preserving, lowest normal form BCNF\n");
  // With no dependencies the only key is A,B itself, which becomes the single sub-schema; 0 lost
  // of 0 counts as preserving.
  const fs::path lone = file("lone.txt", "A,B\n\n");
  EXPECT_EQ(without_cr(explain({"--propose", "3nf", "--lang", "hu", lone}).err),
            "3NF szintézis: 1 részséma egy 0 függőségből álló minimális fedésből, az összes "
            "attribútum egy kulcsa\nElveszett függőségek: 0 / 0\n"
            "A felbontás: veszteségmentes, függőségőrző, a legalacsonyabb normálforma BCNF\n");

  EXPECT_EQ(explain({"--propose", "5nf", example}).exit_code, 2);
  EXPECT_EQ(explain({"--propose"}).exit_code, 2);
  // Code 2 keeps errors apart from code 1, a proposal that loses dependencies. Only a phrase of
  // the message is matched, so its other wording may change.
  ToolRun nothing = explain({"--propose", "3nf", file("none.txt", "A->B")});
  EXPECT_EQ(nothing.exit_code, 2);
  EXPECT_EQ(nothing.out, "");
  EXPECT_NE(nothing.err.find("nothing to propose"), std::string::npos);
}

}  // namespace
