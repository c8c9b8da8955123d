// Runs the built fdpreserve-explain on small files and checks its report, its
// JSON (read back by a JSON parser), standard error and the exit status.
//
// FDPRESERVE_EXPLAIN_COMMAND, when set, names another command to run in
// place of the built program (a wrapper that starts a Windows build, say);
// its line ends may then be CR LF, which the checks here ignore.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// FDPRESERVE_EXAMPLES has to be a macro that expands to a string literal: the path is built by
// joining two adjacent literals at compile time.
const std::string kNotPreservingExample = FDPRESERVE_EXAMPLES "/not-preserving.txt";
const std::string kPreservingExample = FDPRESERVE_EXAMPLES "/preserving.txt";

// Runs with the language fixed by the environment, as a user's shell would.
ToolRun explain(const std::vector<std::string>& args,
                std::vector<std::string> environment = {"LC_ALL", "LC_MESSAGES", "LANG=C"}) {
  // The first member of the braces is a memory cap, absent here. The program looks at LC_ALL,
  // LC_MESSAGES and LANG in that order, so the two entries without a value must leave their
  // variables undecided for LANG to count. Dropping CR here lets the tests below compare whole
  // texts with plain line feeds.
  ToolRun run = run_explain(args, {std::nullopt, std::move(environment)});
  run.out = without_cr(run.out);
  run.err = without_cr(run.err);
  return run;
}

// The newline put in front lets the first line match like any later one: in "a\nb\n" the line "a"
// is found as "\na\n". A last line without its own newline does not match, so an unfinished line
// counts as missing.
bool has_line(const std::string& text, const std::string& line) {
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

using ExplainEndToEnd = ScratchDirectoryTest;

// The whole report, byte for byte.
TEST_F(ExplainEndToEnd, NotPreservingExampleReport) {
  ToolRun run = explain({kNotPreservingExample});
  // Status 1 is an answer, not a failure: the input was read and a dependency is lost. That is why
  // standard error stays empty.
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "");
  // The chase takes no step because the two tableau rows share a value only on Utca, and neither
  // dependency has Utca alone as its left side. Each lost dependency gets its own pair of rows: t2
  // differs from t1 exactly on the attributes that were not reached. The three-attribute repair
  // holds both sides of both dependencies, and it also contains a key, so the full repair adds
  // nothing.
  EXPECT_EQ(run.out, R"(Verdict: nem függőségőrző (not dependency-preserving)
  Not every dependency follows from the dependencies that hold within the sub-schemas.
Lost dependencies: 2 / 2

Lost: Varos, Utca -> Iranyitoszam (line 4)
  Missing: Iranyitoszam
  Reached within the sub-schemas: Utca, Varos
  Steps: none; no sub-schema adds anything to the left side.
  Counterexample: two rows that agree exactly on the reached attributes.
  They satisfy every dependency that holds within the sub-schemas, yet break this one:
        Utca  Varos  Iranyitoszam
    t1  0     0      0
    t2  0     0      1

Lost: Iranyitoszam -> Varos (line 5)
  Missing: Varos
  Reached within the sub-schemas: Iranyitoszam
  Steps: none; no sub-schema adds anything to the left side.
  Counterexample: two rows that agree exactly on the reached attributes.
  They satisfy every dependency that holds within the sub-schemas, yet break this one:
        Iranyitoszam  Varos
    t1  0             0
    t2  0             1
    (every other attribute: 0 in t1, 1 in t2)

Repair: add these sub-schemas and the decomposition is dependency-preserving (checked):
  Iranyitoszam, Utca, Varos

Lossless join: nem veszteségmentes (lossy)
  No row of the chase becomes distinguished on every attribute.
  Steps: none.
  The tableau where the chase stopped (a: the distinguished value, bi: a value of row i):
    row  Iranyitoszam  Utca  Varos
      1  b1            a     a
      2  a             a     b2
  Counterexample: this tableau, read as a relation, satisfies every dependency on the
  attributes of the sub-schemas, yet the join of its projections also holds the row that
  is a everywhere, which it lacks.
Key of all the attributes: Iranyitoszam, Utca
Full repair: nothing more to add; the join is lossless too (checked).

Keys and normal forms (under every dependency that follows on each set of attributes):
  Keys of all the attributes: {Iranyitoszam, Utca}, {Utca, Varos}
  Prime attributes: Iranyitoszam, Utca, Varos
  Sub-schema 1 {Varos, Utca}: BCNF; keys: {Utca, Varos}
  Sub-schema 2 {Utca, Iranyitoszam}: BCNF; keys: {Iranyitoszam, Utca}
Design: lossy, not dependency-preserving, lowest normal form BCNF
)");
}

