// Runs the built executable on small files and checks the result file bytes,
// standard output, standard error and the exit code.
//
// FDPRESERVE_COMMAND, when set, names another command to run in place of the
// built executable (a wrapper that starts a Windows build, say), and
// FDPRESERVE_LINE_END=crlf makes the expected result file and messages end
// their lines in CR LF.
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;

// Each test writes its input with file() into the scratch directory dir_, passes paths to run_tool
// as separate arguments and compares the outcome byte for byte. Expected output is written with LF
// and goes through lines(); files the tests create themselves are compared as they stand. A result
// normally lists the sub-schemas, an empty line, the dependencies, an empty line and then kYes or
// kNo. Several failing runs also check that an existing file keeps its content, which ties down
// when the tool may open the result.
const std::string kYes = "f\xFCgg\xF5s\xE9g\xF5rz\xF5";
const std::string kNo = "nem " + kYes;
const char kUsage[] = "2 parametert adjon meg!\n";
const char kBadInput[] = "Hibas filenev.\n";
const char kBadResult[] = "Az output file nem hozhato letre.\n";

// Unset, or set to anything but exactly crlf, means LF. The null test comes first because a
// std::string can't be built from a null pointer.
bool windows_line_ends() {
  const char* line_end = std::getenv("FDPRESERVE_LINE_END");
  return line_end != nullptr && std::string(line_end) == "crlf";
}

// `text` with its line ends as the tool under test writes them.
std::string lines(const std::string& text) {
  if (!windows_line_ends()) return text;
  std::string converted;
  for (char c : text) {
    // Pass text with bare LF: "A\n" becomes "A\r\n", but a CR already there would be doubled to
    // "\r\r\n".
    if (c == '\n') converted += '\r';
    converted += c;
  }
  return converted;
}

using EndToEnd = ScratchDirectoryTest;

