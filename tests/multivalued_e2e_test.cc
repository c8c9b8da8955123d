// fdpreserve-explain on inputs with multivalued dependencies: textbook
// exercises, its JSON against the brute-force definitions (truth
// assignments, the literal chase, forms by enumeration), the report's texts
// in both languages, and fdpreserve reading such lines as its format says.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "analysis/reference/brute_force.h"
#include "analysis/reference/forms_by_definition.h"
#include "analysis/reference/mvd_by_definition.h"
#include "model/interned.h"
#include "tool_runner.h"

namespace {

namespace core = fdpreserve::core;
using json = nlohmann::json;
using core::NameSet;

// The locale is fixed to C so that the report comes in English unless a test passes --lang, and CR
// is dropped so that texts compare alike on any platform.
ToolRun explain(const std::vector<std::string>& args) {
  ToolRun run = run_explain(args, {std::nullopt, {"LC_ALL", "LC_MESSAGES", "LANG=C"}});
  run.out = without_cr(run.out);
  run.err = without_cr(run.err);
  return run;
}

// Turning a JSON list into a set drops its order, so the comparisons with the reference results do
// not depend on how the program sorts names. An element that is not a string throws and fails the
// test.
NameSet set_of(const json& names) {
  NameSet set;
  for (const json& name : names)
    set.insert(name.get<std::string>());
  return set;
}

// Sorting the outer list removes its order as well, but repeated sets stay, so a key reported
// twice still differs from the expected list.
std::vector<NameSet> sorted_sets(const json& lists) {
  std::vector<NameSet> sets;
  for (const json& names : lists)
    sets.push_back(set_of(names));
  std::sort(sets.begin(), sets.end());
  return sets;
}

// Published exercises: the sub-schemas, the functional and the multivalued
// dependencies as written.
struct Exercise {
  // The name labels the failures through SCOPED_TRACE. The other members feed both sides of the
  // comparison: text_of writes them out for the program, and the reference functions take them
  // directly.
  const char* name;
  core::Decomposition schemas;
  core::DependencySet fds;
  core::MultivaluedSet mvds;
};

// Writes one sub-schema a line, an empty line, then the functional and after them the multivalued
// dependencies. The tests count on this order: dependency d, counted from 0, stands on line
// (number of sub-schemas) + 2 + d.
std::string text_of(const Exercise& e) {
  std::string text;
  auto side = [](const core::AttributeList& names) {
    std::string joined;
    for (const std::string& name : names)
      joined += (joined.empty() ? "" : ",") + name;
    return joined;
  };
  for (const core::AttributeList& schema : e.schemas)
    text += side(schema) + "\n";
  text += "\n";
  for (const auto& fd : e.fds)
    text += side(fd.lhs) + " -> " + side(fd.rhs) + "\n";
  for (const auto& mvd : e.mvds)
    text += side(mvd.lhs) + " ->> " + side(mvd.rhs) + "\n";
  return text;
}

// The list is built once, on the first call. The report test picks "course" and "course split" by
// the positions 0 and 1, so new exercises belong at the end.
const std::vector<Exercise>& exercises() {
  static const std::vector<Exercise> all = {
      // A course's teachers and its books vary independently: BCNF, not 4NF.
      {"course", {{"Course", "Teacher", "Book"}}, {}, {{{"Course"}, {"Teacher"}}}},
      // ... and its 4NF decomposition, lossless.
      {"course split",
       {{"Course", "Teacher"}, {"Course", "Book"}},
       {},
       {{{"Course"}, {"Teacher"}}}},
      // An employee's projects and dependents: the 4NF decomposition.
      {"employee",
       {{"Ename", "Pname"}, {"Ename", "Dname"}},
       {},
       {{{"Ename"}, {"Pname"}}, {{"Ename"}, {"Dname"}}}},
      // Split on the wrong name: lossy.
      {"employee lossy", {{"Ename", "Pname"}, {"Pname", "Dname"}}, {}, {{{"Ename"}, {"Pname"}}}},
      // A ->> B and C -> B give A -> B (coalescence): keys under it.
      {"coalescence",
       {{"A", "B"}, {"A", "C", "D"}},
       {{{"C"}, {"B"}, 0}},
       {{{"A"}, {"B"}}, {{"A"}, {"C"}}}},
      // FDs and MVDs together, several sub-schemas of different forms.
      {"mixed",
       {{"A", "B", "C", "D"}, {"B", "E"}, {"C", "D", "E"}},
       {{{"B"}, {"E"}, 0}, {{"C", "D"}, {"A"}, 0}},
       {{{"A"}, {"B", "E"}}, {{"E"}, {"C"}}}},
  };
  return all;
}

using MultivaluedEndToEnd = ScratchDirectoryTest;

// Each expected value is worked out from the definitions, not written down, so an exercise added
// to the list is checked without further changes here.
TEST_F(MultivaluedEndToEnd, JsonMatchesDefinitionsOnPublishedExercises) {
  for (const Exercise& e : exercises()) {
    SCOPED_TRACE(e.name);
    const ToolRun run = explain({"--json", file("input.txt", text_of(e)).string()});
    // Preservation is about the functional dependencies alone.
    const bool preserving = core::preserved_by_definition(e.schemas, e.fds);
    ASSERT_EQ(run.exit_code, preserving ? 0 : 1) << run.err;
    const json doc = json::parse(run.out);
    EXPECT_EQ(doc["verdict"], preserving ? "preserving" : "not preserving");
    // From here on both kinds of dependency count together. They can imply functional dependencies
    // that neither kind gives alone, as A -> B in "coalescence", and these decide the keys and
    // forms below.
    const core::InternedInput input = core::intern(e.schemas, e.fds, e.mvds);
    const core::MixedByDefinition truth = core::mixed_by_definition(input);
    const std::vector<core::NameDependency> implied = core::implied_fds(truth);

    // The functional dependencies with their statuses, then the
    // multivalued ones with none.
    const json& dependencies = doc["dependencies"];
    // The loop below tells the kinds apart by position, which works because text_of writes the
    // functional dependencies first.
    ASSERT_EQ(dependencies.size(), e.fds.size() + e.mvds.size());
    for (std::size_t d = 0; d < dependencies.size(); ++d) {
      const bool fd = d < e.fds.size();
      EXPECT_EQ(dependencies[d]["kind"], fd ? "fd" : "mvd");
      EXPECT_EQ(dependencies[d].contains("status"), fd);
      EXPECT_EQ(dependencies[d]["line"], e.schemas.size() + 2 + d);
    }

    std::vector<NameSet> schemas;
    for (const core::AttributeList& schema : e.schemas)
      schemas.emplace_back(schema.begin(), schema.end());
    std::vector<std::string> columns;
    // The join is lossless exactly when the finished chase holds a row that is distinguished on
    // every attribute.
    const bool lossless = core::has_whole_row(
        core::mixed_chase_by_definition(truth, schemas, columns), columns, schemas);
    EXPECT_EQ(doc["lossless"]["holds"], lossless);
    if (!lossless) {
      // The counterexample has a row per sub-schema at least, none whole.
      const json& rows = doc["lossless"]["counterexample"];
      // The count may exceed the number of sub-schemas because a multivalued dependency adds rows
      // in the chase, where a functional one equates values.
      ASSERT_GE(rows.size(), schemas.size());
      for (const json& row : rows)
        EXPECT_TRUE(std::any_of(row.begin(), row.end(), [](const json& v) { return v != 0; }));
    }

    // R is the union of the sub-schemas, so a name that occurred in a dependency alone would not
    // be part of its keys.
    NameSet r;
    for (const NameSet& schema : schemas)
      r.insert(schema.begin(), schema.end());
    std::vector<NameSet> keys = core::forms_by_definition(r, implied).keys;
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(sorted_sets(doc["keys"]["of_r"]), keys);

    const json& forms = doc["forms"];
    ASSERT_EQ(forms.size(), schemas.size());
    for (std::size_t s = 0; s < schemas.size(); ++s) {
      // This reference looks at functional dependencies and therefore stops at BCNF; whether a
      // sub-schema goes on to 4NF is settled separately below.
      const core::FormsByDefinition by_definition = core::forms_by_definition(schemas[s], implied);
      std::vector<NameSet> schema_keys = by_definition.keys;
      std::sort(schema_keys.begin(), schema_keys.end());
      EXPECT_EQ(sorted_sets(forms[s]["keys"]), schema_keys);
      const auto fourth = core::fourth_form_violation(truth, schemas[s]);
      // A form below BCNF stands as it is. At BCNF the multivalued dependencies decide: "course"
      // has no functional dependency, so its key is all three names, yet Course ->> Teacher has a
      // left side that is no superkey, and the result is BCNF and not 4NF.
      const std::string want = by_definition.form != core::NormalForm::boyce_codd
                                   ? core::form_name(by_definition.form)
                               : fourth ? "BCNF"
                                        : "4NF";
      EXPECT_EQ(forms[s]["form"], want) << s;
      const json& violation = forms[s]["violation"];
      if (want == "4NF") {
        EXPECT_TRUE(violation.is_null());
      } else if (want == "BCNF") {
        // X ->> W with W = Y ∩ S for an X ->> Y that follows; X no superkey.
        EXPECT_EQ(violation["kind"], "mvd");
        EXPECT_TRUE(violation["key"].is_null());
        const NameSet x = set_of(violation["lhs"]);
        const NameSet w = set_of(violation["rhs"]);
        // Reading the optional is valid in this branch, since "BCNF" is chosen above just when it
        // holds a value. The left side has to match the reference, but the right side may differ:
        // for Course, both Teacher and Book are correct. That is why it is tested by definition
        // below.
        EXPECT_EQ(x, fourth->first);
        // W may be what is left of a wider right side after cutting it down to the sub-schema.
        // Adding the names outside the sub-schema and X gives the widest candidate: with the names
        // A to E, X = {A} and W = {B} in {A,B,C,D}, y becomes {B,E}.
        NameSet y = w;
        for (const std::string& a : truth.universe) {
          if (!schemas[s].count(a) && !x.count(a)) y.insert(a);
        }
        // set_difference needs both ranges in sorted order, which iterating over the sets
        // provides.
        NameSet rest;
        std::set_difference(schemas[s].begin(), schemas[s].end(), x.begin(), x.end(),
                            std::inserter(rest, rest.end()));
        // An empty W, or one that covers the whole rest of the sub-schema, would be a trivial
        // dependency that holds in any relation and so breaks no form.
        EXPECT_TRUE(!w.empty() && w != rest &&
                    (core::implies_by_truth(truth, x, w, true) ||
                     core::implies_by_truth(truth, x, y, true)));
      } else {
        EXPECT_EQ(violation["kind"], "fd");
      }
    }
  }
}

TEST_F(MultivaluedEndToEnd, FourthProposalIsLosslessInFourthAndRechecked) {
  for (const Exercise& e : exercises()) {
    SCOPED_TRACE(e.name);
    const std::string input = file("input.txt", text_of(e)).string();
    // In this mode "schemas", "forms" and "lossless" in the JSON describe the proposed
    // decomposition, not the one in the input.
    const ToolRun run = explain({"--propose", "4nf", "--json", input});
    const json doc = json::parse(run.out);
    EXPECT_EQ(doc["proposal"], "4NF");
    const core::InternedInput interned = core::intern(e.schemas, e.fds, e.mvds);
    const core::MixedByDefinition truth = core::mixed_by_definition(interned);
    const std::vector<core::NameDependency> implied = core::implied_fds(truth);
    // The proposal is kept twice: as sets for the form and chase references, and as attribute
    // lists for the preservation check.
    std::vector<NameSet> parts;
    core::Decomposition proposed;
    for (const json& schema : doc["schemas"]) {
      parts.push_back(set_of(schema));
      proposed.emplace_back(parts.back().begin(), parts.back().end());
    }
    for (std::size_t s = 0; s < parts.size(); ++s) {
      // The two checks make up 4NF between them: BCNF under the implied functional dependencies,
      // and no multivalued dependency that breaks the next form.
      EXPECT_EQ(core::forms_by_definition(parts[s], implied).form, core::NormalForm::boyce_codd);
      EXPECT_FALSE(core::fourth_form_violation(truth, parts[s]));
      EXPECT_EQ(doc["forms"][s]["form"], "4NF");
    }
    std::vector<std::string> columns;
    EXPECT_TRUE(core::has_whole_row(core::mixed_chase_by_definition(truth, parts, columns), columns,
                                    parts));
    EXPECT_EQ(doc["lossless"]["holds"], true);
    // The exit status and "lost" as for --propose bcnf: the FDs it gives up.
    const bool preserving = core::preserved_by_definition(proposed, e.fds);
    EXPECT_EQ(run.exit_code, preserving ? 0 : 1);
    // The list of lost dependencies and the exit status have to tell the same story: it is empty
    // exactly when the status is 0.
    EXPECT_EQ(doc["lost"].empty(), preserving);
    for (const json& lost : doc["lost"])
      EXPECT_EQ(lost["kind"], "fd");

    // Without --json: the input file on standard output, with every
    // dependency line as it stood; the summary on standard error.
    const ToolRun text = explain({"--propose", "4nf", input});
    EXPECT_EQ(text.err.rfind("4NF decomposition: ", 0), 0U) << text.err;
    // The slice starts at the empty line after the sub-schemas, so the comparison covers that
    // separator and the dependency lines in their order, while the sub-schema lines in front are
    // free to change.
    const std::string lines = text_of(e).substr(text_of(e).find("\n\n"));
    EXPECT_NE(text.out.find(lines), std::string::npos) << text.out;
  }
}

TEST_F(MultivaluedEndToEnd, ReportSaysWhatMultivaluedDependenciesDoInBothLanguages) {
  const std::string course = file("course.txt", text_of(exercises()[0])).string();
  struct Case {
    const char* language;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"en",
       {"Multivalued dependencies (többértékű függőség): 1, not part of preservation:",
        "  Sub-schema 1 {Course, Teacher, Book}: BCNF; keys: {Book, Course, Teacher}",
        "      (függőségi bázis) of the left side",
        "Design: lossless, dependency-preserving, lowest normal form BCNF"}},
      {"hu",
       {"A többértékű függőségek (1) nem részei a függőségőrzésnek: az eredmény és az",
        "      a jobb oldal a bal oldal függőségi bázisa egy blokkjának a részsémába eső része",
        "A felbontás: veszteségmentes, függőségőrző, a legalacsonyabb normálforma BCNF"}},
  };
  for (const Case& c : cases) {
    const ToolRun run = explain({"--lang", c.language, "--all", course});
    // Status 0 because "course" has no functional dependency that could be lost; its multivalued
    // one does not count towards preservation.
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // Newlines on both sides make this a whole-line match. Some of the expected lines are pieces
    // of a wrapped paragraph, so a change of the wrapping in the report also shows up here.
    for (const std::string& line : c.lines)
      EXPECT_NE(("\n" + run.out).find("\n" + line + "\n"), std::string::npos) << line;
  }
  // Splitting the course on its multivalued dependency lifts the design from BCNF to 4NF.
  const ToolRun split = explain({file("split.txt", text_of(exercises()[1])).string()});
  EXPECT_NE(split.out.find("lowest normal form 4NF\n"), std::string::npos) << split.out;
  const ToolRun listed = explain({"--all", course});
  EXPECT_NE(listed.out.find("\nMultivalued dependencies:\n  Course ->> Teacher (line 3)\n"),
            std::string::npos);
}

