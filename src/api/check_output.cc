// A checked answers file written out: the JSON document and the report.
#include <string>

#include "api/api_data.h"
#include "formats/json_writer.h"

namespace fdpreserve {

namespace {

// The question as the report names it: "keys", "form 2"; "kulcsok",
// "normálforma 2".
std::string shown(const std::string& question, bool hu) {
  // A fixed question word in its two report forms; `en` is also the key that the lookup compares
  // with.
  struct Word {
    const char* en;
    const char* hu;
  };
  static constexpr Word kWords[] = {
      {"preserving", "függőségőrző"},
      {"lost", "elvész"},
      {"lossless", "veszteségmentes"},
      {"keys", "kulcsok"},
      {"cover", "fedés"},
      {"3nf", "3nf"},
      {"bcnf", "bcnf"},
  };
  // A word not in the table is taken as form-N: in "form-2" the dash is at 4, so the rest from 5
  // is "2", giving "form 2" or "normálforma 2". A new question word needs a row in the table, or
  // it would be shown as a normal form.
  for (const Word& word : kWords) {
    if (question == word.en) return hu ? word.hu : word.en;
  }
  // form-N
  return (hu ? "normálforma " : "form ") + question.substr(question.find('-') + 1);
}

std::string line_place(const Answer& answer, bool hu) {
  std::string place =
      hu ? std::to_string(answer.line) + ". sor" : "line " + std::to_string(answer.line);
  if (answer.column) {
    place += hu ? ", " + std::to_string(*answer.column) + ". oszlop"
                : ", column " + std::to_string(*answer.column);
  }
  return place;
}

}  // namespace

// Builds the document by hand. Question and reason go through json_string() for quoting, while the
// verdict is one of our own fixed words and needs only the quotes. The Hungarian reason and the
// earlier lines appear in the report, not here.
std::string to_json(const Check& check) {
  std::string json = "{\"answers\": [";
  for (std::size_t i = 0; i < check.answers.size(); ++i) {
    const Answer& a = check.answers[i];
    json += i == 0 ? "\n  " : ",\n  ";
    json += "{\"question\": " + (a.question ? formats::json_string(*a.question) : "null");
    json += ", \"line\": " + std::to_string(a.line);
    json += ", \"column\": " + (a.column ? std::to_string(*a.column) : "null");
    json += ", \"verdict\": \"" + std::string(verdict_name(a.verdict)) + "\"";
    json += ", \"reason\": " + (a.reason ? formats::json_string(*a.reason) : "null") + "}";
  }
  // With no answers the list closes at once as "[]"; otherwise the bracket gets a line of its own
  // after the last entry.
  json += check.answers.empty() ? "]" : "\n]";
  json += ", \"right\": " + std::to_string(check.right());
  json += ", \"total\": " + std::to_string(check.total()) + "}\n";
  return json;
}

// Writes one block for each answer, then the score. A language other than Hungarian gives the
// English text.
std::string to_report(const Check& check, Language language) {
  const bool hu = language == Language::hu;
  std::string report;
  for (const Answer& a : check.answers) {
    report += a.verdict == Verdict::right ? "✓ " : "✗ ";
    // An answer whose question was not recognised has only its place to be named by.
    if (a.question) {
      report += shown(*a.question, hu) + " (" + line_place(a, hu) + ")";
    } else {
      report += line_place(a, hu);
    }
    if (a.verdict == Verdict::unreadable) report += hu ? ": nem olvasható" : ": cannot be read";
    report += '\n';
    const std::optional<std::string>& reason = hu ? a.reason_hu : a.reason;
    if (reason) report += "    " + *reason + "\n";
    if (!a.earlier_lines.empty()) {
      std::string lines;
      for (std::size_t i = 0; i < a.earlier_lines.size(); ++i) {
        if (i > 0) lines += ", ";
        lines += std::to_string(a.earlier_lines[i]) + (hu ? "." : "");
      }
      report += hu ? "    Ezt a(z) " + lines + " sor is kérdezte; az utolsó válasz számít.\n"
                   : "    Also answered on line" +
                         std::string(a.earlier_lines.size() > 1 ? "s " : " ") + lines +
                         "; the last answer counts.\n";
    }
  }
  report += (hu ? "Pontszám: " : "Score: ") + std::to_string(check.right()) + "/" +
            std::to_string(check.total()) + "\n";
  return report;
}

}  // namespace fdpreserve
