// Runs fdpreserve-explain --check ANSWERS INPUT: the JSON document's shape,
// the report in both languages, and the exit statuses; the right answers
// come from the brute-force definitions.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "analysis/reference/design_by_definition.h"
#include "tool_runner.h"

namespace {

using json = nlohmann::json;
using namespace fdpreserve::core;

// Starts the tool for the tests in this file with the same three locale entries on each run, so
// the language of a report depends on --lang and not on the machine's settings.
ToolRun explain(const std::vector<std::string>& args) {
  return run_explain(args, {std::nullopt, {"LC_ALL", "LC_MESSAGES", "LANG=C"}});
}

// R(ABCDE), ρ = {ABC, CDE} as a sheet and as the reference reads it.
const char* kSheet = "R(ABCDE)\nρ = {ABC, CDE}\nF = {AB -> C, C -> A, D -> E, E -> B}\n";
// The order counts: truth.forms[0] belongs to ABC and truth.forms[1] to CDE, and the questions
// "form 1" and "form R2" number them the same way.
const Decomposition kSchemas = {{"A", "B", "C"}, {"C", "D", "E"}};
// Must state the same dependencies as F in kSheet, since the expected answers are worked out from
// this copy while the tool reads the sheet.
const DependencySet kDependencies = {
    {{"A", "B"}, {"C"}, 0}, {{"C"}, {"A"}, 0}, {{"D"}, {"E"}, 0}, {{"E"}, {"B"}, 0}};

std::string yes_no(bool yes) {
  return yes ? "yes" : "no";
}

// Joins the names with nothing between them, as the letters notation writes a set: {A, D} gives
// "AD". This is only unambiguous for names of one letter.
std::string set_text(const NameSet& set) {
  std::string text;
  for (const Attribute& name : set)
    text += name;
  return text;
}

// Every answer right, by the definitions.
std::string right_answers() {
  // With these schemas the definitions give: not preserving, not lossless, keys AD and CD, E -> B
  // lost, ABC in 3NF and CDE in 1NF.
  const DesignByDefinition truth = design_by_definition(kSchemas, kDependencies);
  std::string keys;
  for (const NameSet& key : truth.keys_of_r)
    keys += (keys.empty() ? "" : ", ") + set_text(key);
  std::string lost;
  for (std::size_t d = 0; d < kDependencies.size(); ++d) {
    // statuses runs parallel to kDependencies, so the index d has to be the same for both.
    if (truth.statuses[d] != DependencyStatus::lost) continue;
    NameSet lhs(kDependencies[d].lhs.begin(), kDependencies[d].lhs.end());
    NameSet rhs(kDependencies[d].rhs.begin(), kDependencies[d].rhs.end());
    lost += (lost.empty() ? "" : "; ") + set_text(lhs) + " -> " + set_text(rhs);
  }
  // Indexed by the numeric value of the normal form, so the entries must stay in the enumeration's
  // order, weakest first.
  const char* forms[] = {"1NF", "2NF", "3NF", "BCNF"};
  // Writes one line for each of six questions. The two form lines name their sub-schema
  // differently, "1" and "R2", so both spellings are exercised.
  return "preserving: " + yes_no(truth.preserving) + "\nlossless: " + yes_no(truth.lossless) +
         "\nkeys: " + keys + "\nlost: " + (lost.empty() ? "none" : lost) +
         "\nform 1: " + forms[static_cast<int>(truth.forms[0])] +
         "\nform R2: " + forms[static_cast<int>(truth.forms[1])] + "\n";
}

class CheckE2eTest : public ScratchDirectoryTest {};

TEST_F(CheckE2eTest, EveryAnswerRightExitsZero) {
  const auto input = file("sheet.txt", kSheet);
  const auto answers = file("answers.txt", right_answers());
  const ToolRun run =
      explain({"--notation", "letters", "--check", answers.string(), input.string(), "--json"});
  // Exit status 0 means that each answer given was right; the failure message includes the
  // answers, as they are computed and stand nowhere in the source.
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err << right_answers();
  const json document = json::parse(run.out);
  EXPECT_EQ(document["right"], 6);
  EXPECT_EQ(document["total"], 6);
}

TEST_F(CheckE2eTest, JsonReportAndExitStatusAgree) {
  const DesignByDefinition truth = design_by_definition(kSchemas, kDependencies);
  const auto input = file("sheet.txt", kSheet);
  // Line 3 is asked again on line 7; line 4 has no known question; line 5
  // cannot be read at column 8 (Q).
  const std::string text = "preserving: " + yes_no(!truth.preserving) +
                           "\n# comment\nlossless: " + yes_no(truth.lossless) +
                           "\nkulcs: AD\nkeys: AQ\n\nlossless: " + yes_no(!truth.lossless) + "\n";
  const auto answers = file("answers.txt", text);
  const ToolRun run =
      explain({"--notation", "letters", "--json", "--check", answers.string(), input.string()});
  ASSERT_EQ(run.exit_code, 1) << run.err;
  const json expected = json::parse(R"({"answers": [
    {"question": "preserving", "line": 1, "column": null, "verdict": "wrong"},
    {"question": null, "line": 4, "column": 1, "verdict": "unreadable"},
    {"question": "keys", "line": 5, "column": 8, "verdict": "unreadable"},
    {"question": "lossless", "line": 7, "column": null, "verdict": "wrong"}],
    "right": 0, "total": 4})");
  json document = json::parse(run.out);
  // The wording of a reason is left open: it only has to be a string, and is then removed so that
  // the rest can be compared exactly.
  for (json& answer : document["answers"]) {
    ASSERT_TRUE(answer["reason"].is_string()) << answer;
    answer.erase("reason");
  }
  EXPECT_EQ(document, expected);

  for (const auto& [language, score] :
       {std::pair<std::string, std::string>{"en", "Score: 0/4\n"}, {"hu", "Pontszám: 0/4\n"}}) {
    const ToolRun report = explain(
        {"--notation", "letters", "--lang", language, "--check", answers.string(), input.string()});
    EXPECT_EQ(report.exit_code, 1);
    const std::string out = without_cr(report.out);
    EXPECT_TRUE(out.ends_with(score)) << out;
    EXPECT_EQ(out.find("✓"), std::string::npos) << out;
    std::size_t crosses = 0;
    for (std::size_t at = out.find("✗"); at != std::string::npos; at = out.find("✗", at + 1))
      ++crosses;
    EXPECT_EQ(crosses, 4U) << out;
    EXPECT_NE(out.find(language == "hu" ? "3. sor is" : "on line 3"), std::string::npos) << out;
  }
}