TEST_F(ExplainEndToEnd, AllShowsHowEachDependencyIsPreserved) {
  ToolRun run = explain({"--all", kPreservingExample});
  // The status follows preservation alone: this input exits with 0 although its join is lossy.
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "");
  // Both chase steps use Kurzus -> Oktato. They turn the Oktato value of rows 2 and 3 into a, and
  // then no two rows that still differ on a right side agree on its left side, so the chase stops
  // with b values left in every row. The last dependency shows why one sub-schema may not be
  // enough: Kurzus has to be gained in sub-schema 2 before sub-schema 1 can give Oktato.
  EXPECT_EQ(run.out, R"(Verdict: függőségőrző (dependency-preserving)
  Every dependency follows from the dependencies that hold within the sub-schemas.
Lost dependencies: 0 / 5

Lossless join: nem veszteségmentes (lossy)
  No row of the chase becomes distinguished on every attribute.
  Steps:
    1. rows 1 and 2 agree on Kurzus, which determines Oktato
    2. rows 1 and 3 agree on Kurzus, which determines Oktato
  The tableau where the chase stopped (a: the distinguished value, bi: a value of row i):
    row  Hallgato  Idopont  Jegy  Kurzus  Oktato  Terem
      1  b1        b1       b1    a       a       a
      2  b2        a        b2    a       a       a
      3  a         b3       a     a       a       b3
  Counterexample: this tableau, read as a relation, satisfies every dependency on the
  attributes of the sub-schemas, yet the join of its projections also holds the row that
  is a everywhere, which it lacks.
Key of all the attributes: Hallgato, Idopont, Kurzus
Full repair: also add this sub-schema, a key of all the attributes, and the decomposition
  is dependency-preserving with a lossless join (checked):
  Hallgato, Idopont, Kurzus

Keys and normal forms (under every dependency that follows on each set of attributes):
  Keys of all the attributes: {Hallgato, Idopont, Kurzus}, {Hallgato, Idopont, Terem}
  Prime attributes: Hallgato, Idopont, Kurzus, Terem
  Sub-schema 1 {Kurzus, Oktato, Terem}: 1NF; keys: {Kurzus, Terem}
    breaks 2NF: Kurzus -> Oktato: a proper part of the key {Kurzus, Terem}, and the right side is not prime
  Sub-schema 2 {Kurzus, Idopont, Terem}: BCNF; keys: {Idopont, Kurzus}, {Idopont, Terem}
  Sub-schema 3 {Hallgato, Kurzus, Jegy}: BCNF; keys: {Hallgato, Kurzus}
Design: lossy, dependency-preserving, lowest normal form 1NF

Preserved:
  Kurzus -> Oktato (line 5): local, sub-schema 1 {Kurzus, Oktato, Terem} holds both sides
  Idopont, Terem -> Kurzus (line 6): local, sub-schema 2 {Kurzus, Idopont, Terem} holds both sides
  Hallgato, Kurzus -> Jegy (line 7): local, sub-schema 3 {Hallgato, Kurzus, Jegy} holds both sides
  Kurzus, Idopont -> Terem (line 8): local, sub-schema 2 {Kurzus, Idopont, Terem} holds both sides
  Idopont, Terem -> Oktato (line 9): derived through several sub-schemas:
    1. sub-schema 2 {Kurzus, Idopont, Terem}: from Idopont, Terem gains Kurzus
    2. sub-schema 1 {Kurzus, Oktato, Terem}: from Kurzus, Terem gains Oktato
)");
}

