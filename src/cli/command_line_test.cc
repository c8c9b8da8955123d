#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace fdpreserve::cli {

namespace {

// Walks `words` (the program's name first) and writes down what it finds:
// "operand W", "option N" for an option that takes no value, and
// "option N = V" for one of `valued`, or "option N: none" when its value is
// missing.
std::vector<std::string> walk(std::vector<std::string> words, const std::set<std::string>& valued) {
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  CommandLine line("prog", static_cast<int>(argv.size()), argv.data());
  std::vector<std::string> found;
  while (line.next()) {
    if (line.operand()) {
      found.push_back("operand " + std::string(line.word()));
      continue;
    }
    const std::string name(line.name());
    if (valued.count(name) == 0) {
      found.push_back("option " + name + (line.has_value() ? " (with =)" : ""));
      continue;
    }
    const std::optional<std::string_view> value = line.value();
    found.push_back("option " + name + (value ? " = " + std::string(*value) : ": none"));
  }
  return found;
}

TEST(CommandLine, OperandsOptionsAndTheirValues) {
  struct Case {
    std::vector<std::string> words;
    std::vector<std::string> found;
  };
  const std::set<std::string> valued = {"--budget", "--seed"};
  const Case cases[] = {
      {{"prog"}, {}},
      {{"prog", "in.txt"}, {"operand in.txt"}},
      {{"prog", "--budget", "5", "in.txt"}, {"option --budget = 5", "operand in.txt"}},
      {{"prog", "in.txt", "--budget=5"}, {"operand in.txt", "option --budget = 5"}},
      {{"prog", "--budget="}, {"option --budget = "}},
      {{"prog", "--seed=a=b"}, {"option --seed = a=b"}},
      {{"prog", "--seed", "--json"}, {"option --seed = --json"}},
      {{"prog", "--json", "-", "x"}, {"option --json", "operand -", "operand x"}},
      {{"prog", "--json=yes"}, {"option --json (with =)"}},
      {{"prog", "-q"}, {"option -q"}},
      {{"prog", "--", "--json", "-", "--"}, {"operand --json", "operand -", "operand --"}},
      {{"prog", "--json", "--", "--budget=5"}, {"option --json", "operand --budget=5"}},
      {{"prog", "", "x"}, {"operand ", "operand x"}},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& word : c.words)
      line += "[" + word + "]";
    SCOPED_TRACE(line);
    testing::internal::CaptureStderr();
    EXPECT_EQ(walk(c.words, valued), c.found);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
}

// An option whose value is missing at the end of the line gives nothing and
// says so, in the program's name.
TEST(CommandLine, MissingValueIsAComplaint) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(walk({"prog", "in.txt", "--budget"}, {"--budget"}),
            (std::vector<std::string>{"operand in.txt", "option --budget: none"}));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "prog: option --budget needs a value; see --help\n");

  testing::internal::CaptureStderr();
  complain_as("fdpreserve-explain", "unknown option --x");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "fdpreserve-explain: unknown option --x\n");
}

}  // namespace

}  // namespace fdpreserve::cli
