// What the programs ask of the public library beyond the analysis: the
// verdict alone and the result file, a lean reading, the text of an input,
// a sheet's error in both languages, and the writers on streams.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/reference/preservation_reference.h"
#include "analysis/reference/random_input.h"
#include "fdpreserve/fdpreserve.h"

namespace fp = fdpreserve;

namespace {

// "függőségőrző" in code page 1250.
const std::string kPreserving = "f\xFCgg\xF5s\xE9g\xF5rz\xF5";

// Puts commas between names only, so an empty list gives an empty string and one name gives no
// comma.
std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i)
    text += (i > 0 ? "," : "") + names[i];
  return text;
}

// The verdict is written as given and not computed here. A failed write is reported, but the text
// so far is still returned for comparison.
std::string result_of(const fp::Decomposition& d, bool verdict) {
  std::ostringstream out;
  EXPECT_TRUE(fp::write_result(out, d, verdict));
  return out.str();
}

TEST(ProgramCalls, VerdictAgreesWithTheStepByStepTest) {
  std::mt19937 random(20261218);
  // Counts the inputs that survive the filters below, so that the test cannot pass by skipping
  // them all.
  int compared = 0;
  for (int i = 0; i < 400; ++i) {
    const fdpreserve::core::SmallInput drawn = fdpreserve::core::random_small_input(random);
    std::string text;
    for (const auto& schema : drawn.decomposition)
      text += joined(schema) + "\n";
    // The blank line ends the sub-schemas; what follows is read as dependencies.
    text += "\n";
    for (const auto& dependency : drawn.dependencies)
      text += joined(dependency.lhs) + "->" + joined(dependency.rhs) + "\n";
    const fp::Decomposition d = fp::parse(text);
    // Only the inputs that this text reads back as drawn: an empty sub-schema
    // or blanks around a name would change them.
    std::vector<fp::Names> schemas(drawn.decomposition.begin(), drawn.decomposition.end());
    // The counts are compared first, which makes the indexes in the loop below valid on both
    // sides.
    if (d.schemas() != schemas || d.dependency_count() != drawn.dependencies.size()) continue;
    bool same = true;
    for (std::size_t k = 0; k < drawn.dependencies.size(); ++k) {
      same = same && d.dependency(k).lhs == drawn.dependencies[k].lhs &&
             d.dependency(k).rhs == drawn.dependencies[k].rhs;
    }
    if (!same) continue;
    ++compared;
    // The reference gets the input as drawn, not as parsed. That is fair only because the filters
    // above made sure the two are the same.
    EXPECT_EQ(fp::preserves(d), fdpreserve::core::is_dependency_preserving_step_by_step(
                                    drawn.decomposition, drawn.dependencies))
        << text;
  }
  // If a change to the generator or the reader made most inputs fall out, this fails instead of
  // leaving a few easy comparisons.
  EXPECT_GT(compared, 100);
}

TEST(ProgramCalls, ResultFileAsFdpreserveWritesIt) {
  struct Case {
    const char* input;
    bool verdict;
    std::string result;
  };
  // Blanks around names and arrows are not written. In the second case neither A,B nor B,C lets A
  // reach C, so the verdict is no and gets the prefix. Empty input preserves trivially and still
  // gets its two blank lines.
  const std::vector<Case> cases = {
      {"A, B\nB,C\n\nA ->B\nB-> C,A\n", true, "A,B\nB,C\n\nA->B\nB->C,A\n\n" + kPreserving + "\n"},
      {"A,B\nB,C\n\nA->C\n", false, "A,B\nB,C\n\nA->C\n\nnem " + kPreserving + "\n"},
      // An empty right side drops its line end; an empty left side the arrow.
      {"A,B\n\nA->\n->B\n", true, "A,B\n\nA->B\n\n" + kPreserving + "\n"},
      {"", true, "\n\n" + kPreserving + "\n"},
  };
  for (const Case& c : cases) {
    // Each case is read lean and in full, and both must give the same file: the writer may not
    // depend on the kept text or on line numbers.
    fp::ReadOptions lean;
    lean.lines = false;
    lean.keep_text = false;
    const fp::Decomposition d = fp::parse(c.input, lean);
    EXPECT_EQ(fp::preserves(d), c.verdict) << c.input;
    EXPECT_EQ(result_of(d, c.verdict), c.result) << c.input;
    EXPECT_EQ(result_of(fp::parse(c.input), c.verdict), c.result) << c.input;
  }
  std::ostringstream failed;
  // A stream that has already failed must be reported through the return value.
  failed.setstate(std::ios::badbit);
  EXPECT_FALSE(fp::write_result(failed, fp::parse("A\n\nA->A\n"), true));
}