TEST_F(MultivaluedEndToEnd, FunctionalDependenciesAloneKeepTheirJson) {
  const ToolRun run = explain({"--json", file("fd.txt", "A,B\nB,C\n\nA->B\nB->C\n").string()});
  // The raw text is searched, not the parsed document, so "kind" is ruled out at any depth.
  // Programs that read the JSON of purely functional inputs see neither the new member nor the new
  // form.
  EXPECT_EQ(run.out.find("\"kind\""), std::string::npos);
  EXPECT_EQ(run.out.find("4NF"), std::string::npos);
}

TEST_F(MultivaluedEndToEnd, FdpreserveReadsArrowsAsItsOwnFormatSays) {
  // Its format reads "A->>B" as A -> B and "B ↠ C" as a left side alone.
  const ToolRun mvd = run_tool(
      {file("m.txt", "A,B\nA,C\n\nA->>B\nB \xE2\x86\xA0 C\n").string(), (dir_ / "m.out").string()});
  // The twin input spells out the same reading with plain arrows: "B ↠ C" becomes the left side of
  // a dependency with nothing on its right.
  const ToolRun fd = run_tool({file("f.txt", "A,B\nA,C\n\nA->B\nB \xE2\x86\xA0 C->\n").string(),
                               (dir_ / "f.out").string()});
  // Equal status and equal result bytes show that fdpreserve gives the two spellings one meaning,
  // without this test fixing what the verdict is.
  EXPECT_EQ(mvd.exit_code, fd.exit_code);
  EXPECT_EQ(read_file(dir_ / "m.out"), read_file(dir_ / "f.out"));
}

}  // namespace
