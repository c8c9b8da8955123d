// Runs fdpreserve-explain --notation letters on exercise sheets: the answers
// must be those of the same input in the standard format, --convert must
// write that input so that fdpreserve reaches the same verdict, and what
// cannot be read must be an error naming its line and column.
//
// Under FDPRESERVE_LINE_END=crlf (a Windows build) the converted text must
// end its lines in CR LF, as every text the programs write there does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

const std::string kYes = "f\xFCgg\xF5s\xE9g\xF5rz\xF5";

ToolRun explain(const std::vector<std::string>& args) {
  return run_explain(args, {std::nullopt, {"LC_ALL", "LC_MESSAGES", "LANG=C"}});
}

// `text` with the line ends the program under test writes.
std::string platform_lines(const std::string& text) {
  const char* line_end = std::getenv("FDPRESERVE_LINE_END");
  if (line_end == nullptr || std::string(line_end) != "crlf") return text;
  std::string converted;
  for (char c : text) {
    if (c == '\n') converted += '\r';
    converted += c;
  }
  return converted;
}

// The document without the dependencies' lines, which differ between a
// sheet and its standard text.
json without_lines(json document) {
  for (json& dependency : document["dependencies"])
    dependency.erase("line");
  return document;
}

struct Sheet {
  const char* sheet;
  const char* standard;
};

const Sheet kSheets[] = {
    // The shipped lossless example, as a sheet writes it.
    {"R(ABCDE)\nF = {A -> C, B -> C, C -> D, DE -> C, CE -> A}\nρ = {AD, AB, BE, CDE, AE}\n",
     "A,D\nA,B\nB,E\nC,D,E\nA,E\n\nA->C\nB->C\nC->D\nD,E->C\nC,E->A\n"},
    // Preserving only through several sub-schemas; one sub-schema in 2NF.
    {"R1(AB)\nR2(BC)\nR3(CDE)\n\nA → B\nB → C\nC → A\nC -> D E\n",
     "A,B\nB,C\nC,D,E\n\nA->B\nB->C\nC->A\nC->D,E\n"},
    // Attributes with digits, commas inside sides, dependencies over lines.
    {"d = {A1A2B, {B, C}}\nF = {\n  A1, A2 -> B;\n  B -> C\n}\n",
     "A1,A2,B\nB,C\n\nA1,A2->B\nB->C\n"},
    // Lost dependency, lossy join.
    {"ABC, CD\nAB -> D; D -> A\n", "A,B,C\nC,D\n\nA,B->D\nD->A\n"},
};

using LettersEndToEnd = ScratchDirectoryTest;

TEST_F(LettersEndToEnd, SheetsGiveTheAnswersOfTheirStandardText) {
  int n = 0;
  for (const Sheet& s : kSheets) {
    SCOPED_TRACE(s.sheet);
    const std::string tag = std::to_string(++n);
    const fs::path sheet = file("sheet" + tag + ".txt", s.sheet);
    const fs::path standard = file("standard" + tag + ".txt", s.standard);

    const ToolRun as_sheet = explain({"--notation", "letters", "--json", sheet});
    const ToolRun as_standard = explain({"--json", standard});
    ASSERT_EQ(as_sheet.err, "");
    EXPECT_EQ(as_sheet.exit_code, as_standard.exit_code);
    EXPECT_EQ(without_lines(json::parse(as_sheet.out)),
              without_lines(json::parse(as_standard.out)));
    // The report names the sheet's own lines; --notation standard is the default.
    EXPECT_EQ(explain({"--notation", "standard", standard}).out, explain({standard}).out);

    const ToolRun converted = explain({"--notation", "letters", "--convert", sheet});
    EXPECT_EQ(converted.exit_code, 0);
    EXPECT_EQ(converted.err, "");
    EXPECT_EQ(converted.out, platform_lines(s.standard));

    // fdpreserve reads the converted text to the same verdict.
    const fs::path input = file("converted" + tag + ".txt", converted.out);
    const fs::path result = dir_ / ("result" + tag + ".txt");
    ASSERT_EQ(run_tool({input, result}).exit_code, 0);
    const std::string verdict = without_cr(read_file(result));
    const bool preserving = verdict.size() >= kYes.size() + 1 &&
                            verdict.substr(verdict.size() - kYes.size() - 1) == kYes + "\n" &&
                            verdict.find("nem " + kYes) == std::string::npos;
    EXPECT_EQ(preserving, as_sheet.exit_code == 0);
  }
}

TEST_F(LettersEndToEnd, ReportsNameTheSheetsLines) {
  const fs::path sheet = file("sheet.txt", "R(ABC)\n\nF = {A -> B;\n     B -> C}\nρ = {AB, AC}\n");
  const ToolRun run = explain({"--notation", "letters", sheet});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(without_cr(run.out).find("Lost: B -> C (line 4)\n"), std::string::npos) << run.out;
  const json document = json::parse(explain({"--notation", "letters", "--json", sheet}).out);
  EXPECT_EQ(document["dependencies"][0]["line"], 3);
  EXPECT_EQ(document["dependencies"][1]["line"], 4);
}

TEST_F(LettersEndToEnd, UnreadableSheetsAndBadOptions) {
  const fs::path bad = file("bad.txt", "ρ = {AB, BC}\nA -> B C -> D\n");
  const ToolRun run = explain({"--notation", "letters", bad});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(without_cr(run.err), "fdpreserve-explain: " + bad.string() +
                                     ": line 2, column 8: expected ',' or ';' between two "
                                     "dependencies\n");
  const ToolRun hungarian = explain({"--notation", "letters", "--lang", "hu", "--convert", bad});
  EXPECT_EQ(hungarian.exit_code, 2);
  EXPECT_EQ(hungarian.out, "");
  EXPECT_EQ(without_cr(hungarian.err),
            "fdpreserve-explain: " + bad.string() +
                ": 2. sor, 8. oszlop: két függőség közé , vagy ; kell\n");

  const fs::path good = file("good.txt", "AB\nA -> B\n");
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--convert", good},
           {"--notation", "letters", "--convert", "--json", good},
           {"--notation", "letters", "--convert", "--propose", "3nf", good},
           {"--notation", "sheet", good},
       }) {
    const ToolRun usage = explain(args);
    EXPECT_EQ(usage.exit_code, 2) << args[0];
    EXPECT_EQ(usage.out, "");
    EXPECT_NE(usage.err, "");
  }
  // The standard reader takes the sheet's text as it always did: AB is one name.
  EXPECT_EQ(json::parse(explain({"--json", good}).out)["schemas"][0], json::array({"AB"}));
}

TEST_F(LettersEndToEnd, ProposalsFromASheetAreInTheStandardFormat) {
  const fs::path sheet = file("sheet.txt", "R(ABCD)\nF = {A -> B; B -> C}\nρ = {ABCD}\n");
  const ToolRun run = explain({"--notation", "letters", "--propose", "3nf", sheet});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(without_cr(run.out), "A,B\nB,C\nA,D\n\nA->B\nB->C\n");
}

}  // namespace