TEST(ProgramCalls, LeanReadingKeepsNoLinesAndNoText) {
  // The uneven blanks are deliberate: they are what distinguishes the kept text from one written
  // anew out of the names.
  const std::string text = "A , B,C\n\nA ->  B\nB->C\n";
  fp::ReadOptions lean;
  lean.lines = false;
  lean.keep_text = false;
  const fp::Decomposition full = fp::parse(text);
  const fp::Decomposition thin = fp::parse(text, lean);
  EXPECT_EQ(thin.schemas(), full.schemas());
  EXPECT_EQ(full.dependency(0).line, 3u);
  EXPECT_EQ(thin.dependency(0).line, std::nullopt);
  // With the text kept, the input comes back byte for byte; without it, the next check expects the
  // plain form with no blanks.
  EXPECT_EQ(fp::input_text(full), text);
  EXPECT_EQ(fp::input_text(thin), "A,B,C\n\nA->B\nB->C\n");
  // A proposal of the thin one writes the dependencies as fdpreserve does.
  EXPECT_EQ(fp::proposal_text(fp::propose(full, fp::NormalForm::third)),
            "A,B\nB,C\n\nA ->  B\nB->C\n");
  // The same sub-schemas as from the full reading; only the spacing of the dependency differs,
  // since the original line is gone.
  EXPECT_EQ(fp::proposal_text(fp::propose(thin, fp::NormalForm::third)),
            "A,B\nB,C\n\nA->B\nB->C\n");
  // Lines without the text, and the text without lines.
  fp::ReadOptions lines_only;
  // The two options are independent: line numbers are still recorded when the text is not kept.
  lines_only.keep_text = false;
  EXPECT_EQ(fp::parse(text, lines_only).dependency(1).line, 4u);
  fp::ReadOptions text_only;
  text_only.lines = false;
  const fp::Decomposition kept = fp::parse(text, text_only);
  EXPECT_EQ(kept.dependency(1).line, std::nullopt);
  // The original spacing comes from the kept text, so it survives although no line numbers were
  // recorded.
  EXPECT_EQ(fp::proposal_text(fp::propose(kept, fp::NormalForm::third)),
            "A,B\nB,C\n\nA ->  B\nB->C\n");
}

TEST(ProgramCalls, SheetsAndTheirErrors) {
  fp::ReadOptions letters;
  letters.notation = fp::Notation::letters;
  const fp::Decomposition sheet = fp::parse("R(ABCDE)\nρ = {ABC, CDE}\n\nF = {A -> B}\n", letters);
  // Text from a sheet is given in the comma notation, not as the sheet was written.
  EXPECT_EQ(fp::input_text(sheet), "A,B,C\nC,D,E\n\nA->B\n");
  EXPECT_EQ(sheet.dependency(0).line, 4u) << "the sheet's line";
  letters.lines = false;
  // Switching line numbers off works for sheets as well.
  EXPECT_EQ(fp::parse("R(AB)\nρ = {AB}\nF = {A -> B}\n", letters).dependency(0).line, std::nullopt);
  try {
    // The dependency on the third line has no right side, which is an error in this notation.
    fp::parse("R(ABC)\nρ = {AB, BC}\nF = {A -> }\n", letters);
    FAIL() << "no exception";
  } catch (const fp::NotationError& e) {
    EXPECT_EQ(e.line(), 3u);
    // The column is taken from the exception, so the test requires message and accessor to agree
    // without fixing which column it is.
    const std::string where = "line 3, column " + std::to_string(e.column()) + ": ";
    EXPECT_EQ(e.message(fp::Language::en).rfind(where, 0), 0u) << e.message(fp::Language::en);
    EXPECT_EQ(e.message(fp::Language::en), e.what());
    EXPECT_NE(e.message(fp::Language::hu), e.message(fp::Language::en));
    // The Hungarian wording is left open, but it has to mention the line number.
    EXPECT_NE(e.message(fp::Language::hu).find('3'), std::string::npos);
  }
}

