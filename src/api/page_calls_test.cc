// What the page asks of the public library: reading without exceptions, the
// documents in parts and in brief, the result file with either line end,
// sheets' notation, students' sets of names and exercises drawn without
// exceptions. Each is checked against the whole call it parts or wraps.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "fdpreserve/exercise.h"
#include "fdpreserve/fdpreserve.h"

namespace fp = fdpreserve;

namespace {

using json = nlohmann::json;

// Lost, derived, local and trivial dependencies over a lossy join.
const char* const kMixed = "A,B\nB,C\nD,E\n\nA->C\nA->B\nB->C\nA->A\nD->A\nC->E\n";

// parse serves as the expected result: whichever way it goes for a sheet, try_parse has to report
// the same outcome as a value.
TEST(PageCalls, TryParseGivesWhatParseThrows) {
  fp::ReadOptions letters;
  letters.notation = fp::Notation::letters;
  // A dependency without a right side, two sheets with an unclosed bracket, and one complete
  // sheet.
  for (const char* sheet : {"R(ABC)\nρ = {AB, BC}\nF = {A -> }\n", "R(AB\n", "ρ = {AB, BC\n",
                            "R(ABC)\nρ = {AB, BC}\nF = {A -> B}\n"}) {
    // Called outside the try block, so an exception escaping from try_parse fails the test instead
    // of being taken for the one parse throws.
    const fp::Parsed parsed = fp::try_parse(sheet, letters);
    try {
      const fp::Decomposition thrown = fp::parse(sheet, letters);
      EXPECT_FALSE(parsed.error) << sheet;
      EXPECT_EQ(parsed.decomposition.schemas(), thrown.schemas()) << sheet;
      EXPECT_EQ(parsed.decomposition.dependencies(), thrown.dependencies()) << sheet;
      EXPECT_EQ(fp::input_text(parsed.decomposition), fp::input_text(thrown)) << sheet;
    } catch (const fp::NotationError& e) {
      // Fatal, because the lines below dereference the error.
      ASSERT_TRUE(parsed.error) << sheet;
      EXPECT_EQ(parsed.error->line(), e.line()) << sheet;
      EXPECT_EQ(parsed.error->column(), e.column()) << sheet;
      for (fp::Language language : {fp::Language::en, fp::Language::hu})
        EXPECT_EQ(parsed.error->message(language), e.message(language)) << sheet;
      // After an error the decomposition is empty; the part read before the error is not handed
      // out.
      EXPECT_EQ(parsed.decomposition.schema_count(), 0u) << sheet;
      EXPECT_EQ(parsed.decomposition.dependency_count(), 0u) << sheet;
    }
  }
}

TEST(PageCalls, RangesOfTheDocumentMakeTheWhole) {
  for (bool derived_steps : {false, true}) {
    fp::AnalyseOptions options;
    options.derived_steps = derived_steps;
    const fp::Analysis a = fp::analyse(fp::parse(kMixed), options);
    const json whole = json::parse(fp::to_json(a));
    json gathered = json::array();
    // Two windows of four over the six dependencies of kMixed: the first is full, and the second
    // asks for four but gets the last two. Joined in order, they must equal the whole list.
    for (std::size_t start = 0; start < 8; start += 4) {
      const json part = json::parse(fp::to_json(a, start, 4));
      for (const json& dependency : part["dependencies"])
        gathered.push_back(dependency);
      // Only the members up to "repair_preserves".
      EXPECT_FALSE(part.contains("lossless"));
      EXPECT_FALSE(part.contains("attributes"));
      EXPECT_FALSE(part.contains("forms"));
      EXPECT_EQ(part["schemas"], whole["schemas"]);
      EXPECT_EQ(part["repair"], whole["repair"]);
      // In a part, first_lost counts from the start of the window, and is null when the first lost
      // dependency lies elsewhere. In kMixed it is D->A at index 4: null in the first window, 4 -
      // 4 = 0 in the second.
      const std::size_t first = whole["first_lost"].get<std::size_t>();
      if (first >= start && first < start + 4) {
        EXPECT_EQ(part["first_lost"], first - start);
      } else {
        EXPECT_TRUE(part["first_lost"].is_null());
      }
    }
    EXPECT_EQ(gathered, whole["dependencies"]) << derived_steps;
    // A start past the end gives an empty list, not an error.
    EXPECT_TRUE(json::parse(fp::to_json(a, 99, 3))["dependencies"].empty());
    // This document needs only the decomposition and a yes or no. It must agree with the full one
    // on verdict and schemas, but its dependency list stays empty.
    const json verdict = json::parse(fp::verdict_json(a.decomposition(), a.preserving()));
    EXPECT_EQ(verdict["verdict"], whole["verdict"]);
    EXPECT_EQ(verdict["schemas"], whole["schemas"]);
    EXPECT_TRUE(verdict["dependencies"].empty());
  }
}

TEST(PageCalls, WithoutDerivedStepsTheVerdictsStay) {
  // A->D fits in no single sub-schema, but it follows through A->B, B->C and C->D, each of which
  // lies within one. These are the three steps expected below.
  const fp::Decomposition d = fp::parse("A,B\nB,C\nC,D\n\nA->D\nA->B\nB->C\nC->D\nD->A\n");
  const fp::Analysis traced = fp::analyse(d);
  fp::AnalyseOptions none;
  // The option may leave out the derivations only; statuses, join and keys have to come out the
  // same.
  none.derived_steps = false;
  const fp::Analysis bare = fp::analyse(d, none);
  // Fatal, since the step counts below make sense only for a derived dependency.
  ASSERT_EQ(traced.status(0), fp::Status::derived);
  EXPECT_EQ(traced.derivation(0).steps.size(), 3u);
  EXPECT_TRUE(bare.derivation(0).steps.empty());
  for (std::size_t k = 0; k < d.dependency_count(); ++k)
    EXPECT_EQ(bare.status(k), traced.status(k)) << k;
  EXPECT_EQ(bare.lossless(), traced.lossless());
  EXPECT_EQ(bare.keys().keys, traced.keys().keys);
  EXPECT_TRUE(json::parse(fp::to_json(bare))["dependencies"][0]["steps"].empty());
  EXPECT_EQ(json::parse(fp::to_json(traced))["dependencies"][0]["steps"].size(), 3u);
  // The summary says whether steps were recorded, so a reader can tell an empty list that was
  // asked for from a missing derivation.
  EXPECT_FALSE(json::parse(fp::summary_json(bare))["derived_steps"].get<bool>());
  EXPECT_TRUE(json::parse(fp::summary_json(traced))["derived_steps"].get<bool>());
}

TEST(PageCalls, SummaryAgreesWithTheAnalysis) {
  const fp::Analysis a = fp::analyse(fp::parse(kMixed));
  const json summary = json::parse(fp::summary_json(a));
  for (fp::Status status : fp::statuses())
    EXPECT_EQ(summary[fp::status_name(status)], a.count(status)) << fp::status_name(status);
  // Dereferenced without a check because kMixed does have a lost dependency, D->A.
  EXPECT_EQ(summary["first_lost"], *a.first_lost());
  EXPECT_EQ(summary["attributes"].get<fp::Names>(), a.decomposition().attributes());
  EXPECT_EQ(summary["lossless"]["holds"], *a.lossless());
  EXPECT_EQ(summary["lossless"]["columns"].get<fp::Names>(), a.chase().columns);
  // The tableau is compared cell by cell, with its rows in the same order as in the analysis.
  EXPECT_EQ(summary["lossless"]["tableau"].get<std::vector<std::vector<std::uint32_t>>>(),
            a.chase().tableau);
  EXPECT_EQ(summary["keys"]["of_r"].get<std::vector<fp::Names>>(), a.keys().keys);
  const std::vector<fp::FormVerdict> forms = a.forms();
  // Fatal, because the loop indexes both lists with the same s.
  ASSERT_EQ(summary["forms"]["schemas"].size(), forms.size());
  for (std::size_t s = 0; s < forms.size(); ++s) {
    EXPECT_EQ(summary["forms"]["schemas"][s]["form"], fp::form_name(forms[s].form)) << s;
  }
  EXPECT_EQ(summary["design"]["lowest_form"], fp::form_name(a.lowest_form()));
}

TEST(PageCalls, ProposalSummaryAgreesWithTheProposal) {
  const fp::Decomposition d = fp::parse(kMixed);
  // Each goal is run on the same input, and the counts are taken from the proposal itself, so the
  // test holds the summary to the proposal and not to fixed numbers.
  for (fp::NormalForm goal : {fp::NormalForm::third, fp::NormalForm::boyce_codd}) {
    const fp::Proposal p = fp::propose(d, goal);
    const json summary = json::parse(fp::summary_json(p));
    EXPECT_EQ(summary["proposal"], fp::form_name(goal));
    EXPECT_EQ(summary["schema_count"], p.decomposition().schema_count());
    EXPECT_EQ(summary["schemas"].get<std::vector<fp::Names>>(), p.decomposition().schemas());
    EXPECT_EQ(summary["cover_count"], p.cover().size());
    EXPECT_EQ(summary["lost_count"], p.checks().count(fp::Status::lost));
    EXPECT_EQ(summary["text"], fp::proposal_text(p));
  }
  // Input with nothing but blanks has nothing to propose. The whole object is compared, so the
  // summary may hold these two members and no others.
  const json nothing =
      json::parse(fp::summary_json(fp::propose(fp::parse(" \n"), fp::NormalForm::third)));
  EXPECT_EQ(nothing, json({{"proposal", "3NF"}, {"nothing_to_propose", true}}));
}

TEST(PageCalls, ResultFileAndTextAsTheReaderSeesThem) {
  // Windows line ends, a byte that is not valid UTF-8 together with a control character, and empty
  // input. The second literal is split before the C because C is a hexadecimal digit and would
  // otherwise become part of the \x1A escape.
  for (const char* input : {"A,B\r\nB,C\r\n\r\nA->C\r\n",
                            "A\xE9,B\n\nA\xE9->B\n\x1A"
                            "C\n",
                            ""}) {
    const fp::Decomposition d = fp::parse(input);
    for (bool verdict : {false, true}) {
      std::ostringstream written;
      ASSERT_TRUE(fp::write_result(written, d, verdict));
      std::string crlf;
      // Builds the expected file by putting a carriage return before each line feed of the
      // streamed one, so the two variants may differ in nothing but their line ends.
      for (char c : written.str()) {
        if (c == '\n') crlf += '\r';
        crlf += c;
      }
      EXPECT_EQ(fp::result_file(d, verdict), written.str()) << input;
      EXPECT_EQ(fp::result_file(d, verdict, "\r\n"), crlf) << input;
    }
    // The text as read, decoded as the names are.
    std::string decoded;
    // Rebuilds the sub-schema lines from the names, each converted with the encoding found for the
    // input. The converted text has to begin with exactly these lines, or the page would show
    // names that differ from its own text.
    for (const fp::Names& schema : d.schemas()) {
      for (std::size_t i = 0; i < schema.size(); ++i) {
        if (i > 0) decoded += ',';
        decoded += fp::to_utf8(schema[i], d.encoding());
      }
      decoded += '\n';
    }
    // rfind with position 0 tests for a prefix without searching the rest of the text.
    EXPECT_EQ(fp::utf8_text(input).rfind(decoded, 0), 0u) << input;
    // Converting the raw input directly must give the same as reading it first and converting the
    // kept text.
    EXPECT_EQ(fp::utf8_text(input), fp::to_utf8(fp::input_text(d), d.encoding())) << input;
  }
}

TEST(PageCalls, LettersTextReadsBackAsTheSameDecomposition) {
  fp::ReadOptions letters;
  letters.notation = fp::Notation::letters;
  // The first input has names out of alphabetical order and one with a digit, the second has no
  // dependencies, and the third uses C in a dependency although no sub-schema holds it.
  for (const char* input : {"C,A\nA,B2,D\n\nA->B2\nC,D->A\n", "A\n\n", "A,B\n\nA->C\n"}) {
    const fp::Decomposition d = fp::parse(input);
    const std::optional<std::string> sheet = fp::letters_text(d);
    // Fatal, because the sheet is dereferenced next.
    ASSERT_TRUE(sheet) << input;
    const fp::Decomposition back = fp::parse(*sheet, letters);
    EXPECT_EQ(back.schemas(), d.schemas()) << *sheet;
    // Names are compared as lists, so their order has to survive the trip as well.
    EXPECT_EQ(back.attributes(), d.attributes()) << *sheet;
    ASSERT_EQ(back.dependency_count(), d.dependency_count()) << *sheet;
    // Only the two sides are compared, since a sheet need not put a dependency on the same line as
    // the original text.
    for (std::size_t k = 0; k < d.dependency_count(); ++k) {
      EXPECT_EQ(back.dependency(k).lhs, d.dependency(k).lhs) << *sheet;
      EXPECT_EQ(back.dependency(k).rhs, d.dependency(k).rhs) << *sheet;
    }
  }
  // No sheet can be written for a name such as "name", nor for an input that has no names above
  // its dependencies; the call then returns nothing.
  EXPECT_FALSE(fp::letters_text(fp::parse("name,B\n\n")));
  EXPECT_FALSE(fp::letters_text(fp::parse("\n\nA->B\n")));
}

TEST(PageCalls, NameSetsAsStudentsWriteKeys) {
  struct Case {
    const char* text;
    std::vector<fp::Names> sets;
  };
  // A comma separates sets when names are written together, as in AB, CD, but separates names
  // inside brackets. A semicolon, or just a blank between bracketed sets, also divides them, and
  // empty text is no sets rather than an error.
  const Case cases[] = {
      {"AB, CD", {{"A", "B"}, {"C", "D"}}},
      {"{A,B}, {C,D}", {{"A", "B"}, {"C", "D"}}},
      {"(A,B) (C,D)", {{"A", "B"}, {"C", "D"}}},
      {"AB; CD", {{"A", "B"}, {"C", "D"}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    const fp::NameSets read = fp::parse_name_sets(c.text);
    EXPECT_FALSE(read.error) << c.text;
    ASSERT_EQ(read.sets.size(), c.sets.size()) << c.text;
    for (std::size_t i = 0; i < c.sets.size(); ++i) {
      // Names are sorted within a set before comparing, but the sets themselves must come in the
      // order written.
      fp::Names sorted = read.sets[i];
      std::sort(sorted.begin(), sorted.end());
      EXPECT_EQ(sorted, c.sets[i]) << c.text;
    }
  }
  // The first set is complete, yet it is not returned either: one error empties the whole result.
  const fp::NameSets broken = fp::parse_name_sets("{A,B}, {C");
  ASSERT_TRUE(broken.error);
  EXPECT_TRUE(broken.sets.empty());
  EXPECT_EQ(broken.error->line(), 1u);
  EXPECT_NE(broken.error->message(fp::Language::hu), broken.error->message(fp::Language::en));
}

TEST(PageCalls, DrawnExercisesAreTheThrownOnes) {
  fp::ExerciseOptions met;
  // A small request that can be met. Drawing twice with the same seed has to give the same texts,
  // which lets the two calls be compared.
  met.count = 3;
  met.seed = 7;
  const fp::ExerciseDraw drawn = fp::draw_exercises(met);
  // An empty reason is how success is told apart from a request that could not be met.
  EXPECT_EQ(drawn.unmet, "");
  EXPECT_EQ(drawn.texts, fp::exercise_texts(met));
  fp::ExerciseOptions one_schema;
  one_schema.schemas = 1;
  // The join of a single projection is that projection itself, so one sub-schema with a lossy join
  // is impossible.
  one_schema.lossless = false;
  fp::ExerciseOptions too_many;
  too_many.attributes = 40;
  for (const fp::ExerciseOptions& unmet : {one_schema, too_many}) {
    const fp::ExerciseDraw none = fp::draw_exercises(unmet);
    EXPECT_TRUE(none.texts.empty());
    try {
      fp::exercise_texts(unmet);
      // Reached only if nothing was thrown. FAIL records the failure and returns, so the catch
      // below does not swallow it.
      FAIL() << none.unmet;
    } catch (const std::invalid_argument& e) {
      // The reason given as a value has to be the very text of the exception.
      EXPECT_EQ(none.unmet, e.what());
    }
  }
}

TEST(PageCalls, JsonQuotedEscapesAsTheDocuments) {
  // A quote, a backslash, a tab, a control character and a two-byte UTF-8 letter: some need an
  // escape in JSON and some may stand as they are.
  const std::string name = std::string("a\"b\\c\td\x01") + "\xC3\xA9";
  const fp::Decomposition d = fp::make_decomposition({{name, "B"}}, {});
  const std::string document = fp::to_json(fp::analyse(d));
  // The quoted name has to occur in the document byte for byte, so both must choose the same
  // escape where JSON allows several. Parsing it back then shows that nothing was lost.
  EXPECT_NE(document.find(fp::json_quoted(name)), std::string::npos) << document;
  EXPECT_EQ(json::parse(fp::json_quoted(name)).get<std::string>(), name);
}

}  // namespace
