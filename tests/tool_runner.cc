/*
 * Starts a program as a child process and collects its exit code and both output streams for a
 * test to compare. run_tool and run_explain pick the program, an environment variable winning over
 * the built path, and pass it to run_program. That forks, applies the settings in the child alone,
 * and reads the pipes to their end before waiting. The fixture supplies the directory in which
 * tests keep their files.
 */
#include "tool_runner.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// Takes over `fd` and closes it. End of file comes only when every write end of the pipe is
// closed.
std::string drain(int fd) {
  std::string bytes;
  char buffer[4096];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
    bytes.append(buffer, got);
  close(fd);
  return bytes;
}

}  // namespace

bool runs_other_command() {
  return std::getenv("FDPRESERVE_COMMAND") != nullptr;
}

bool runs_other_explain_command() {
  return std::getenv("FDPRESERVE_EXPLAIN_COMMAND") != nullptr;
}

// Binary mode keeps the bytes as they are; a file that cannot be opened reads as an empty string.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Only a CR directly before an LF goes: "a\r\r\n" becomes "a\r\n", and a lone CR stays.
std::string without_cr(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

ToolRun run_tool(const std::vector<std::string>& args, std::optional<rlim_t> address_space_limit) {
  const char* other = std::getenv("FDPRESERVE_COMMAND");
  return run_program(other ? other : FDPRESERVE_EXE, args, {address_space_limit, {}});
}

ToolRun run_explain(const std::vector<std::string>& args, const RunSettings& settings) {
  const char* other = std::getenv("FDPRESERVE_EXPLAIN_COMMAND");
  return run_program(other ? other : FDPRESERVE_EXPLAIN_EXE, args, settings);
}

ToolRun run_program(const std::string& program, const std::vector<std::string>& args,
                    const RunSettings& settings) {
  std::vector<std::string> command = {program};
  command.insert(command.end(), args.begin(), args.end());
  // These pointers lead into the strings of `command`, which must not change or grow until execv
  // has used them.
  std::vector<char*> argv;
  for (std::string& arg : command)
    argv.push_back(arg.data());
  argv.push_back(nullptr);

  int out_pipe[2];
  int err_pipe[2];
  if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) return {};
  pid_t child = fork();
  if (child == 0) {
    dup2(out_pipe[1], STDOUT_FILENO);
    dup2(err_pipe[1], STDERR_FILENO);
    close(out_pipe[0]);
    close(err_pipe[0]);
    for (const std::string& setting : settings.environment) {
      // For "LANG=C" the '=' is at 4, so the name is the first 4 characters and the value starts
      // at 5.
      std::size_t equals = setting.find('=');
      if (equals == std::string::npos) {
        unsetenv(setting.c_str());
      } else {
        setenv(setting.substr(0, equals).c_str(), setting.c_str() + equals + 1, 1);
      }
    }
    if (settings.address_space_limit) {
      // Soft and hard limit are set alike, so an unprivileged child cannot raise its own cap.
      rlimit limit{*settings.address_space_limit, *settings.address_space_limit};
      setrlimit(RLIMIT_AS, &limit);
    }
    execv(argv[0], argv.data());
    // Reached only if execv fails. _exit skips the exit handlers and stdio buffers copied from the
    // test process.
    _exit(127);
  }
  // While the parent held these write ends open, drain would never see end of file.
  close(out_pipe[1]);
  close(err_pipe[1]);
  ToolRun run;
  run.out = drain(out_pipe[0]);
  run.err = drain(err_pipe[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // Death by a signal maps as in a shell: signal 9 gives 137.
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

void ScratchDirectoryTest::SetUp() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "fdpreserve-test-XXXXXX").string();
  // mkdtemp replaces the six X in place, so `pattern` holds the real path afterwards.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
}

void ScratchDirectoryTest::TearDown() {
  // A test may have taken permissions away; give them back to remove it all.
  std::error_code ignored;
  std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(dir_, ignored);
}

std::filesystem::path ScratchDirectoryTest::file(const std::string& name,
                                                 const std::string& bytes) {
  std::filesystem::path path = dir_ / name;
  write_file(path, bytes);
  return path;
}
