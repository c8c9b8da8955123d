// fdpreserve INPUT RESULT
//
// Reads a decomposition and a set of functional dependencies from INPUT,
// decides whether the decomposition preserves the dependencies and writes
// both, with the verdict, into RESULT.
//
// Exit codes: 0 done, 1 INPUT cannot be opened or read, 2 not exactly two
// arguments, 3 RESULT cannot be created or written, 4 out of memory.
#include <cstdio>
#include <new>
#include <string>

#include "analysis/preservation/preservation.h"
#include "formats/reader.h"
#include "formats/writer.h"

using namespace fdpreserve::core;
using namespace fdpreserve::formats;

namespace {

int run(const std::string& input_path, const std::string& result_path) {
  InternedInput input;
  if (!read_input(input_path, input)) return 1;
  bool verdict = is_dependency_preserving(input);
  // The result file is opened only now, after the input has been read whole
  // and closed, so the same path may be given for both.
  if (!write_result(result_path, verdict, input)) return 3;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("2 parametert adjon meg!\n", stdout);
    std::fflush(stdout);
    return 2;
  }
  try {
    return run(argv[1], argv[2]);
  } catch (const std::bad_alloc&) {
    return 4;
  }
}
