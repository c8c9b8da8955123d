// End-to-end checks of odd input bytes against the built executable.
//
// A byte 0x1A ends the text wherever it stands: a file with 0x1A inserted at
// position p must give the same result file as the same file cut off at p,
// whatever the rest after it holds. Inputs of 40 bytes with a 0x1A at each of
// their 41 positions cover the cut inside a name, among blanks, between the
// CR and the LF of a line end, on the empty line between the sections and
// inside an arrow.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;

class OddInput : public ScratchDirectoryTest {
 protected:
  // The result file the tool writes for `input`; a run that fails or prints
  // anything fails the test.
  std::string result_of(const std::string& input) {
    write_file(dir_ / "in.txt", input);
    fs::remove(dir_ / "out.txt");
    ToolRun run = run_tool({dir_ / "in.txt", dir_ / "out.txt"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    return read_file(dir_ / "out.txt");
  }
};

TEST_F(OddInput, EofByteAtAnyPositionEndsTheText) {
  struct Case {
    const char* name;
    std::string input;
  };
  const Case cases[] = {
      {"LF lines, blanks, ignored rest", "  A, B ,E\nE,G\n\nA -> B,E\nE->G\nG->A\n\nX->Y\n"},
      {"CR LF lines", "\r\n A,B\r\nB,E\r\n\r\nA->B\r\nB->E,A\r\nE->A\r\n\r\nZ\r\n"},
      {"high bytes, empty names, odd arrows, lone CRs",
       "\xE1,,k\xF3\n \t\n\xE1\n\n->\xE1\nA>B-E\n,->\xFF\n\t\nk\xF3"
       ",A\r\rA->B\r"},
  };
  for (const Case& c : cases) {
    for (std::size_t p = 0; p <= c.input.size(); ++p) {
      std::string with_eof = c.input;
      with_eof.insert(p, 1, '\x1A');
      EXPECT_EQ(result_of(with_eof), result_of(c.input.substr(0, p)))
          << c.name << ", 0x1A at " << p;
    }
  }
}

}  // namespace
