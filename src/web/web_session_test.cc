#include "web/web_session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/proposal/proposal.h"
#include "formats/explain_json.h"
#include "formats/proposal_output.h"
#include "formats/reader.h"
#include "formats/text_encoding.h"

namespace fdpreserve::web {
using namespace core;
using namespace formats;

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
      {"->> read as fdpreserve reads it", "A,B\nB,C\n\nA->>B\nB->C\n", "preserving",
       "A,B\nB,C\n\nA->B\nB->C\n\n" + kYes + "\n",
       "A,B\r\nB,C\r\n\r\nA->B\r\nB->C\r\n\r\n" + kYes + "\r\n"},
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
  InternedInput input = parse_input(bytes, /*note_lines=*/true);
  std::ostringstream file;
  EXPECT_TRUE(write_explanation_json(file, input, analyse_decomposition(input), encoding));
  return file.str();
}

// The explain tool's document without its last members, "attributes" and
// "lossless".
std::string without_lossless(const std::string& document) {
  std::size_t end = document.find(",\n \"attributes\": ");
  EXPECT_NE(end, std::string::npos) << document;
  return document.substr(0, end) + "}\n";
}

// All the explanation in one page is the explain tool's document without the
// lossless join, names decoded from the encoding the whole text is in;
// analyse() gives the same document without dependencies.
TEST(WebSession, ExplanationIsTheExplainDocument) {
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
      {"CR LF and a lost dependency", "A,B\r\nB,C\r\n\r\nA->B\r\nC->A\r\n", "utf-8",
       "\"missing\": [\"A\"]"},
      {"no dependencies", "A,B\n", "utf-8", "\"schemas\": [[\"A\",\"B\"]]"},
  };
  for (const Case& c : cases) {
    WebSession session;
    std::string verdict_only = session.analyse(c.bytes);
    session.explain(true);
    std::string whole = session.explanation_page(0, session.dependency_count());
    EXPECT_EQ(whole, without_lossless(explain_document(c.bytes))) << c.name;
    EXPECT_NE(whole.find(std::string("\"encoding\": \"") + c.encoding + "\""), std::string::npos)
        << c.name << ": " << whole;
    EXPECT_NE(whole.find(c.decoded), std::string::npos) << c.name << ": " << whole;
    // Without dependencies, the rest of the document is the same.
    std::string head = whole.substr(0, whole.find("\"dependencies\""));
    EXPECT_EQ(verdict_only.substr(0, head.size()), head) << c.name;
    EXPECT_NE(verdict_only.find("\"dependencies\": []"), std::string::npos) << verdict_only;
  }
}

