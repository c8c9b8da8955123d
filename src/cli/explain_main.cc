// fdpreserve-explain [options] INPUT
//
// Reads INPUT as fdpreserve does and explains its verdict on standard output:
// which dependencies are lost, why, and which sub-schemas to add; then whether
// the join is lossless, and the keys and normal forms. With --propose, writes
// a 3NF or BCNF design instead, with the same tests run on it.
//
// Exit codes: 0 preserving, 1 not preserving (with --propose: the proposal),
// 2 a usage error or an input that cannot be read, 3 standard output cannot
// be written, 4 out of memory.
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/preservation/cover.h"
#include "analysis/proposal/proposal.h"
#include "cli/command_line.h"
#include "formats/explain_json.h"
#include "formats/explain_report.h"
#include "formats/letters_reader.h"
#include "formats/proposal_output.h"
#include "formats/reader.h"
#include "formats/report_forms.h"
#include "formats/text_encoding.h"

#ifdef _WIN32
#include <windows.h>
#endif

using namespace fdpreserve::core;
using namespace fdpreserve::formats;
using namespace fdpreserve::cli;

namespace {

constexpr std::string_view kProgram = "fdpreserve-explain";

constexpr std::string_view kHelpEnglish =
    "Usage: fdpreserve-explain [options] INPUT\n"
    "Explains whether the decomposition in INPUT preserves its functional dependencies:\n"
    "which dependencies are lost, why, and which sub-schemas to add; and whether its\n"
    "join is lossless, by the chase, with a key and the sub-schema that makes it so.\n"
    "\n"
    "  --all                 also show every preserved dependency and how it is preserved\n"
    "  --json                write one JSON document instead of the report\n"
    "  --budget N            work for the lossless join and for the normal form of each\n"
    "                        sub-schema, and a twentieth of it for the keys of all the\n"
    "                        attributes (default 20000000);\n"
    "                        an answer the budget cuts short is marked as not decided\n"
    "  --propose 3nf|bcnf    write a design instead: a 3NF synthesis (lossless, preserving)\n"
    "                        or a BCNF decomposition (lossless, may lose dependencies),\n"
    "                        as an input file with INPUT's dependencies; its checks go\n"
    "                        to standard error, or with --json all into one document\n"
    "  --lang en|hu          the language of the report (default: from LC_ALL,\n"
    "                        LC_MESSAGES or LANG; Hungarian when it begins with \"hu\")\n"
    "  --encoding utf-8|cp1250\n"
    "                        how the names in INPUT are encoded (default: UTF-8 when\n"
    "                        the text is valid UTF-8, else code page 1250)\n"
    "  --notation standard|letters\n"
    "                        how INPUT is written: standard, the format fdpreserve\n"
    "                        reads (the default), or letters, exercise sheets' notation,\n"
    "                        every letter one attribute: R(ABCDE), ρ = {ABC, CDE},\n"
    "                        F = {AB -> C, C → DE}; an error names its line and column\n"
    "  --convert             with --notation letters: write INPUT in the standard\n"
    "                        format, readable by fdpreserve, and nothing else\n"
    "  --help                show this help\n"
    "  --version             show the version\n"
    "\n"
    "Exit status: 0 preserving, 1 not preserving (with --propose: the proposal), 2 usage\n"
    "error or unreadable input, 3 output cannot be written, 4 out of memory.\n";

constexpr std::string_view kHelpHungarian =
    "Használat: fdpreserve-explain [kapcsolók] BEMENET\n"
    "Megmagyarázza, hogy a BEMENET felbontása megőrzi-e a funkcionális függőségeket:\n"
    "melyik függőség vész el, miért, és milyen részsémákkal javítható; valamint hogy\n"
    "veszteségmentes-e, táblázatos módszerrel (chase), egy kulccsal és a javító részsémával.\n"
    "\n"
    "  --all                 a megőrzött függőségeket is mutatja, és hogy miért maradnak meg\n"
    "  --json                egy JSON-dokumentumot ír a jelentés helyett\n"
    "  --budget N            munkakeret a veszteségmentességhez és az egyes részsémák\n"
    "                        normálformájához, és ennek huszada az összes attribútum\n"
    "                        kulcsaihoz (alapból 20000000);\n"
    "                        amit a keret elvág, az nem eldöntöttként jelenik meg\n"
    "  --propose 3nf|bcnf    felbontást javasol helyette: 3NF szintézist (veszteségmentes,\n"
    "                        függőségőrző) vagy BCNF felbontást (veszteségmentes, függőség\n"
    "                        veszhet el), bemeneti fájlként a BEMENET függőségeivel; az\n"
    "                        ellenőrzések a standard hibakimenetre kerülnek, --json-nal\n"
    "                        mind egy dokumentumba\n"
    "  --lang en|hu          a jelentés nyelve (alapból az LC_ALL, LC_MESSAGES vagy LANG\n"
    "                        szerint; magyar, ha \"hu\"-val kezdődik)\n"
    "  --encoding utf-8|cp1250\n"
    "                        a BEMENET neveinek kódolása (alapból UTF-8, ha a szöveg\n"
    "                        érvényes UTF-8, különben az 1250-es kódlap)\n"
    "  --notation standard|letters\n"
    "                        a BEMENET jelölése: standard, amit az fdpreserve olvas\n"
    "                        (alapból), vagy letters, a feladatlapok jelölése, minden\n"
    "                        betű egy attribútum: R(ABCDE), ρ = {ABC, CDE},\n"
    "                        F = {AB -> C, C → DE}; a hiba sorát és oszlopát megnevezi\n"
    "  --convert             --notation letters mellett: a BEMENETET a szokásos\n"
    "                        formában írja ki, ahogy az fdpreserve olvassa, mást nem\n"
    "  --help                ezt a súgót mutatja\n"
    "  --version             a verziót mutatja\n"
    "\n"
    "Kilépési kód: 0 függőségőrző, 1 nem függőségőrző (--propose-zal: a javaslat), 2 hibás\n"
    "hívás vagy olvashatatlan bemenet, 3 a kimenet nem írható, 4 elfogyott a memória.\n";

constexpr std::string_view kCoverCutEnglish =
    "The dependencies through attributes outside the sub-schemas were too many to follow\n"
    "within the work budget: the cover may miss some dependencies (see --budget).\n";
constexpr std::string_view kCoverCutHungarian =
    "A részsémákon kívüli attribútumokon átmenő függőségek túl sokan voltak a munkakerethez:\n"
    "a fedésből hiányozhatnak függőségek (lásd --budget).\n";

struct Options {
  std::optional<Language> language;
  std::optional<NameEncoding> encoding;
  bool all = false;
  bool json = false;
  std::uint64_t budget = kDefaultWorkBudget;
  std::optional<NormalForm> propose;  // third or boyce_codd
  bool letters = false;               // --notation letters
  bool convert = false;
  bool help = false;
  bool version = false;
  std::optional<std::string> input;
};

void complain(std::string_view what) {
  complain_as(kProgram, what);
}

// The options, or a complaint and nothing.
std::optional<Options> parse_options(int argc, char** argv) {
  Options options;
  CommandLine words(kProgram, argc, argv);
  while (words.next()) {
    const std::string_view word = words.word();
    if (words.operand()) {
      if (options.input) {
        complain("only one INPUT may be given; see --help");
        return std::nullopt;
      }
      options.input = std::string(word);
      continue;
    }
    // "--name value" or "--name=value" for the options that take a value.
    const std::string_view name = words.name();
    if (name == "--lang") {
      auto v = words.value();
      if (!v) return std::nullopt;
      if (*v == "en") {
        options.language = Language::en;
      } else if (*v == "hu") {
        options.language = Language::hu;
      } else {
        complain("--lang takes en or hu, not '" + std::string(*v) + "'");
        return std::nullopt;
      }
    } else if (name == "--encoding") {
      auto v = words.value();
      if (!v) return std::nullopt;
      if (*v == "utf-8" || *v == "utf8") {
        options.encoding = NameEncoding::utf8;
      } else if (*v == "cp1250") {
        options.encoding = NameEncoding::cp1250;
      } else {
        complain("--encoding takes utf-8 or cp1250, not '" + std::string(*v) + "'");
        return std::nullopt;
      }
    } else if (name == "--propose") {
      auto v = words.value();
      if (!v) return std::nullopt;
      if (*v == "3nf" || *v == "3NF") {
        options.propose = NormalForm::third;
      } else if (*v == "bcnf" || *v == "BCNF") {
        options.propose = NormalForm::boyce_codd;
      } else {
        complain("--propose takes 3nf or bcnf, not '" + std::string(*v) + "'");
        return std::nullopt;
      }
    } else if (name == "--notation") {
      auto v = words.value();
      if (!v) return std::nullopt;
      if (*v == "letters" || *v == "standard") {
        options.letters = *v == "letters";
      } else {
        complain("--notation takes standard or letters, not '" + std::string(*v) + "'");
        return std::nullopt;
      }
    } else if (name == "--budget") {
      auto v = words.value();
      if (!v) return std::nullopt;
      std::uint64_t n = 0;
      auto [end, error] = std::from_chars(v->data(), v->data() + v->size(), n);
      if (error != std::errc() || end != v->data() + v->size()) {
        complain("--budget takes a whole number, not '" + std::string(*v) + "'");
        return std::nullopt;
      }
      options.budget = n;
    } else if (words.has_value()) {
      complain("option " + std::string(name) + " takes no value; see --help");
      return std::nullopt;
    } else if (word == "--all") {
      options.all = true;
    } else if (word == "--json") {
      options.json = true;
    } else if (word == "--convert") {
      options.convert = true;
    } else if (word == "--help" || word == "-h") {
      options.help = true;
    } else if (word == "--version") {
      options.version = true;
    } else {
      complain("unknown option '" + std::string(word) + "'; see --help");
      return std::nullopt;
    }
  }
  if (!options.input && !options.help && !options.version) {
    complain("no INPUT given; see --help");
    return std::nullopt;
  }
  if (options.convert && !options.letters) {
    complain("--convert reads exercise sheets' notation: give --notation letters too");
    return std::nullopt;
  }
  if (options.convert && (options.json || options.all || options.propose)) {
    complain("--convert writes the input alone: it takes no --json, --all or --propose");
    return std::nullopt;
  }
  return options;
}

// Hungarian when the first of LC_ALL, LC_MESSAGES and LANG that is set says
// so; on Windows, with none of them set, the user's interface language.
Language default_language() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    return std::string_view(value).substr(0, 2) == "hu" ? Language::hu : Language::en;
  }