TEST_F(ExplainEndToEnd, JsonReadsBackWithEveryMember) {
  // CR LF line ends, a dependency line with empty sides, and a rest after the
  // second empty line that is not read.
  fs::path input = file(
      "in.txt", "A,B\r\nB,C\r\n\r\nA->B\r\nB->C\r\nA->C\r\nB->B\r\nC,A->D\r\n->\r\n\r\nX->Y\r\n");
  // The path turns into a std::string implicitly, which works where the native path type is a char
  // string; elsewhere it needs .string().
  ToolRun run = explain({"--json", input});
  // D lies in neither sub-schema, so C,A -> D cannot be kept and the status is 1, even though the
  // join turns out lossless below.
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "");
  const json doc = json::parse(run.out);
  EXPECT_EQ(doc["verdict"], "not preserving");
  EXPECT_EQ(doc["encoding"], "utf-8");
  EXPECT_EQ(doc["schemas"], json::parse(R"([["A","B"],["B","C"]])"));
  const json& deps = doc["dependencies"];
  // Six means that the line with two empty sides counts as a dependency and X->Y, after the second
  // empty line, does not. The assertion stops the test here, before the indexing below could go
  // past the end.
  ASSERT_EQ(deps.size(), 6u);
  EXPECT_EQ(deps[0], json::parse(R"({"line":4,"lhs":["A"],"rhs":["B"],"status":"local",
                                     "schema":1})"));
  // Sub-schemas are numbered from 1 in the JSON, as in the report, while the arrays themselves are
  // indexed from 0.
  EXPECT_EQ(deps[1]["schema"], 2);
  // "from" lists just the part of the reached attributes that lies in the step's sub-schema: the
  // second step starts from B, although A and B are both reached by then.
  EXPECT_EQ(deps[2], json::parse(R"({"line":6,"lhs":["A"],"rhs":["C"],"status":"derived",
      "steps":[{"schema":1,"from":["A"],"gained":["B"]},{"schema":2,"from":["B"],"gained":["C"]}]})"));
  // A right side contained in the left one is reported as trivial, ahead of "local", although
  // sub-schema 1 holds B.
  EXPECT_EQ(deps[3], json::parse(R"({"line":7,"lhs":["B"],"rhs":["B"],"status":"trivial"})"));
  // "lhs" keeps the order of the input, C before A, while "reached" is sorted. Sub-schema 2 gives
  // no step: it could gain C from B, but C is on the left side already.
  EXPECT_EQ(deps[4], json::parse(R"({"line":8,"lhs":["C","A"],"rhs":["D"],"status":"lost",
      "steps":[{"schema":1,"from":["A"],"gained":["B"]}],"reached":["A","B","C"],"missing":["D"]})"));
  // An empty right side is contained in any left side, the empty one included.
  EXPECT_EQ(deps[5], json::parse(R"({"line":9,"lhs":[],"rhs":[],"status":"trivial"})"));
  EXPECT_EQ(doc["first_lost"], 4);
  // The repair is the lost dependency's two sides in one sub-schema, sorted, which makes that
  // dependency local.
  EXPECT_EQ(doc["repair"], json::parse(R"([["A","C","D"]])"));
  EXPECT_EQ(doc["repair_preserves"], true);
  // B -> C makes the first row whole; D lies outside every sub-schema.
  EXPECT_EQ(doc["attributes"], json::parse(R"(["A","B","C"])"));
  // Row 1 starts with a on A and B, row 2 with a on B and C. They agree on B, so B -> C equates
  // their C values and row 1 becomes a everywhere; hence "row" is 1 and there is no
  // counterexample. A determines B and then C, which makes it the key.
  EXPECT_EQ(doc["lossless"],
            json::parse(R"({"holds":true,"decided":true,"row":1,"counterexample":null,
      "steps":[{"rows":[1,2],"agree":["B"],"equated":["C"]}],"steps_complete":true,
      "key":["A"],"repair":[],"repair_holds":true,
      "decided_by":"chase","repair_basis":"checked"})"));

  ToolRun preserving = explain({"--json", "--all", kPreservingExample});
  EXPECT_EQ(preserving.exit_code, 0);
  const json ok = json::parse(preserving.out);
  EXPECT_EQ(ok["verdict"], "preserving");
  // Null rather than a number, since 0 would name the first dependency.
  EXPECT_TRUE(ok["first_lost"].is_null());
  EXPECT_EQ(ok["repair"], json::array());
  EXPECT_EQ(ok["attributes"],
            json::parse(R"(["Hallgato","Idopont","Jegy","Kurzus","Oktato","Terem"])"));
  // The columns follow "attributes", and 0 stands for the distinguished value a, i for bi. Row 1,
  // [1,1,1,0,0,0], is therefore b1 b1 b1 a a a, the same row the text report prints for this
  // example.
  EXPECT_EQ(ok["lossless"], json::parse(R"({"holds": false, "decided": true, "row": null,
      "counterexample": [[1, 1, 1, 0, 0, 0], [2, 0, 2, 0, 0, 0], [0, 3, 0, 0, 0, 3]],
      "steps": [{"rows": [1, 2], "agree": ["Kurzus"], "equated": ["Oktato"]},
                {"rows": [1, 3], "agree": ["Kurzus"], "equated": ["Oktato"]}],
      "steps_complete": true, "key": ["Hallgato","Idopont","Kurzus"],
      "repair": [["Hallgato","Idopont","Kurzus"]], "repair_holds": true,
      "decided_by": "chase", "repair_basis": "checked"})"));
  // Each member once: the parser keeps only the last of two that share a name.
  const std::string lossless_member =
      preserving.out.substr(preserving.out.find("\"lossless\""),
                            preserving.out.find("\"keys\"") - preserving.out.find("\"lossless\""));
  for (const char* member : {"\"holds\"", "\"counterexample\"", "\"steps_complete\"", "\"key\""}) {
    // The names are searched with their quotes, so "key" does not match inside a longer name. If
    // the first search fails, first + 1 wraps round to 0 and the second one just scans the whole
    // slice again, so a missing member fails the first check alone.
    std::size_t first = lossless_member.find(member);
    EXPECT_NE(first, std::string::npos) << member;
    EXPECT_EQ(lossless_member.find(member, first + 1), std::string::npos) << member;
  }
  // Sub-schema 1 {Kurzus, Oktato, Terem}: Kurzus -> Oktato, Kurzus a proper
  // part of its key, breaks 2NF.
  EXPECT_EQ(ok["keys"], json::parse(R"({"of_r": [["Hallgato","Idopont","Kurzus"],
      ["Hallgato","Idopont","Terem"]], "complete": true,
      "prime": ["Hallgato","Idopont","Kurzus","Terem"], "prime_complete": true})"));
  // The forms come in the order of the sub-schemas, one for each, and the checks below index into
  // them.
  ASSERT_EQ(ok["forms"].size(), 3u);
  EXPECT_EQ(ok["forms"][0], json::parse(R"({"form": "1NF", "decided": true,
      "keys": [["Kurzus","Terem"]], "keys_complete": true,
      "violation": {"lhs": ["Kurzus"], "rhs": ["Oktato"], "key": ["Kurzus","Terem"]}})"));
  EXPECT_EQ(ok["forms"][1]["form"], "BCNF");
  EXPECT_TRUE(ok["forms"][1]["violation"].is_null());
  // The design sums up the parts above: the lowest form is that of sub-schema 1, though the other
  // two reach BCNF.
  EXPECT_EQ(ok["design"],
            json::parse(R"({"lossless": false, "lossless_decided": true, "preserving": true,
      "lowest_form": "1NF", "lowest_form_decided": true})"));

  // No sub-schema: no join to test.
  ToolRun empty = explain({"--json", file("empty.txt", "")});
  // The lossless part is copied out of a temporary document; a reference here would dangle after
  // this statement.
  const json none = json::parse(empty.out)["lossless"];
  // Null with "decided" true means that there is nothing to decide. A join left open by the budget
  // also has null, but with "decided" false, so a reader of the JSON needs both members.
  EXPECT_TRUE(none["holds"].is_null());
  EXPECT_EQ(none["decided"], true);
  EXPECT_EQ(none["key"], json::array());
}

