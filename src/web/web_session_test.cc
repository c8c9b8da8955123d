#include "web/web_session.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kYes = "f\xFCgg\xF5s\xE9g\xF5rz\xF5";
const std::string kNo = "nem " + kYes;

// The bytes go through the same reading as a file's: CR LF, a lone CR, a
// byte 0x1A; the result file is the one of the input analysed last.
TEST(WebSession, AnalysesBytesAndWritesTheLastResult) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* verdict;
    std::string result_lf;
    std::string result_crlf;
  };
  const Case cases[] = {
      {"lost dependency", "A,B\nB,C\n\nA->C\nC->A\n", "not preserving",
       "A,B\nB,C\n\nA->C\nC->A\n\n" + kNo + "\n",
       "A,B\r\nB,C\r\n\r\nA->C\r\nC->A\r\n\r\n" + kNo + "\r\n"},
      {"CR LF read as LF, 0x1A ends the text",
       "A,B\r\nB,C\r\n\r\nA->B\r\n\x1A"
       "C->A\r\n",
       "preserving", "A,B\nB,C\n\nA->B\n\n" + kYes + "\n",
       "A,B\r\nB,C\r\n\r\nA->B\r\n\r\n" + kYes + "\r\n"},
      {"lone CR stays in a name", "A\rB\n\nA\rB->A\rB\n", "preserving",
       "A\rB\n\nA\rB->A\rB\n\n" + kYes + "\n", "A\rB\r\n\r\nA\rB->A\rB\r\n\r\n" + kYes + "\r\n"},
      {"empty text", "", "preserving", "\n\n" + kYes + "\n", "\r\n\r\n" + kYes + "\r\n"},
  };
  for (const Case& c : cases) {
    WebSession session;
    std::string json = session.analyse(c.bytes);
    EXPECT_NE(json.find(std::string("\"verdict\": \"") + c.verdict + "\""), std::string::npos)
        << c.name << ": " << json;
    EXPECT_EQ(session.result_file(false), c.result_lf) << c.name;
    EXPECT_EQ(session.result_file(true), c.result_crlf) << c.name;
  }
}

TEST(WebSession, ResultFollowsTheLatestInput) {
  WebSession session;
  session.analyse("A,B\n\nA->B\n");
  session.analyse("A\nB\n\nA->B\n");
  EXPECT_EQ(session.result_file(false), "A\nB\n\nA->B\n\n" + kNo + "\n");
}

}  // namespace
