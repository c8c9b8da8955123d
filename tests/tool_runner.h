// Running the built executable from a test: its exit code, standard output and
// standard error, plus reading and writing the files it works on.
//
// FDPRESERVE_COMMAND, when set in the environment, names another command to
// run in place of the built executable (a wrapper that starts a Windows build,
// say).
#ifndef FDPRESERVE_TESTS_TOOL_RUNNER_H_
#define FDPRESERVE_TESTS_TOOL_RUNNER_H_

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct ToolRun {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// Runs the tool with `args`; `address_space_limit` caps the child's memory.
ToolRun run_tool(const std::vector<std::string>& args,
                 std::optional<rlim_t> address_space_limit = std::nullopt);

// True when FDPRESERVE_COMMAND replaces the built executable.
bool runs_other_command();

std::string read_file(const std::filesystem::path& path);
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