// A page holds its dependencies with their file lines; "first_lost" counts
// within the page. The summary counts the statuses of all of them.
TEST(WebSession, PagesAndSummary) {
  WebSession session;
  session.analyse("A,B\nB,C\n\nA->B\nA->A\nB->C\nA->C\nX->B\n");
  EXPECT_EQ(session.dependency_count(), 5u);
  EXPECT_EQ(
      session.explain(true),
      "{\"trivial\": 1, \"local\": 2, \"derived\": 1, \"lost\": 1, \"first_lost\": 4, "
      "\"derived_steps\": true, "
      "\"attribute_count\": 4, \"attributes\": [\"A\",\"B\",\"C\",\"X\"], "
      "\"lossless\": {\"holds\": true, \"decided\": true, \"row\": 1, \"decided_by\": \"chase\", "
      "\"column_count\": 3, "
      "\"tableau_kept\": true, \"columns\": [\"A\",\"B\",\"C\"], "
      "\"tableau\": [[0, 0, 0], [2, 0, 0]], "
      "\"steps\": [{\"rows\": [1, 2], \"agree\": [\"B\"], \"equated\": [\"C\"]}], "
      "\"steps_complete\": true, \"key\": [\"A\"], \"repair\": [[\"A\",\"X\"]], "
      "\"repair_holds\": true, \"repair_basis\": \"checked\"}, "
      "\"keys\": {\"of_r\": [[\"A\"]], \"count\": 1, \"complete\": true, "
      "\"prime\": [\"A\"], \"prime_count\": 1, \"prime_complete\": true}, "
      "\"forms\": {\"counts\": {\"BCNF\": 2, \"3NF\": 0, \"2NF\": 0, \"1NF\": 0}, "
      "\"undecided\": 0, \"all\": true, \"schemas\": ["
      "{\"schema\": 1, \"names\": [\"A\",\"B\"], \"form\": \"BCNF\", \"decided\": true, "
      "\"keys\": [[\"A\"]], \"key_count\": 1, \"keys_complete\": true, \"violation\": null}, "
      "{\"schema\": 2, \"names\": [\"B\",\"C\"], \"form\": \"BCNF\", \"decided\": true, "
      "\"keys\": [[\"B\"]], \"key_count\": 1, \"keys_complete\": true, \"violation\": null}]}, "
      "\"design\": {\"lossless\": true, \"lossless_decided\": true, \"preserving\": false, "
      "\"lowest_form\": \"BCNF\", "
      "\"lowest_form_decided\": true}}");
  struct Case {
    std::size_t start;
    std::size_t count;
    std::string lines;  // the "line" fields of the page, in order
    const char* first_lost;
  };
  const Case cases[] = {
      {0, 2, "4,5", "null"}, {2, 2, "6,7", "null"}, {3, 9, "7,8", "1"},
      {4, 1, "8", "0"},      {5, 3, "", "null"},    {9, 1, "", "null"},
  };
  for (const Case& c : cases) {
    std::string page = session.explanation_page(c.start, c.count);
    std::string lines;
    for (std::size_t at = page.find("\"line\": "); at != std::string::npos;
         at = page.find("\"line\": ", at + 1)) {
      if (!lines.empty()) lines += ',';
      lines += page.substr(at + 8, page.find(',', at) - at - 8);
    }
    EXPECT_EQ(lines, c.lines) << c.start << "+" << c.count;
    EXPECT_NE(page.find(std::string("\"first_lost\": ") + c.first_lost), std::string::npos)
        << c.start << "+" << c.count << ": " << page;
  }
}

// Without derived steps a derived dependency has none; a lost one keeps its
// steps, its reached set and what is missing.
TEST(WebSession, ExplanationWithoutDerivedSteps) {
  WebSession session;
  session.analyse("A,B\nB,C\n\nA->B\nB->C\nA->C\nX->B\n");
  std::string summary = session.explain(false);
  EXPECT_NE(
      summary.find("\"derived\": 1, \"lost\": 1, \"first_lost\": 3, \"derived_steps\": false"),
      std::string::npos)
      << summary;
  std::string page = session.explanation_page(2, 2);
  EXPECT_NE(page.find("\"status\": \"derived\", \"steps\": []}"), std::string::npos) << page;
  EXPECT_NE(
      page.find("\"status\": \"lost\", \"steps\": [], \"reached\": [\"X\"], \"missing\": [\"B\"]"),
      std::string::npos)
      << page;
  session.explain(true);
  page = session.explanation_page(2, 1);
  EXPECT_NE(page.find("\"status\": \"derived\", \"steps\": [{\"schema\": 1"), std::string::npos)
      << page;
}

// The summary's lossless join: the tableau where the chase stopped (a row
// made whole, or the counterexample), the steps, a key of R and the
// sub-schema that makes the join lossless.
TEST(WebSession, SummaryHasTheLosslessJoin) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string lossless;
  };
  const Case cases[] = {
      {"lossless: B -> C makes row 1 whole", "A,B\nB,C\n\nB->C\n",
       R"({"holds": true, "decided": true, "row": 1, "decided_by": "chase", "column_count": 3, )"
       R"("tableau_kept": true, )"
       R"("columns": ["A","B","C"], "tableau": [[0, 0, 0], [2, 0, 0]], )"
       R"("steps": [{"rows": [1, 2], "agree": ["B"], "equated": ["C"]}], )"
       R"("steps_complete": true, "key": ["A","B"], "repair": [], "repair_holds": true, )"
       R"("repair_basis": "checked"})"},
      {"preserving but lossy: a key to add", "A,B\nB,C\n\nA->B\n",
       R"({"holds": false, "decided": true, "row": null, "decided_by": "chase", "column_count": 3, )"
       R"("tableau_kept": true, )"
       R"("columns": ["A","B","C"], "tableau": [[0, 0, 1], [2, 0, 0]], "steps": [], )"
       R"("steps_complete": true, "key": ["A","C"], "repair": [["A","C"]], "repair_holds": true, )"
       R"("repair_basis": "checked"})"},
      {"no sub-schema", "",
       R"({"holds": null, "decided": true, "row": null, "decided_by": null, "column_count": 0, )"
       R"("tableau_kept": false, )"
       R"("columns": null, "tableau": null, "steps": null, )"
       R"("steps_complete": true, "key": [], "repair": [], "repair_holds": true, )"
       R"("repair_basis": "checked"})"},
  };
  for (const Case& c : cases) {
    WebSession session;
    session.analyse(c.bytes);
    std::string summary = session.explain(true);
    EXPECT_NE(summary.find(", \"lossless\": " + c.lossless + ", \"keys\": "), std::string::npos)
        << c.name << ": " << summary;
  }
}