// One sub-schema in each form, each with the dependency that keeps it from
// the next one up.
TEST_F(ExplainEndToEnd, JsonGivesEachFormWithItsWitness) {
  // Status 0: dependencies may be preserved however low the normal forms are.
  ToolRun run = explain({"--json", FDPRESERVE_EXAMPLES "/normal-forms.txt"});
  EXPECT_EQ(run.exit_code, 0);
  const json doc = json::parse(run.out);
  EXPECT_EQ(doc["forms"], json::parse(R"([
      {"form": "BCNF", "decided": true, "keys": [["A"]], "keys_complete": true, "violation": null},
      {"form": "3NF", "decided": true, "keys": [["C","D"],["C","E"]], "keys_complete": true,
       "violation": {"lhs": ["E"], "rhs": ["D"], "key": null}},
      {"form": "2NF", "decided": true, "keys": [["F"]], "keys_complete": true,
       "violation": {"lhs": ["G"], "rhs": ["H"], "key": null}},
      {"form": "1NF", "decided": true, "keys": [["I","J"]], "keys_complete": true,
       "violation": {"lhs": ["I"], "rhs": ["K"], "key": ["I","J"]}}])"));
  // The groups share no attribute, so a key of everything joins one key of each: 1 x 2 x 1 x 1
  // gives two.
  EXPECT_EQ(doc["keys"]["of_r"], json::parse(R"([["A","C","D","F","I","J"],
                                                 ["A","C","E","F","I","J"]])"));
  EXPECT_EQ(doc["design"],
            json::parse(R"({"lossless": false, "lossless_decided": true, "preserving": true,
      "lowest_form": "1NF", "lowest_form_decided": true})"));

  // A small budget leaves forms undecided but never claims too much.
  ToolRun cut = explain({"--json", "--budget", "0", FDPRESERVE_EXAMPLES "/normal-forms.txt"});
  const json low = json::parse(cut.out);
  // Ordered from weakest to strongest, so that a position in this list can be compared as a
  // strength.
  const std::vector<std::string> order = {"1NF", "2NF", "3NF", "BCNF"};
  // A name outside the list gets rank 4, above BCNF, so an unexpected form in the cut run fails
  // the comparison below instead of passing as a low one.
  auto rank = [&](const json& form) {
    return std::find(order.begin(), order.end(), form.get<std::string>()) - order.begin();
  };
  ASSERT_EQ(low["forms"].size(), 4u);
  for (std::size_t s = 0; s < 4; ++s) {
    const json& form = low["forms"][s];
    // An undecided form is a lower bound: it may fall short of the form found with the full budget
    // but must not exceed it.
    EXPECT_LE(rank(form["form"]), rank(doc["forms"][s]["form"]));
    if (form["decided"] == true) {
      EXPECT_EQ(form["form"], doc["forms"][s]["form"]);
    }
    // A violation proves that the next form up is out of reach, so it may appear just where the
    // form is settled.
    EXPECT_TRUE(form["violation"].is_null() || form["decided"] == true);
  }
  // The quick tests still find the join lossy at no cost (no row holds the
  // names that no dependency brings in), but the chase that would give the
  // counterexample is cut, and the report says so.
  EXPECT_EQ(low["lossless"]["holds"], false);
  // Decided without a counterexample is a valid combination, so code that reads the JSON must not
  // expect a tableau whenever "holds" is false.
  EXPECT_EQ(low["lossless"]["decided"], true);
  EXPECT_TRUE(low["lossless"]["counterexample"].is_null());
  // The message is wrapped over two lines, so it is searched for as one piece with its inner
  // newline instead of through has_line.
  EXPECT_NE(explain({"--budget", "0", FDPRESERVE_EXAMPLES "/normal-forms.txt"})
                .out.find("  Counterexample: no row can become distinguished on every attribute; "
                          "the chase that\n  gives the tableau did not finish within the work "
                          "budget (see --budget).\n"),
            std::string::npos);
  // Where they cannot decide, the join is left open: no verdict, and the
  // report and the design line say so, in either language.
  const std::string lossless = FDPRESERVE_EXAMPLES "/lossless.txt";
  const json open = json::parse(explain({"--json", "--budget", "0", lossless}).out);
  // Here null means not known, and the design summary below has to carry the same null and
  // "decided" false.
  EXPECT_TRUE(open["lossless"]["holds"].is_null());
  EXPECT_EQ(open["lossless"]["decided"], false);
  EXPECT_EQ(open["design"]["lossless_decided"], false);
  EXPECT_TRUE(open["design"]["lossless"].is_null());
  // The leading newline ties each text to the start of a line. The design texts stop after a comma
  // because the rest of that line depends on the other results.
  const std::pair<const char*, std::vector<std::string>> open_lines[] = {
      {"en",
       {"\nLossless join: not decided within the work budget (see --budget)\n",
        "\nDesign: lossless join not decided, "}},
      {"hu",
       {"\nVeszteségmentes felbontás: a munkakereten belül nem dőlt el (lásd --budget)\n",
        "\nA felbontás: a veszteségmentesség nem dőlt el, "}},
  };
  for (const auto& [language, lines] : open_lines) {
    const ToolRun report = explain({"--lang", language, "--budget", "0", lossless});
    for (const std::string& line : lines)
      EXPECT_NE(report.out.find(line), std::string::npos) << language << ": " << line;
  }
  // A budget that is not a number is a usage error, with the status of the other bad options.
  EXPECT_EQ(explain({"--budget", "x", FDPRESERVE_EXAMPLES "/normal-forms.txt"}).exit_code, 2);
}