#ifdef _WIN32
  if (PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_HUNGARIAN) return Language::hu;
#endif
  return Language::en;
}

#ifdef _WIN32
// The console shows the UTF-8 report as it is while the program runs; its
// code page is given back afterwards.
class ConsoleCodePage {
 public:
  ConsoleCodePage() : saved_(GetConsoleOutputCP()) {
    if (saved_ != 0) SetConsoleOutputCP(CP_UTF8);
  }
  ~ConsoleCodePage() {
    if (saved_ != 0) SetConsoleOutputCP(saved_);
  }
  ConsoleCodePage(const ConsoleCodePage&) = delete;
  ConsoleCodePage& operator=(const ConsoleCodePage&) = delete;

 private:
  UINT saved_;
};
#endif

// What the proposal is made of and how its checks came out, on standard
// error: standard output holds the proposal alone.
void write_proposal_summary(const Proposal& proposal, const Analysis& analysis, Language language) {
  const bool hu = language == Language::hu;
  const bool bcnf = proposal.goal == NormalForm::boyce_codd;
  const std::size_t lost =
      status_counts(analysis.preservation)[static_cast<std::size_t>(DependencyStatus::lost)];
  Output out(stderr);
  if (hu) {
    out << (bcnf ? "BCNF felbontás: " : "3NF szintézis: ") << proposal.schemas.size()
        << " részséma egy " << proposal.cover.dependencies.size()
        << " függőségből álló minimális fedésből"
        << (!proposal.key_added            ? ""
            : proposal.schemas.size() == 1 ? ", az összes attribútum egy kulcsa"
                                           : ", köztük az összes attribútum egy kulcsa")
        << '\n'
        << "Elveszett függőségek: " << lost << " / " << analysis.preservation.dependencies.size()
        << '\n';
  } else {
    const std::size_t schemas = proposal.schemas.size();
    const std::size_t cover = proposal.cover.dependencies.size();
    out << (bcnf ? "BCNF decomposition: " : "3NF synthesis: ") << schemas
        << (schemas == 1 ? " sub-schema" : " sub-schemas") << " from a minimal cover of " << cover
        << (cover == 1 ? " dependency" : " dependencies");
    if (proposal.key_added) {
      out << (schemas == 1 ? ", a key of all the attributes"
                           : ", one of them a key of all the attributes");
    }
    out << '\n'
        << "Lost dependencies: " << lost << " / " << analysis.preservation.dependencies.size()
        << '\n';
  }
  if (!proposal.cover.complete) out << (hu ? kCoverCutHungarian : kCoverCutEnglish);
  write_design_line(out, analysis, language);
}