// Above 16 sub-schemas the summary leaves out the tableau and the steps,
// which the explain tool's document has.
TEST(WebSession, SummaryLeavesOutTheTableauOfLargeInputs) {
  std::string text;
  for (int i = 0; i < 17; ++i)
    text += "K,a" + std::to_string(i) + "\n";
  text += "\nK->a0\n";
  WebSession session;
  session.analyse(text);
  std::string summary = session.explain(true);
  EXPECT_NE(
      summary.find(
          R"("lossless": {"holds": false, "decided": true, "row": null, "decided_by": "chase", )"
          R"("column_count": 18, )"
          R"("tableau_kept": true, "columns": null, "tableau": null, "steps": null, )"
          R"("steps_complete": true, "key": ["K")"),
      std::string::npos)
      << summary;
  EXPECT_NE(explain_document(text).find("\"counterexample\": [[0, 0, 1,"), std::string::npos);
}

// The summary's keys and forms are the document's: here a form that the
// dependencies written within the sub-schema do not show, A -> C holding on
// {A, B, C} through H alone, and a design whose lowest form was not decided.
TEST(WebSession, SummaryHasTheKeysAndFormsOfTheDocument) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string members;  // from "keys" to the end of "design"
  };
  const Case cases[] = {
      {"A -> C through a name outside: 1NF", "A,B,C\nA,H\nH,C\n\nA->H\nH->C\n",
       R"("keys": {"of_r": [["A","B"]], "count": 1, "complete": true, )"
       R"("prime": ["A","B"], "prime_count": 2, "prime_complete": true}, )"
       R"("forms": {"counts": {"BCNF": 2, "3NF": 0, "2NF": 0, "1NF": 1}, "undecided": 0, )"
       R"("all": true, "schemas": [)"
       R"({"schema": 1, "names": ["A","B","C"], "form": "1NF", "decided": true, )"
       R"("keys": [["A","B"]], "key_count": 1, "keys_complete": true, )"
       R"("violation": {"lhs": ["A"], "rhs": ["C"], "key": ["A","B"]}}, )"
       R"({"schema": 2, "names": ["A","H"], "form": "BCNF", "decided": true, )"
       R"("keys": [["A"]], "key_count": 1, "keys_complete": true, "violation": null}, )"
       R"({"schema": 3, "names": ["H","C"], "form": "BCNF", "decided": true, )"
       R"("keys": [["H"]], "key_count": 1, "keys_complete": true, "violation": null}]}, )"
       R"("design": {"lossless": true, "lossless_decided": true, "preserving": true, "lowest_form": "1NF", )"
       R"("lowest_form_decided": true})"},
      {"3NF: C -> B with B prime", "A,B,C\n\nA,B->C\nC->B\n",
       R"("keys": {"of_r": [["A","B"], ["A","C"]], "count": 2, "complete": true, )"
       R"("prime": ["A","B","C"], "prime_count": 3, "prime_complete": true}, )"
       R"("forms": {"counts": {"BCNF": 0, "3NF": 1, "2NF": 0, "1NF": 0}, "undecided": 0, )"
       R"("all": true, "schemas": [)"
       R"({"schema": 1, "names": ["A","B","C"], "form": "3NF", "decided": true, )"
       R"("keys": [["A","B"], ["A","C"]], "key_count": 2, "keys_complete": true, )"
       R"("violation": {"lhs": ["C"], "rhs": ["B"], "key": null}}]}, )"
       R"("design": {"lossless": true, "lossless_decided": true, "preserving": true, "lowest_form": "3NF", )"
       R"("lowest_form_decided": true})"},
      {"no sub-schema: the empty set is the key of no name", "",
       R"("keys": {"of_r": [[]], "count": 1, "complete": true, )"
       R"("prime": [], "prime_count": 0, "prime_complete": true}, )"
       R"("forms": {"counts": {"BCNF": 0, "3NF": 0, "2NF": 0, "1NF": 0}, "undecided": 0, )"
       R"("all": true, "schemas": []}, )"
       R"("design": {"lossless": null, "lossless_decided": true, "preserving": true, "lowest_form": "BCNF", )"
       R"("lowest_form_decided": true})"},
  };
  for (const Case& c : cases) {
    WebSession session;
    session.analyse(c.bytes);
    std::string summary = session.explain(false);
    EXPECT_NE(summary.find(", " + c.members), std::string::npos) << c.name << ": " << summary;
    EXPECT_EQ(summary.substr(summary.size() - c.members.size() - 1), c.members + "}") << c.name;
  }
}