TEST_F(ExplainEndToEnd, NamesAreDecodedAndEscaped) {
  // "Város" and "Irányítószám" in code page 1250 and in UTF-8.
  const std::string cp1250 = "V\xE1ros,Ir\xE1ny\xEDt\xF3sz\xE1m\n\nIr\xE1ny\xEDt\xF3sz\xE1m->X\n";
  // X lies in no sub-schema, so the dependency is lost whatever the encoding, and its decoded name
  // must show up in a "Lost" line.
  const std::string utf8 =
      "V\xC3\xA1ros,Ir\xC3\xA1ny\xC3\xADt\xC3\xB3sz\xC3\xA1m\n\n"
      "Ir\xC3\xA1ny\xC3\xADt\xC3\xB3sz\xC3\xA1m->X\n";
  // The output is UTF-8 for both inputs, so one expected line serves the two files; this source
  // has to be stored as UTF-8 as well.
  const std::string lost_line = "Lost: Irányítószám -> X (line 3)";

  ToolRun from_cp1250 = explain({file("cp.txt", cp1250)});
  EXPECT_TRUE(has_line(from_cp1250.out, lost_line)) << from_cp1250.out;
  EXPECT_TRUE(has_line(from_cp1250.out, "Names read as code page 1250 (Central European Windows)."))
      << from_cp1250.out;
  ToolRun from_utf8 = explain({file("u.txt", utf8)});
  EXPECT_TRUE(has_line(from_utf8.out, lost_line)) << from_utf8.out;
  // The note about the code page is for names that were not read as UTF-8, so it must be absent
  // here.
  EXPECT_EQ(from_utf8.out.find("code page 1250"), std::string::npos);

  // Forced, the other encoding reads the same bytes differently.
  ToolRun forced = explain({"--encoding", "cp1250", file("u2.txt", utf8)});
  // Each two-byte letter becomes two characters: the bytes C3 A1 of "á" read as "Ă" and "ˇ", which
  // are C4 82 and CB 87 when written out in UTF-8.
  EXPECT_TRUE(has_line(
      forced.out,
      "Lost: Ir\xC4\x82\xCB\x87ny\xC4\x82\xC2\xADt\xC4\x82\xC5\x82sz\xC4\x82\xCB\x87m -> X "
      "(line 3)"))
      << forced.out;

  // An undefined byte of the code page, a quote, a backslash and a control
  // byte: valid JSON with each escaped, and a note in the report.
  fs::path odd = file("odd.txt", "a\x98\n\"q\\\x01\n\na\x98->\"q\\\x01\n");
  const json doc = json::parse(explain({"--json", odd}).out);
  // A lone byte 98 cannot stand in UTF-8, so the file falls to the code page without any option.
  EXPECT_EQ(doc["encoding"], "cp1250");
  EXPECT_EQ(doc["schemas"], json::parse(R"([["a\ufffd"], ["\"q\\\u0001"]])"));
  ToolRun report = explain({odd});
  EXPECT_TRUE(has_line(report.out,
                       "Names read as code page 1250 (Central European Windows). Bytes it does "
                       "not define are shown as \xEF\xBF\xBD."))
      << report.out;
  // The report escapes less than the JSON: the quote and the name's own backslash stay as they
  // are, and the control byte becomes \x01, which accounts for the two backslashes in a row.
  EXPECT_TRUE(has_line(report.out, "Lost: a\xEF\xBF\xBD -> \"q\\\\x01 (line 4)")) << report.out;
}

