#include "web/web_session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "analysis/explanation.h"
#include "cli/explain_json.h"
#include "cli/reader.h"
#include "cli/text_encoding.h"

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

// What fdpreserve-explain --json prints for `bytes`: read, detect, explain,
// write to a file.
std::string explain_document(std::string bytes) {
  text_from_file_bytes(bytes);
  NameEncoding encoding = detect_encoding(bytes);
  InternedInput input = parse_input(bytes);
  std::FILE* file = std::tmpfile();
  EXPECT_NE(file, nullptr);
  EXPECT_TRUE(write_explanation_json(file, input, explain_preservation(input), encoding));
  std::rewind(file);
  std::string document;
  for (int c; (c = std::fgetc(file)) != EOF;)
    document.push_back(static_cast<char>(c));
  std::fclose(file);
  return document;
}

// The page gets the explain tool's document, names decoded from the
// encoding the whole text is in.
TEST(WebSession, AnalysisIsTheExplainDocument) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* encoding;
    const char* decoded;  // a name as the document spells it
  };
  const Case cases[] = {
      {"UTF-8 names", "A,\xC3\xA1rv\xC3\xADz\n\n\xC3\xA1rv\xC3\xADz->A\n", "utf-8",
       "\"\xC3\xA1rv\xC3\xADz\""},
      {"code page 1250 names", "A,\xE1rv\xEDz\n\xE1rv\xEDz,B\n\nA->B\n", "cp1250",
       "\"\xC3\xA1rv\xC3\xADz\""},
      {"CR LF and a lost dependency", "A,B\r\nB,C\r\n\r\nA->C\r\n", "utf-8",
       "\"missing\": [\"C\"]"},
  };
  for (const Case& c : cases) {
    WebSession session;
    std::string json = session.analyse(c.bytes);
    EXPECT_EQ(json, explain_document(c.bytes)) << c.name;
    EXPECT_NE(json.find(std::string("\"encoding\": \"") + c.encoding + "\""), std::string::npos)
        << c.name << ": " << json;
    EXPECT_NE(json.find(c.decoded), std::string::npos) << c.name << ": " << json;
  }
}

TEST(WebSession, DisplayTextIsTheReadTextInUtf8) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string shown;
  };
  const Case cases[] = {
      {"code page 1250", "\xE1rv\xEDz,\x8A\r\n", "\xC3\xA1rv\xC3\xADz,\xC5\xA0\n"},
      {"UTF-8 stays", "\xC5\x91\n\nA->B", "\xC5\x91\n\nA->B"},
      {"0x1A ends the text, a lone CR stays",
       "A\rB\n\x1A"
       "C\n",
       "A\rB\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WebSession::display_text(c.bytes), c.shown) << c.name;
  }
}

TEST(WebSession, ResultFollowsTheLatestInput) {
  WebSession session;
  session.analyse("A,B\n\nA->B\n");
  session.analyse("A\nB\n\nA->B\n");
  EXPECT_EQ(session.result_file(false), "A\nB\n\nA->B\n\n" + kNo + "\n");
}

}  // namespace