// How often `part` occurs in `text`.
std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++n;
  return n;
}

// Lists are cut: 8 of the 16 keys of A1 <-> B1, ..., A4 <-> B4, and 32 of the
// 70 prime names of a sub-schema of 70 names under no dependency.
TEST(WebSession, SummaryCutsLongListsOfKeys) {
  std::string text;
  for (int i = 0; i < 70; ++i) {
    if (i > 0) text += ',';
    text += 'n';
    text += std::to_string(i);
  }
  text += "\nA1,B1,A2,B2,A3,B3,A4,B4\n\n";
  for (int i = 1; i <= 4; ++i) {
    for (const char* pair : {"A->B", "B->A"}) {
      text += pair[0];
      text += std::to_string(i);
      text += "->";
      text += pair[3];
      text += std::to_string(i);
      text += '\n';
    }
  }
  WebSession session;
  session.analyse(text);
  const std::string summary = session.explain(false);
  const std::size_t keys_at = summary.find("\"keys\": {\"of_r\": ");
  const std::size_t prime_at = summary.find("\"prime\": ", keys_at);
  const std::size_t forms_at = summary.find("\"forms\": ", keys_at);
  ASSERT_TRUE(keys_at != std::string::npos && prime_at != std::string::npos &&
              forms_at != std::string::npos)
      << summary;
  // Each key of R holds n0 once.
  EXPECT_EQ(occurrences(summary.substr(keys_at, prime_at - keys_at), "\"n0\""), 8u) << summary;
  EXPECT_NE(summary.find("\"count\": 16, \"complete\": true", keys_at), std::string::npos);
  const std::size_t prime_end = summary.find(']', prime_at);
  EXPECT_EQ(occurrences(summary.substr(prime_at, prime_end - prime_at), "\",\""), 32u - 1u)
      << summary;
  EXPECT_NE(summary.find("\"prime_count\": 78, \"prime_complete\": true", prime_at),
            std::string::npos)
      << summary;
  const std::size_t second = summary.find("{\"schema\": 2, ", forms_at);
  ASSERT_NE(second, std::string::npos) << summary;
  const std::size_t key_count = summary.find("\"key_count\": 16, ", second);
  ASSERT_NE(key_count, std::string::npos) << summary;
  EXPECT_EQ(occurrences(summary.substr(second, key_count - second), "\"A1\"") +
                occurrences(summary.substr(second, key_count - second), "\"B1\""),
            8u + 2u)  // the sub-schema's names hold A1 and B1 once each
      << summary;
}