TEST_F(EndToEnd, WorkedExample) {
  fs::path input = file("in.txt", "A,B,E\nE,G\n\nA->B,E\nE->G\n");
  ToolRun run = run_tool({input, dir_ / "out.txt"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(read_file(dir_ / "out.txt"), lines("A,B,E\nE,G\n\nA->B,E\nE->G\n\n" + kYes + "\n"));
}

TEST_F(EndToEnd, PathsAreUsedAsGiven) {
  fs::create_directory(dir_ / "sub dir");
  fs::path input = file("sub dir/in put, (1).txt", "A\n\nA->A\n");
  // Blanks, semicolon and quotes would split or change this name if a shell reinterpreted it on
  // the way.
  fs::path result = dir_ / "sub dir" / "out; 'x'.txt";
  ToolRun run = run_tool({input, result});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(read_file(result), lines("A\n\nA->A\n\n" + kYes + "\n"));
}

TEST_F(EndToEnd, VerdictsAndInputForms) {
  struct Case {
    const char* name;
    std::string input;
    std::string result;
  };
  // In the second case E->A fits in neither sub-schema, yet E gives B inside {B,E} and B gives A
  // inside {A,B}, so it is preserved. In the first, only {A,B} holds B and B gives nothing new
  // there, so B->E is lost. A hex escape swallows all hex digits after it, hence the split after
  // "\x1A" and the d written as \x64.
  const Case cases[] = {
      {"lost dependency", "A,B\nA,E\n\nB->E\n", "A,B\nA,E\n\nB->E\n\n" + kNo + "\n"},
      {"preserved only through several sub-schemas", "A,B\nB,E\n\nA->B\nB->E\nE->A\n",
       "A,B\nB,E\n\nA->B\nB->E\nE->A\n\n" + kYes + "\n"},
      {"left-side name outside every sub-schema", "A,B\n\nA,C->B\n",
       "A,B\n\nA,C->B\n\n" + kNo + "\n"},
      {"CR LF input, blanks, trailing comma, ignored rest",
       "\r\n  A, B ,E\r\nE,G,\r\n\r\nA, B -> E\r\nE->G,A\r\n\r\nX->Y\r\n",
       "A,B,E\nE,G\n\nA,B->E\nE->G,A\n\n" + kYes + "\n"},
      {"input order kept, test works on its own copies", "E,B,A\nG,E\n\nB,A->E\nE->G\n",
       "E,B,A\nG,E\n\nB,A->E\nE->G\n\n" + kYes + "\n"},
      {"empty file", "", "\n\n" + kYes + "\n"},
      {"0x1A first",
       "\x1A"
       "A\n\nA->B\n",
       "\n\n" + kYes + "\n"},
      {"blanks only: no sub-schema, one empty dependency", " \n\t\n", "\n\n" + kYes + "\n"},
      {"single line: no sub-schema, non-trivial dependency", "A->B", "\nA->B\n\n" + kNo + "\n"},
      {"single line: no sub-schema, trivial dependency", "A,B->A", "\nA,B->A\n\n" + kYes + "\n"},
      {"last schema line without line feed", "A,B\nE,G", "A,B\n\nE,G->\n" + kYes + "\n"},
      {"high bytes pass unchanged", "\xE1rv\xE9ny,k\xF3\x64\n\n\xE1rv\xE9ny->k\xF3\x64\n",
       "\xE1rv\xE9ny,k\xF3\x64\n\n\xE1rv\xE9ny->k\xF3\x64\n\n" + kYes + "\n"},
  };
  for (const Case& c : cases) {
    fs::path input = file("in.txt", c.input);
    ToolRun run = run_tool({input, dir_ / "out.txt"});
    EXPECT_EQ(run.exit_code, 0) << c.name;
    EXPECT_EQ(run.out, "") << c.name;
    EXPECT_EQ(read_file(dir_ / "out.txt"), lines(c.result)) << c.name;
  }
}

TEST_F(EndToEnd, ShippedExamples) {
  const std::pair<const char*, const std::string*> cases[] = {
      {"preserving.txt", &kYes},
      {"not-preserving.txt", &kNo},
  };
  for (const auto& [name, verdict] : cases) {
    ToolRun run = run_tool({fs::path(FDPRESERVE_EXAMPLES) / name, dir_ / "out.txt"});
    EXPECT_EQ(run.exit_code, 0) << name;
    std::string result = read_file(dir_ / "out.txt");
    // kNo ends with kYes, so the line feed in front is what keeps a "nem" verdict from passing as
    // a yes.
    std::string tail = lines("\n" + *verdict + "\n");
    // Has to stop the test: with a shorter result the unsigned subtraction below would wrap and
    // substr would throw.
    ASSERT_GE(result.size(), tail.size()) << name;
    EXPECT_EQ(result.substr(result.size() - tail.size()), tail) << name;
  }
}

TEST_F(EndToEnd, WrongArgumentCountTouchesNoFile) {
  fs::path input = file("in.txt", "A\n\nA->A\n");
  fs::path existing = file("existing.txt", "keep");
  // The two lists of three differ in order, so a tool that just took the first two arguments would
  // create new.txt in one and overwrite existing.txt in the other.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {input},
      {input, dir_ / "new.txt", existing},
      {input, existing, dir_ / "new.txt"},
  };
  for (const auto& args : cases) {
    ToolRun run = run_tool(args);
    EXPECT_EQ(run.exit_code, 2) << args.size();
    EXPECT_EQ(run.out, lines(kUsage));
    EXPECT_EQ(run.err, "");
    EXPECT_FALSE(fs::exists(dir_ / "new.txt"));
    EXPECT_EQ(read_file(existing), "keep");
  }
}

TEST_F(EndToEnd, UnreadableInputLeavesResultAlone) {
  fs::path existing = file("result.txt", "keep");
  fs::create_directory(dir_ / "a-directory");
  const fs::path inputs[] = {dir_ / "missing.txt", dir_ / "a-directory", ""};
  for (const fs::path& input : inputs) {
    // The input must be found unreadable before an existing result is truncated and before a new
    // one is created.
    for (const fs::path& result : {existing, dir_ / "new.txt"}) {
      ToolRun run = run_tool({input, result});
      EXPECT_EQ(run.exit_code, 1) << input;
      EXPECT_EQ(run.out, lines(kBadInput)) << input;
      EXPECT_EQ(run.err, "");
    }
    EXPECT_EQ(read_file(existing), "keep");
    EXPECT_FALSE(fs::exists(dir_ / "new.txt"));
  }
}

TEST_F(EndToEnd, ResultThatCannotBeWritten) {
  fs::path input = file("in.txt", "A\n\nA->A\n");
  fs::create_directory(dir_ / "a-directory");
  std::vector<fs::path> results = {dir_ / "missing-dir" / "out.txt", dir_ / "a-directory", ""};
  // /dev/full opens but fails writes for lack of space, which covers an error that shows only
  // after a successful open.
  if (!runs_other_command() && fs::exists("/dev/full")) results.push_back("/dev/full");
  for (const fs::path& result : results) {
    ToolRun run = run_tool({input, result});
    EXPECT_EQ(run.exit_code, 3) << result;
    EXPECT_EQ(run.out, lines(kBadResult)) << result;
    EXPECT_EQ(run.err, "");
  }
  EXPECT_FALSE(fs::exists(dir_ / "missing-dir"));
  EXPECT_EQ(read_file(input), "A\n\nA->A\n");
}

TEST_F(EndToEnd, ExistingResultIsTruncated) {
  fs::path input = file("in.txt", "A\n\nA->A\n");
  fs::path result = file("out.txt", std::string(1000, 'x'));
  ToolRun run = run_tool({input, result});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(read_file(result), lines("A\n\nA->A\n\n" + kYes + "\n"));
}

TEST_F(EndToEnd, SamePathForInputAndResult) {
  fs::path path = file("both.txt", "A,B\n\nA->B\n");
  // Works only if the input is read in full before the result is opened; truncating first would
  // lose A,B and A->B.
  ToolRun run = run_tool({path, path});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(read_file(path), lines("A,B\n\nA->B\n\n" + kYes + "\n"));
}

TEST_F(EndToEnd, OutOfMemoryEndsWithCode4AndLeavesResultAlone) {
  if (kSanitized || runs_other_command()) {
    GTEST_SKIP() << "needs a plain native build: a memory cap breaks the sanitizer runtime";
  }
  // Eight million one-byte names: 16 MB of input, about 64 MB in memory.
  std::string schema;
  for (int i = 0; i < 8'000'000; ++i)
    schema += "a,";
  fs::path input = file("big.txt", schema + "\n\na->a\n");
  fs::path result = file("out.txt", "keep");
  // The cap of 32 MiB lies above the file's size and below what the parsed names need, so memory
  // runs out before the result is touched.
  ToolRun run = run_tool({input, result}, rlim_t{32} << 20);
  EXPECT_EQ(run.exit_code, 4);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(read_file(result), "keep");
  // The same input runs through without the cap.
  ToolRun unlimited = run_tool({input, result});
  // The run above overwrites out.txt, so it must follow the check for "keep"; its success ties
  // code 4 to the cap, not the input.
  EXPECT_EQ(unlimited.exit_code, 0);
}

}  // namespace
