// fdpreserve-explain says which test gave each verdict: the chase, the quick
// tests alone, or the rule that a dependency-preserving decomposition with a
// key of all the attributes in one sub-schema has a lossless join; and a
// search the budget cut says that it found nothing rather than showing an
// empty list. In the report in both languages, and in the JSON document.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tool_runner.h"

namespace {

using json = nlohmann::json;
using ExplainClaims = ScratchDirectoryTest;

ToolRun explain(const std::vector<std::string>& args) {
  ToolRun run = run_explain(args, {std::nullopt, {"LC_ALL", "LC_MESSAGES", "LANG=C"}});
  run.out = without_cr(run.out);
  run.err = without_cr(run.err);
  return run;
}

struct Wording {
  const char* language;
  std::vector<std::string> present;  // whole lines, one or several
  std::vector<std::string> absent;   // anywhere
};

void expect_wording(const std::vector<std::string>& args, const Wording& wording) {
  std::vector<std::string> with_language = {"--lang", wording.language};
  with_language.insert(with_language.end(), args.begin(), args.end());
  const ToolRun run = explain(with_language);
  EXPECT_EQ(run.err, "");
  const std::string text = "\n" + run.out;
  for (const std::string& line : wording.present)
    EXPECT_NE(text.find("\n" + line + "\n"), std::string::npos) << wording.language << ": " << line;
  for (const std::string& words : wording.absent)
    EXPECT_EQ(text.find(words), std::string::npos) << wording.language << ": " << words;
}

// A, B | C, D with A -> B, C -> D, B -> C: B -> C is lost and {B, C} mends
// it. One unit of work decides no chase, neither the input's nor the one of
// the repaired decomposition, so the key {A} is added and the lossless join
// rests on the rule, not on a check; no key of a sub-schema is found.
TEST_F(ExplainClaims, BudgetOfOneClaimsNoCheckItDidNotMake) {
  const std::string input = file("cut.txt", "A, B\nC, D\n\nA -> B\nC -> D\nB -> C\n").string();
  const std::vector<std::string> args = {"--budget", "1", input};
  const Wording wordings[] = {
      {"en",
       {R"(Full repair: also add this sub-schema, a key of all the attributes, and the decomposition
  is dependency-preserving (checked) with a lossless join: the chase of it was not decided
  within the work budget, but a dependency-preserving decomposition with a sub-schema that
  holds a key of all the attributes has a lossless join:
  A)",
        R"(  Sub-schema 1 {A, B}: 1NF, the next form not decided within the work budget; keys: none found (the search was cut by the work budget; see --budget))"},
       {"lossless join (checked)", "keys:  ("}},
      {"hu",
       {R"(Teljes javítás: ezt a részsémát, az összes attribútum egy kulcsát is hozzáadva a felbontás
  függőségőrző (ellenőrizve) és veszteségmentes: a táblázatos módszer a munkakereten belül
  nem döntött, de az a függőségőrző felbontás, amelynek egyik részsémája az összes attribútum
  egy kulcsát tartalmazza, veszteségmentes:
  A)",
        R"(  1. részséma {A, B}: 1NF, a következő normálforma a munkakereten belül nem dőlt el; kulcsok: egy sem került elő (a keresést a munkakeret elvágta; lásd --budget))"},
       {"veszteségmentes (ellenőrizve)", "kulcsok:  ("}},
  };
  for (const Wording& wording : wordings)
    expect_wording(args, wording);

  const ToolRun run = explain({"--json", "--budget", "1", input});
  const json doc = json::parse(run.out);
  const json& lossless = doc["lossless"];
  EXPECT_EQ(lossless["decided"], false);
  EXPECT_TRUE(lossless["decided_by"].is_null());
  EXPECT_EQ(lossless["repair"], json::parse(R"([["A"]])"));
  EXPECT_TRUE(lossless["repair_holds"].is_null());
  EXPECT_EQ(lossless["repair_basis"], "theorem");
  EXPECT_EQ(doc["forms"][0]["keys"], json::array());
  EXPECT_EQ(doc["forms"][0]["keys_complete"], false);

  // What the rule claims, checked in full: the decomposition with both
  // repairs preserves the dependencies and its join is lossless.
  const std::string repaired =
      file("repaired.txt", "A, B\nC, D\nB, C\nA\n\nA -> B\nC -> D\nB -> C\n").string();
  const json full = json::parse(explain({"--json", repaired}).out);
  EXPECT_EQ(full["verdict"], "preserving");
  EXPECT_EQ(full["lossless"]["holds"], true);
  EXPECT_EQ(full["lossless"]["decided_by"], "chase");
  // With the default budget the repaired chase decides, and says so.
  const json checked = json::parse(explain({"--json", input}).out)["lossless"];
  EXPECT_EQ(checked["repair_holds"], true);
  EXPECT_EQ(checked["repair_basis"], "checked");
}