TEST_F(ExplainEndToEnd, LanguageFromOptionOrEnvironment) {
  const std::string hungarian = "Eredmény: nem függőségőrző";
  // The English verdict quotes the Hungarian term too, so the word in front of it is what tells
  // the languages apart.
  const std::string english_start = "Verdict: nem függőségőrző";
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> environment;
    bool expect_hungarian;
  };
  // The cases also fix the precedence: --lang=en wins over a Hungarian LC_ALL, and both spellings,
  // with a space and with "=", are accepted.
  const Case cases[] = {
      {{"--lang", "hu"}, {"LC_ALL", "LC_MESSAGES", "LANG=C"}, true},
      {{"--lang=en"}, {"LC_ALL=hu_HU.UTF-8"}, false},
      {{}, {"LC_ALL", "LC_MESSAGES", "LANG=hu_HU.UTF-8"}, true},
      {{}, {"LC_ALL=C", "LANG=hu_HU.UTF-8"}, false},        // the first one set decides
      {{}, {"LC_ALL=", "LC_MESSAGES=hu", "LANG=C"}, true},  // an empty one is not set
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back(kNotPreservingExample);
    ToolRun run = explain(args, c.environment);
    EXPECT_EQ(run.exit_code, 1);
    if (c.expect_hungarian) {
      EXPECT_TRUE(has_line(run.out, hungarian)) << run.out;
      EXPECT_TRUE(has_line(run.out, "Elveszett: Varos, Utca -> Iranyitoszam (4. sor)"));
      EXPECT_TRUE(has_line(
          run.out,
          "Javítás: ezekkel a részsémákkal kiegészítve a felbontás függőségőrző (ellenőrizve):"));
    } else {
      // rfind with position 0 can match at the very start and nowhere else, which makes it a
      // prefix test; the English line goes on after this text, so has_line would not find it.
      EXPECT_EQ(run.out.rfind(english_start, 0), 0u) << run.out;
    }
  }
}

