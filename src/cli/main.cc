// fdpreserve INPUT RESULT
//
// Reads a decomposition and a set of functional dependencies from INPUT,
// decides whether the decomposition preserves the dependencies and writes
// both, with the verdict, into RESULT.
//
// Exit codes: 0 done, 1 INPUT cannot be opened or read, 2 not exactly two
// arguments, 3 RESULT cannot be created or written, 4 out of memory.
#include <cstdio>
#include <fstream>
#include <new>
#include <string>
#include <system_error>

#include "fdpreserve/fdpreserve.h"

namespace {

// `message` and a line end on standard output, flushed at once.
void say(const char* message) {
  std::fputs(message, stdout);
  std::fflush(stdout);
}

int run(const std::string& input_path, const std::string& result_path) {
  // Neither the text nor the lines of the dependencies are needed after the
  // reading: the verdict and the result take the names alone.
  fdpreserve::ReadOptions lean;
  lean.lines = false;
  lean.keep_text = false;
  lean.multivalued = false;  // its own format: "A->>B" is a functional dependency
  fdpreserve::Decomposition input;
  try {
    input = fdpreserve::read(input_path, lean);
  } catch (const std::system_error&) {
    say("Hibas filenev.\n");
    return 1;
  }
  const bool verdict = fdpreserve::preserves(input);
  // The result file is opened only now, after the input has been read whole
  // and closed, so the same path may be given for both. It is a text-mode
  // stream, as the line ends of the result are the platform's.
  // Lines are built whole and flushed at once anyway; without a stream
  // buffer each goes to the file in one write, with no copy in between.
  std::ofstream result;
  result.rdbuf()->pubsetbuf(nullptr, 0);
  result.open(result_path, std::ios::out | std::ios::trunc);
  bool written = result.is_open() && fdpreserve::write_result(result, input, verdict);
  // The close reports the error of a last write that only it brings out.
  if (result.is_open()) {
    result.close();
    if (result.fail()) written = false;
  }
  if (!written) {
    say("Az output file nem hozhato letre.\n");
    return 3;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    say("2 parametert adjon meg!\n");
    return 2;
  }
  try {
    return run(argv[1], argv[2]);
  } catch (const std::bad_alloc&) {
    return 4;
  }
}