// Above 200 sub-schemas the summary counts the forms and lists only those
// below BCNF, the first 200 of them.
TEST(WebSession, SummaryListsTheFormsOfManySubSchemasBelowBcnfOnly) {
  struct Case {
    const char* name;
    std::size_t schemas;
    std::size_t below;  // every this-many-th sub-schema is in 1NF
    std::size_t listed;
    std::string counts;
  };
  const Case cases[] = {
      {"200: every one listed", 200, 100, 200,
       R"("counts": {"BCNF": 198, "3NF": 0, "2NF": 0, "1NF": 2}, "undecided": 0, "all": true)"},
      {"201: only those below BCNF", 201, 100, 2,
       R"("counts": {"BCNF": 199, "3NF": 0, "2NF": 0, "1NF": 2}, "undecided": 0, "all": false)"},
      {"the first 200 below BCNF", 450, 2, 200,
       R"("counts": {"BCNF": 225, "3NF": 0, "2NF": 0, "1NF": 225}, "undecided": 0, "all": false)"},
  };
  for (const Case& c : cases) {
    // Sub-schema s is {Ks, Ls, Vs}, in 1NF under Ks -> Vs, else in BCNF.
    std::string text;
    std::string dependencies;
    for (std::size_t s = 1; s <= c.schemas; ++s) {
      const std::string n = std::to_string(s);
      for (const char* name : {"K", ",L", ",V"}) {
        text += name;
        text += n;
      }
      text += '\n';
      if (s % c.below == 0) {
        for (const char* part : {"K", "->V"}) {
          dependencies += part;
          dependencies += n;
        }
        dependencies += '\n';
      }
    }
    WebSession session;
    text += '\n';
    text += dependencies;
    session.analyse(text);
    const std::string summary = session.explain(false);
    EXPECT_NE(summary.find(c.counts), std::string::npos) << c.name << ": " << summary;
    EXPECT_EQ(occurrences(summary, "{\"schema\": "), c.listed) << c.name;
    if (c.listed < c.schemas) {
      EXPECT_EQ(occurrences(summary, "\"form\": \"1NF\""), c.listed) << c.name;
      // The last one listed is the 200th below BCNF, or the last there is.
      const std::size_t last = std::min(c.schemas / c.below, std::size_t{200}) * c.below;
      EXPECT_NE(summary.find("{\"schema\": " + std::to_string(last) + ", "), std::string::npos)
          << c.name;
      EXPECT_EQ(summary.find("{\"schema\": " + std::to_string(last + c.below) + ", "),
                std::string::npos)
          << c.name;
    }
  }
}

