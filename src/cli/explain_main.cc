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
#include <iostream>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "cli/command_line.h"
#include "fdpreserve/fdpreserve.h"

#ifdef _WIN32
#include <windows.h>
#endif

using namespace fdpreserve;
using fdpreserve::cli::CommandLine;
using fdpreserve::cli::complain_as;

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

struct Options {
  std::optional<Language> language;
  std::optional<Encoding> encoding;
  bool all = false;
  bool json = false;
  std::uint64_t budget = kDefaultBudget;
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
        options.encoding = Encoding::utf8;
      } else if (*v == "cp1250") {
        options.encoding = Encoding::cp1250;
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

// Standard output, flushed; false, with a complaint, when it cannot be
// written.
bool written_out(bool written) {
  std::cout.flush();
  if (written && !std::cout.fail()) return true;
  complain(std::string("cannot write the output: ") + std::strerror(errno));
  return false;
}

// Writes the proposal, an input file in the programs' format; the checks'
// summary goes to standard error unless the JSON document holds them.
int propose(const Options& options, const Decomposition& input, Language language) {
  const Proposal proposal = fdpreserve::propose(input, *options.propose, Work{options.budget});
  if (options.json) {
    if (!written_out(write_json(std::cout, proposal))) return 3;
  } else {
    if (proposal.decomposition().schema_count() == 0) {
      complain("the sub-schemas name no attribute: there is nothing to propose");
      return 2;
    }
    const std::string text = proposal_text(proposal);
    std::cout.write(text.data(), static_cast<std::streamsize>(text.size())).flush();
    const bool written = !std::cout.fail();
    const int error = errno;
    // The summary comes before any complaint about standard output.
    const std::string summary = proposal_summary(proposal, language);
    std::cerr.write(summary.data(), static_cast<std::streamsize>(summary.size())).flush();
    if (!written) {
      complain(std::string("cannot write the output: ") + std::strerror(error));
      return 3;
    }
  }
  return proposal.checks().preserving() ? 0 : 1;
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
  // A sheet is read into the standard format, which everything after reads;
  // the report and the JSON keep the sheet's lines. Only a proposal and the
  // sheet's conversion need the text after the reading.
  ReadOptions reading;
  reading.encoding = options.encoding;
  reading.notation = options.letters ? Notation::letters : Notation::standard;
  reading.keep_text = options.propose || options.convert;
  Decomposition input;
  try {
    input = read(*options.input, reading);
  } catch (const std::system_error& error) {
    complain("cannot read '" + *options.input + "': " + std::strerror(error.code().value()));
    return 2;
  } catch (const NotationError& error) {
    complain(*options.input + ": " + error.message(language));
    return 2;
  }
  if (options.convert) {
    const std::string text = input_text(input);
    return written_out(static_cast<bool>(
               std::cout.write(text.data(), static_cast<std::streamsize>(text.size()))))
               ? 0
               : 3;
  }
  if (options.propose) return propose(options, input, language);
  // Derived dependencies are shown with their steps only with --json or
  // --all; the steps are traced as they are written, so that the output
  // never waits in memory whole.
  const Analysis analysis = analyse(input, AnalyseOptions{Work{options.budget}, false});
  const bool written =
      options.json ? write_json(std::cout, analysis)
                   : write_report(std::cout, analysis, ReportOptions{language, options.all});
  if (!written_out(written)) return 3;
  return analysis.preserving() ? 0 : 1;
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