TEST_F(ExplainEndToEnd, UsageErrorsAndUnreadableInputsExitWith2) {
  // A directory exists and yet cannot be read as an input, which is a different failure from the
  // missing file in the table.
  fs::create_directory(dir_ / "a dir");
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{}, "fdpreserve-explain: no INPUT given; see --help\n"},
      {{"--nope", kPreservingExample}, "fdpreserve-explain: unknown option '--nope'; see --help\n"},
      {{kPreservingExample, kPreservingExample},
       "fdpreserve-explain: only one INPUT may be given; see --help\n"},
      {{"--lang", "de", kPreservingExample},
       "fdpreserve-explain: --lang takes en or hu, not 'de'\n"},
      {{"--encoding=latin2", kPreservingExample},
       "fdpreserve-explain: --encoding takes utf-8 or cp1250, not 'latin2'\n"},
      {{kPreservingExample, "--lang"},
       "fdpreserve-explain: option --lang needs a value; see --help\n"},
      {{"--json=yes", kPreservingExample},
       "fdpreserve-explain: option --json takes no value; see --help\n"},
      {{(dir_ / "missing.txt").string()},
       "fdpreserve-explain: cannot read '" + (dir_ / "missing.txt").string() +
           "': No such file or directory\n"},
  };
  for (const Case& c : cases) {
    ToolRun run = explain(c.args);
    EXPECT_EQ(run.exit_code, 2) << c.err;
    EXPECT_EQ(run.out, "");
    // The exact wording is compared for the built program alone, since the reason the system gives
    // for a missing file may differ under another command. Status, empty output and the single
    // line are checked for both.
    if (!runs_other_explain_command()) {
      EXPECT_EQ(run.err, c.err);
    }
    // One line naming what is wrong, on any platform.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  // Kept out of the table because the system's reason is left open: the check ends at the colon
  // after the path.
  ToolRun directory = explain({(dir_ / "a dir").string()});
  EXPECT_EQ(directory.exit_code, 2);
  EXPECT_EQ(directory.err.rfind(
                "fdpreserve-explain: cannot read '" + (dir_ / "a dir").string() + "': ", 0),
            0u)
      << directory.err;
}

