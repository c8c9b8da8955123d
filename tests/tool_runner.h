// Running the built executables from a test: exit code, standard output and
// standard error, plus reading and writing the files they work on.
//
// FDPRESERVE_COMMAND and FDPRESERVE_EXPLAIN_COMMAND, when set in the
// environment, name other commands to run in place of the built fdpreserve
// and fdpreserve-explain (wrappers that start a Windows build, say).
#ifndef FDPRESERVE_TESTS_TOOL_RUNNER_H_
#define FDPRESERVE_TESTS_TOOL_RUNNER_H_

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A memory cap breaks the sanitizers' runtime, so tests that set one skip
// themselves in sanitized builds.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

struct ToolRun {
  int exit_code = -1;
  std::string out;
  std::string err;
};

struct RunSettings {
  std::optional<rlim_t> address_space_limit;  // caps the child's memory
  // "NAME=value" sets a variable for the child, "NAME" removes it.
  std::vector<std::string> environment;
};

// Runs `program` with `args`.
ToolRun run_program(const std::string& program, const std::vector<std::string>& args,
                    const RunSettings& settings = {});

// Runs fdpreserve with `args`; `address_space_limit` caps the child's memory.
ToolRun run_tool(const std::vector<std::string>& args,
                 std::optional<rlim_t> address_space_limit = std::nullopt);

// Runs fdpreserve-explain with `args`.
ToolRun run_explain(const std::vector<std::string>& args, const RunSettings& settings = {});

// True when FDPRESERVE_COMMAND replaces the built fdpreserve.
bool runs_other_command();

// True when FDPRESERVE_EXPLAIN_COMMAND replaces the built fdpreserve-explain.
bool runs_other_explain_command();

std::string read_file(const std::filesystem::path& path);

// `text` with CR LF line ends read as LF: a Windows build writes them.
std::string without_cr(const std::string& text);
void write_file(const std::filesystem::path& path, const std::string& bytes);

// A test with a fresh directory of its own, removed afterwards.
class ScratchDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes `bytes` to `name` in the directory and returns its path.
  std::filesystem::path file(const std::string& name, const std::string& bytes);

  std::filesystem::path dir_;
};

#endif  // FDPRESERVE_TESTS_TOOL_RUNNER_H_