TEST(WebSession, SummaryLeavesOutNamesOfLargeInputs) {
  std::string text = "S\n\n";
  for (int i = 0; i < 17; ++i) {
    text += 'a';
    text += std::to_string(i);
    text += "->b\n";
  }
  WebSession session;
  session.analyse(text);
  std::string summary = session.explain(true);
  EXPECT_NE(summary.find("\"attribute_count\": 19, \"attributes\": null"), std::string::npos)
      << summary;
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

// What fdpreserve-explain --propose writes on standard output for `bytes`,
// decoded as the page's text area holds it: read, detect, propose, write.
std::string proposal_text_of(std::string bytes, core::NormalForm goal) {
  text_from_file_bytes(bytes);
  const NameEncoding encoding = detect_encoding(bytes);
  const InternedInput input = parse_input(bytes, /*note_lines=*/true);
  const core::Proposal proposal = propose_design(input, goal);
  return to_utf8(proposal_text(input, proposal.schemas, dependency_section(bytes, input)),
                 encoding);
}

std::set<std::set<std::string>> schema_sets(const nlohmann::json& schemas) {
  std::set<std::set<std::string>> sets;
  for (const nlohmann::json& schema : schemas)
    sets.insert(schema.get<std::set<std::string>>());
  return sets;
}

// A 3NF synthesis preserves and joins losslessly; a BCNF decomposition of
// {Varos, Utca, Iranyitoszam} (city, street, postcode) under Varos, Utca ->
// Iranyitoszam and Iranyitoszam -> Varos has to split on the second and give
// up the first. The text is the explain tool's, the
// input's dependency lines kept and names decoded; the session's input stays
// as it was.
TEST(WebSession, ProposesADesignWithItsChecks) {
  const std::string zip_codes =
      "Varos,Utca\nUtca,Iranyitoszam\n\nVaros,Utca->Iranyitoszam\n"
      "Iranyitoszam->Varos\n";
  struct Case {
    const char* name;
    std::string bytes;
    bool bcnf;
    std::set<std::set<std::string>> schemas;
    bool key_added;
    std::vector<nlohmann::json> lost;
    bool preserving;
    const char* lowest_form;
  };
  const Case cases[] = {
      {"3NF: one sub-schema holds both",
       zip_codes,
       false,
       {{"Iranyitoszam", "Utca", "Varos"}},
       false,
       {},
       true,
       "3NF"},
      {"BCNF: Varos, Utca -> Iranyitoszam lost",
       zip_codes,
       true,
       {{"Iranyitoszam", "Varos"}, {"Iranyitoszam", "Utca"}},
       false,
       {{{"line", 4}, {"lhs", {"Varos", "Utca"}}, {"rhs", {"Iranyitoszam"}}}},
       false,
       "BCNF"},
      {"3NF: a key of R added",
       "A,B\nB,C\n\nA->B\n",
       false,
       {{"A", "B"}, {"A", "C"}},
       true,
       {},
       true,
       "BCNF"},
      {"3NF, code page 1250 names, CR LF",
       "\xE1rv\xEDz,T\xFBr\xF5\r\n\r\n\xE1rv\xEDz->T\xFBr\xF5\r\n",
       false,
       {{"\xC3\xA1rv\xC3\xADz", "T\xC5\xB1r\xC5\x91"}},
       false,
       {},
       true,
       "BCNF"},
  };
  for (const Case& c : cases) {
    WebSession session;
    session.analyse(c.bytes);
    const std::string result = session.result_file(false);
    const nlohmann::json summary = nlohmann::json::parse(session.propose(c.bcnf));
    EXPECT_EQ(summary["proposal"], c.bcnf ? "BCNF" : "3NF") << c.name;
    EXPECT_EQ(summary["nothing_to_propose"], false) << c.name;
    EXPECT_EQ(schema_sets(summary["schemas"]), c.schemas) << c.name;
    EXPECT_EQ(summary["schema_count"], c.schemas.size()) << c.name;
    EXPECT_EQ(summary["key_added"], c.key_added) << c.name;
    EXPECT_EQ(summary["lost"], nlohmann::json(c.lost)) << c.name;
    EXPECT_EQ(summary["lost_count"], c.lost.size()) << c.name;
    EXPECT_EQ(summary["design"], nlohmann::json({{"lossless", true},
                                                 {"lossless_decided", true},
                                                 {"preserving", c.preserving},
                                                 {"lowest_form", c.lowest_form},
                                                 {"lowest_form_decided", true}}))
        << c.name;
    EXPECT_EQ(summary["form_counts"][c.lowest_form], c.schemas.size()) << c.name;
    EXPECT_EQ(summary["cover_complete"], true) << c.name;
    EXPECT_EQ(summary["cover"].size(), summary["cover_count"]) << c.name;
    const core::NormalForm goal = c.bcnf ? core::NormalForm::boyce_codd : core::NormalForm::third;
    EXPECT_EQ(summary["text"], proposal_text_of(c.bytes, goal)) << c.name;
    EXPECT_EQ(session.result_file(false), result) << c.name;
  }
  // The text as a person reads it: sub-schema lines, an empty line, the
  // dependency lines as they stood, CR LF read as LF.
  WebSession session;
  session.analyse(cases[3].bytes);
  EXPECT_EQ(nlohmann::json::parse(session.propose(false))["text"],
            "T\xC5\xB1r\xC5\x91,\xC3\xA1rv\xC3\xADz\n\n\xC3\xA1rv\xC3\xADz->T\xC5\xB1r\xC5\x91\n");
}

// No sub-schema names anything: R is empty and there is nothing to propose.
// A last line without a line feed is a dependency line.
TEST(WebSession, ProposesNothingForAnEmptyRelation) {
  for (const char* bytes : {"", " \n", "A->B"}) {
    for (bool bcnf : {false, true}) {
      WebSession session;
      session.analyse(bytes);
      EXPECT_EQ(nlohmann::json::parse(session.propose(bcnf)),
                nlohmann::json({{"proposal", bcnf ? "BCNF" : "3NF"}, {"nothing_to_propose", true}}))
          << bytes;
    }
  }
}

// The lists of a large proposal are cut to their first 100 entries, with
// their counts: 150 dependencies a_i -> b_i give 150 sub-schemas {a_i, b_i}
// and a key of R, {a_0, ..., a_149}; 150 dependencies z -> a_i, z in no
// sub-schema, are lost in any design over R.
TEST(WebSession, ProposalSummaryCutsLongLists) {
  std::string text;
  std::string dependencies;
  for (int i = 0; i < 150; ++i) {
    const std::string n = std::to_string(i);
    text.append("a").append(n).append(",b").append(n).append("\n");
    dependencies.append("a").append(n).append("->b").append(n).append("\n");
    dependencies.append("z->a").append(n).append("\n");
  }
  text.append("\n").append(dependencies);
  WebSession session;
  session.analyse(text);
  const nlohmann::json summary = nlohmann::json::parse(session.propose(false));
  struct List {
    const char* name;
    const char* count_name;
    std::size_t count;
  };
  for (const List& list : {List{"schemas", "schema_count", 151}, List{"cover", "cover_count", 150},
                           List{"lost", "lost_count", 150}}) {
    EXPECT_EQ(summary[list.name].size(), 100u) << list.name;
    EXPECT_EQ(summary[list.count_name], list.count) << list.name;
  }
  EXPECT_EQ(summary["key_added"], true);
  EXPECT_EQ(summary["lost"][0]["lhs"], nlohmann::json({"z"}));
  EXPECT_EQ(summary["text"], proposal_text_of(text, core::NormalForm::third));
}

TEST(WebSession, ResultFollowsTheLatestInput) {
  WebSession session;
  session.analyse("A,B\n\nA->B\n");
  session.analyse("A\nB\n\nA->B\n");
  EXPECT_EQ(session.result_file(false), "A\nB\n\nA->B\n\n" + kNo + "\n");
}

}  // namespace