TEST_F(CheckE2eTest, UnreadableFilesAndOptionsExitTwo) {
  const auto input = file("sheet.txt", kSheet);
  const auto answers = file("answers.txt", "keys: AD\n");
  // The length is given because a string built from the pointer alone would end at the zero byte:
  // 9 characters of text, then the bytes 0 and 1, make 11.
  const auto binary = file("binary.txt", std::string("keys: AD\n\0\x01", 11));
  // In order: no answers file, no input file, answers with control bytes, a directory as the
  // answers, and --check together with --propose.
  const std::vector<std::vector<std::string>> calls = {
      {"--check", (dir_ / "missing.txt").string(), input.string()},
      {"--check", answers.string(), (dir_ / "missing.txt").string()},
      {"--check", binary.string(), input.string()},
      {"--check", dir_.string(), input.string()},
      {"--check", answers.string(), "--propose", "3nf", input.string()},
  };
  for (const std::vector<std::string>& args : calls) {
    std::vector<std::string> with = {"--notation", "letters"};
    with.insert(with.end(), args.begin(), args.end());
    const ToolRun run = explain(with);
    EXPECT_EQ(run.exit_code, 2) << args[1] << run.out;
    // A failed run leaves standard output empty, so a caller never takes part of a report for a
    // result; the message goes to standard error.
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_FALSE(run.err.empty());
  }
}