// Writes the proposal (see formats/proposal_output.h); the checks' summary goes
// to standard error unless the JSON document holds them.
int propose(const Options& options, const std::string& text, NameEncoding encoding,
            Language language) {
  InternedInput input = parse_input(text, /*note_lines=*/true);
  DependencyIndex implying = implying_subset(input);
  const Proposal proposal = propose_design(input, implying, *options.propose, options.budget);
  if (!options.json && proposal.schemas.size() == 0) {
    complain("the sub-schemas name no attribute: there is nothing to propose");
    return 2;
  }
  input.schemas = proposal.schemas;
  const Analysis analysis =
      analyse_decomposition(input, DerivedSteps::none, options.budget, std::move(implying));
  bool written = false;
  if (options.json) {
    written = write_proposal_json(stdout, input, proposal, analysis, encoding);
  } else {
    std::string proposed = proposal_text(input, proposal.schemas, dependency_section(text, input));
    written = std::fwrite(proposed.data(), 1, proposed.size(), stdout) == proposed.size() &&
              std::fflush(stdout) == 0;
    write_proposal_summary(proposal, analysis, language);
  }
  if (!written) {
    complain(std::string("cannot write the output: ") + std::strerror(errno));
    return 3;
  }
  return analysis.preservation.preserving ? 0 : 1;
}