// A sheet is analysed as its standard text, with the sheet's lines; its
// proposal keeps the standard text's dependency lines; a text the notation
// cannot read leaves no input behind.
TEST(WebSession, ReadsExerciseSheets) {
  const std::string sheet = "R(ABCD)\n\nF = {A -> B; B -> C,\n     C -> A}\nρ = {AB, BCD}\n";
  const std::string standard = "A,B\nB,C,D\n\nA->B\nB->C\nC->A\n";
  WebSession letters;
  WebSession plain;
  const nlohmann::json read = nlohmann::json::parse(letters.analyse_letters(sheet));
  const nlohmann::json expected = nlohmann::json::parse(plain.analyse(standard));
  EXPECT_EQ(read["standard_text"], standard);
  EXPECT_EQ(read["verdict"], expected["verdict"]);
  EXPECT_EQ(read["schemas"], expected["schemas"]);
  letters.explain(true);
  plain.explain(true);
  nlohmann::json page = nlohmann::json::parse(letters.explanation_page(0, 3));
  nlohmann::json plain_page = nlohmann::json::parse(plain.explanation_page(0, 3));
  std::vector<int> lines;
  for (nlohmann::json& dependency : page["dependencies"]) {
    lines.push_back(dependency["line"].get<int>());
    dependency.erase("line");
  }
  for (nlohmann::json& dependency : plain_page["dependencies"])
    dependency.erase("line");
  EXPECT_EQ(lines, (std::vector<int>{3, 3, 4}));
  EXPECT_EQ(page, plain_page);
  for (bool bcnf : {false, true}) {
    EXPECT_EQ(nlohmann::json::parse(letters.propose(bcnf))["text"],
              nlohmann::json::parse(plain.propose(bcnf))["text"]);
  }
  EXPECT_EQ(letters.result_file(false), plain.result_file(false));

  const nlohmann::json error = nlohmann::json::parse(letters.analyse_letters("AB\nA => B\n"));
  EXPECT_EQ(error["notation_error"]["line"], 2);
  EXPECT_EQ(error["notation_error"]["column"], 3);
  EXPECT_EQ(error["notation_error"]["message"]["en"],
            "line 2, column 3: a dependency's arrow is -> or →, not '=>'");
  EXPECT_EQ(error["notation_error"]["message"]["hu"],
            "2. sor, 3. oszlop: a függőség nyila -> vagy →, nem „=>”");
  EXPECT_EQ(letters.dependency_count(), 0U);
}

}  // namespace fdpreserve::web