// Tableaux too large for the chase to be run once the quick tests have
// decided: a chain of 300 sub-schemas x(i), x(i+1) with x(i) -> x(i+1) (row 1,
// the only one holding x0, which no dependency brings in, becomes whole),
// and one of 1001 without dependencies (no row can become whole; the
// counterexample is too large to be owed).
TEST_F(ExplainClaims, QuickTestsSayTheyDecided) {
  // "x<i><between>x<i + 1>" and a line feed, appended to `text`.
  auto link = [](std::string& text, int i, std::string_view between) {
    text.append("x").append(std::to_string(i)).append(between);
    text.append("x").append(std::to_string(i + 1)).append("\n");
  };
  std::string lossless_chain;
  std::string dependencies;
  for (int i = 0; i < 300; ++i) {
    link(lossless_chain, i, ", ");
    link(dependencies, i, " -> ");
  }
  lossless_chain.append("\n").append(dependencies);
  std::string lossy_chain;
  for (int i = 0; i < 1001; ++i)
    link(lossy_chain, i, ", ");
  const std::string lossless = file("lossless.txt", lossless_chain).string();
  const std::string lossy = file("lossy.txt", lossy_chain).string();

  const Wording lossless_wordings[] = {
      {"en",
       {R"(Lossless join: veszteségmentes (lossless)
  Decided by the quick tests, not the chase: followed alone, the row of sub-schema 1 becomes
  distinguished on every attribute, so the join of the projections gives back the relation.)"},
       {"The chase makes"}},
      {"hu",
       {R"(Veszteségmentes felbontás: veszteségmentes
  A gyors próbák döntöttek, nem a táblázatos módszer: önmagában követve a(z) 1. részséma sora
  minden attribútumon a-ra változik, így a vetületek összekapcsolása visszaadja a relációt.)"},
       {"A táblázatos módszer (chase) a(z)"}},
  };
  for (const Wording& wording : lossless_wordings)
    expect_wording({lossless}, wording);
  const Wording lossy_wordings[] = {
      {"en",
       {R"(Lossless join: nem veszteségmentes (lossy)
  Decided by the quick tests, not the chase: the closure of no sub-schema holds every
  attribute, so no row can become distinguished on every attribute.)"},
       {"No row of the chase"}},
      {"hu",
       {R"(Veszteségmentes felbontás: nem veszteségmentes
  A gyors próbák döntöttek, nem a táblázatos módszer: egyik részséma lezártja sem tartalmazza
  az összes attribútumot, így egyik sor sem lehet csupa a.)"},
       {"A táblázatos módszer (chase) végén"}},
  };
  for (const Wording& wording : lossy_wordings)
    expect_wording({lossy}, wording);

  const std::pair<std::string, json> documents[] = {
      {lossless, json::parse(R"({"holds": true, "row": 1, "decided_by": "quick"})")},
      {lossy, json::parse(R"({"holds": false, "row": null, "decided_by": "quick"})")},
  };
  for (const auto& [input, expected] : documents) {
    const json lossless_member = json::parse(explain({"--json", input}).out)["lossless"];
    for (const auto& [member, value] : expected.items())
      EXPECT_EQ(lossless_member[member], value) << input << ": " << member;
    EXPECT_EQ(lossless_member["steps"], json::array()) << input;
    EXPECT_EQ(lossless_member["steps_complete"], false) << input;
    EXPECT_TRUE(lossless_member["counterexample"].is_null()) << input;
  }
}

}  // namespace