int run(const Options& options) {
  Language language = options.language.value_or(default_language());
  if (options.help) {
    std::string_view help = language == Language::hu ? kHelpHungarian : kHelpEnglish;
    std::fwrite(help.data(), 1, help.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 3;
  }
  if (options.version) {
    std::fputs("fdpreserve-explain " FDPRESERVE_VERSION "\n", stdout);
    return std::fflush(stdout) == 0 ? 0 : 3;
  }
  std::string text;
  if (!read_file(*options.input, text)) {
    complain("cannot read '" + *options.input + "': " + std::strerror(errno));
    return 2;
  }
  text_from_file_bytes(text);
  // A sheet is read into the standard format, which everything after reads;
  // the report and the JSON keep the sheet's lines.
  std::vector<std::size_t> sheet_lines;
  if (options.letters) {
    LettersReading reading = read_letters(text);
    if (reading.error) {
      complain(*options.input + ": " + letters_error_message(*reading.error, language));
      return 2;
    }
    text = standard_text(reading.input);
    if (options.convert) {
      const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
                           std::fflush(stdout) == 0;
      if (written) return 0;
      complain(std::string("cannot write the output: ") + std::strerror(errno));
      return 3;
    }
    sheet_lines = std::move(reading.input.dependency_lines);
  }
  NameEncoding encoding = options.encoding.value_or(detect_encoding(text));
  if (options.propose) return propose(options, text, encoding, language);
  InternedInput input = parse_input(text, /*note_lines=*/true);
  if (options.letters) input.dependency_lines = std::move(sheet_lines);
  std::string().swap(
      text);  // the names live on in `input`; moving an empty string in keeps the room
  // Derived dependencies are shown with their steps only with --json or
  // --all; the steps are traced as they are written, so that the output
  // never waits in memory whole.
  const Analysis analysis = analyse_decomposition(
      input, options.json || options.all ? DerivedSteps::traced : DerivedSteps::none,
      options.budget);

  bool written = options.json
                     ? write_explanation_json(stdout, input, analysis, encoding)
                     : write_explanation_report(stdout, input, analysis,
                                                ReportOptions{language, encoding, options.all});
  if (!written) {
    complain(std::string("cannot write the output: ") + std::strerror(errno));
    return 3;
  }
  return analysis.preservation.preserving ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  ConsoleCodePage console_code_page;
#endif
  try {
    std::optional<Options> options = parse_options(argc, argv);
    if (!options) return 2;
    return run(*options);
  } catch (const std::bad_alloc&) {
    std::fputs("fdpreserve-explain: out of memory\n", stderr);
    return 4;
  }
}