TEST_F(ExplainEndToEnd, HelpVersionAndPathsAfterDoubleDash) {
  ToolRun help = explain({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.out.rfind("Usage: fdpreserve-explain [options] INPUT\n", 0), 0u);
  ToolRun version = explain({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out.rfind("fdpreserve-explain ", 0), 0u);
  fs::path dashed = file("-dashed.txt", "A,B\n\nA->B\n");
  // The "--" must be consumed as the end of the options. Taken as an INPUT, it would make the path
  // after it a second one, which is a usage error.
  ToolRun whole = explain({"--json", "--", dashed.string()});
  EXPECT_EQ(whole.exit_code, 0);
  EXPECT_EQ(json::parse(whole.out)["verdict"], "preserving");
}

TEST_F(ExplainEndToEnd, WriteErrorAndOutOfMemory) {
  // Writes to /dev/full fail for lack of space, which gives a real output error where the device
  // exists. The program is started directly here, so another command set in its place cannot take
  // part.
  if (fs::exists("/dev/full") && !runs_other_explain_command()) {
    // The redirection needs a shell. Program and input reach it as $0 and $1, so their paths need
    // no escaping inside the script.
    ToolRun run = run_program(
        "/bin/sh", {"-c", "\"$0\" \"$1\" > /dev/full", FDPRESERVE_EXPLAIN_EXE, kPreservingExample});
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_EQ(run.err.rfind("fdpreserve-explain: cannot write the output: ", 0), 0u) << run.err;
  }
  // The skip leaves the test at once, so the write-error check has to come before it to run in
  // these builds too.
  if (kSanitized || runs_other_explain_command()) {
    GTEST_SKIP() << "needs the plain native program: a memory cap breaks the sanitizer runtime "
                    "and wine";
  }
  // Eight million names of two bytes each make a text of 16,000,000 bytes, under half of the
  // 33,554,432 bytes allowed below, so what breaks the cap is the program's work on the names as
  // well as the text itself.
  std::string schema;
  for (int i = 0; i < 8'000'000; ++i)
    schema += "a,";
  fs::path input = file("big.txt", schema + "\n\na->b\n");
  ToolRun run = run_explain({input}, {rlim_t{32} << 20, {}});
  EXPECT_EQ(run.exit_code, 4);
  // Running out of memory must not leave part of a report behind.
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "fdpreserve-explain: out of memory\n");
  // The same input without a cap gives an ordinary answer, 1, since b is in no sub-schema. This
  // shows that status 4 came from the cap and not from the input.
  EXPECT_EQ(run_explain({input}).exit_code, 1);
}

}  // namespace