TEST(ProgramCalls, WritersOnStreamsGiveTheStrings) {
  const fp::Decomposition d = fp::parse("A,B\nB,C\nC,D\n\nA->C\nB->D\nA->D\n");
  const fp::Analysis a = fp::analyse(d);
  // Both values of the flag with both languages, four reports in all, each of which must equal the
  // string version.
  for (bool all : {false, true}) {
    for (fp::Language language : {fp::Language::en, fp::Language::hu}) {
      std::ostringstream report;
      EXPECT_TRUE(fp::write_report(report, a, {language, all}));
      EXPECT_EQ(report.str(), fp::to_report(a, {language, all}));
    }
  }
  std::ostringstream json;
  EXPECT_TRUE(fp::write_json(json, a));
  EXPECT_EQ(json.str(), fp::to_json(a));
  const fp::Proposal p = fp::propose(d, fp::NormalForm::boyce_codd);
  std::ostringstream proposal;
  EXPECT_TRUE(fp::write_json(proposal, p));
  EXPECT_EQ(proposal.str(), fp::to_json(p));
  std::ostringstream failed;
  // As with the result file, a write to a failed stream returns false instead of passing
  // unnoticed.
  failed.setstate(std::ios::badbit);
  EXPECT_FALSE(fp::write_json(failed, a));
}

TEST(ProgramCalls, ProposalSummaryCountsWhatTheProposalHas) {
  // A, B and C determine one another while D is determined by nothing, so D belongs to each key of
  // R.
  const fp::Decomposition d = fp::parse("A,B,C,D\n\nA->B\nB->C\nC->A\n");
  for (fp::NormalForm goal : {fp::NormalForm::third, fp::NormalForm::boyce_codd}) {
    const fp::Proposal p = fp::propose(d, goal);
    // The numbers are read from the proposal itself. The test fixes the wording and the plurals of
    // the summary, not the result of the algorithm.
    const std::size_t schemas = p.decomposition().schema_count();
    const std::size_t cover = p.cover().size();
    const std::size_t lost = p.checks().count(fp::Status::lost);
    const std::string en = fp::proposal_summary(p, fp::Language::en);
    // A count of exactly 1 takes the singular, both for sub-schemas and for the cover; other
    // counts take the plural.
    const std::string head =
        std::string(goal == fp::NormalForm::third ? "3NF synthesis: " : "BCNF decomposition: ") +
        std::to_string(schemas) + (schemas == 1 ? " sub-schema" : " sub-schemas") +
        " from a minimal cover of " + std::to_string(cover) +
        (cover == 1 ? " dependency" : " dependencies");
    EXPECT_EQ(en.rfind(head, 0), 0u) << en;
    // The 3 is the number of dependencies in the input, not the size of the minimal cover, which
    // may differ.
    EXPECT_NE(en.find("\nLost dependencies: " + std::to_string(lost) + " / 3\n"), std::string::npos)
        << en;
    const std::string hu = fp::proposal_summary(p, fp::Language::hu);
    // In Hungarian only the line with the lost dependencies is fixed, wherever it stands in the
    // summary.
    EXPECT_NE(hu.find("Elveszett függőségek: " + std::to_string(lost) + " / 3\n"),
              std::string::npos)
        << hu;
  }
}

}  // namespace