TEST_F(CheckE2eTest, StandardNotationNamesAreWholeWords) {
  const auto input = file("input.txt",
                          "Varos,Utca\nUtca,Iranyitoszam\n\nVaros,Utca->Iranyitoszam\n"
                          "Iranyitoszam->Varos\n");
  const Decomposition schemas = {{"Varos", "Utca"}, {"Utca", "Iranyitoszam"}};
  const DependencySet dependencies = {{{"Varos", "Utca"}, {"Iranyitoszam"}, 0},
                                      {{"Iranyitoszam"}, {"Varos"}, 0}};
  // Both dependencies are lost here, as neither has all its names within one sub-schema and no
  // other dependency helps.
  const DesignByDefinition truth = design_by_definition(schemas, dependencies);
  std::string lost;
  for (std::size_t d = 0; d < dependencies.size(); ++d) {
    if (truth.statuses[d] != DependencyStatus::lost) continue;
    const FunctionalDependency& f = dependencies[d];
    std::string lhs;
    // The left side is written back to front, "Utca, Varos", so the answer is right only if the
    // order of names does not matter.
    for (auto name = f.lhs.rbegin(); name != f.lhs.rend(); ++name)
      lhs += (lhs.empty() ? "" : ", ") + *name;
    lost += (lost.empty() ? "" : "; ") + lhs + " -> " + f.rhs[0];
  }
  const auto answers = file("answers.txt", "elvész: " + lost + "\n");
  // Without --notation the names are read as whole words. The Hungarian question word is
  // understood although no --lang is given.
  const ToolRun run = explain({"--json", "--check", answers.string(), input.string()});
  // One question answered out of several is enough for status 0: questions left out do not count
  // against the answers.
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(json::parse(run.out)["right"], 1);
}

}  // namespace

namespace {

TEST_F(CheckE2eTest, AFolderIsGradedALinePerFileWithFeedback) {
  const auto input = file("sheet.txt", kSheet);
  std::filesystem::create_directory(dir_ / "answers");
  // The comma in the file name forces quotes in the CSV. "keys: AD" misses the key CD, so this
  // file alone brings the exit status to 1.
  file("answers/b, c.txt", "keys: AD\nlossless: no\n");
  file("answers/a.txt", right_answers());
  file("answers/.hidden", "keys: AD\n");
  // Feedback goes into the folder the answers come from, so files with this ending must not be
  // graded as answers on a later run.
  file("answers/old.feedback.txt", "keys: AD\n");
  const std::string folder = (dir_ / "answers").string();
  const ToolRun run = explain({"--notation", "letters", "--lang", "hu", "--check-all", folder,
                               "--feedback", folder, input.string()});
  EXPECT_EQ(run.exit_code, 1) << run.err;
  const std::string csv = without_cr(run.out);
  EXPECT_EQ(csv.substr(0, csv.find('\n')),
            "file,preserving,lost,lossless,keys,form-1,form-2,cover,3nf,bcnf,unreadable,right,"
            "total");
  // The header and two rows: the hidden file and the old feedback file get none.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3) << csv;
  // Questions the file does not answer, here cover, 3nf and bcnf, leave their fields empty; then
  // come 0 unreadable, 6 right and 6 in total.
  EXPECT_NE(csv.find("\na.txt,right,right,right,right,right,right,,,,0,6,6\n"), std::string::npos)
      << csv;
  // Each student's line and feedback are what --check gives for the file.
  for (const std::string name : {"a.txt", "b, c.txt"}) {
    const std::string answers = (dir_ / "answers" / name).string();
    const json one = json::parse(
        explain({"--notation", "letters", "--json", "--check", answers, input.string()}).out);
    // Appended rather than added up: GCC 12 warns wrongly of overlapping
    // copies in "," + std::to_string(...).
    std::string tail = ",";
    tail += std::to_string(one["right"].get<int>());
    tail += ',';
    tail += std::to_string(one["total"].get<int>());
    tail += '\n';
    const std::string row = name == "a.txt" ? "a.txt," : "\"b, c.txt\",";
    const std::size_t at = csv.find('\n' + row);
    ASSERT_NE(at, std::string::npos) << csv;
    // Finds the line feed that ends the row and steps back by the tail's length. The tail includes
    // its leading comma and the line feed, so a count of 16 could not pass for 6.
    EXPECT_EQ(csv.substr(csv.find('\n', at + 1) + 1 - tail.size(), tail.size()), tail) << csv;
    const ToolRun report =
        explain({"--notation", "letters", "--lang", "hu", "--check", answers, input.string()});
    EXPECT_EQ(without_cr(read_file(dir_ / "answers" / (name + ".feedback.txt"))),
              without_cr(report.out));
  }
  // The old feedback file keeps its content, being neither graded nor overwritten.
  EXPECT_EQ(read_file(dir_ / "answers" / "old.feedback.txt"), "keys: AD\n");
}

}  // namespace
