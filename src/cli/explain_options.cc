/*
 * Turns the command line of fdpreserve-explain into an ExplainOptions, or into one complaint and
 * nothing. CommandLine hands over the words one by one, and each option is checked and stored as
 * it comes; the rules on which options go together wait until the last word, so the order in which
 * they are given does not matter. The help texts and the choice of a default language stand beside
 * the parser, which uses neither: without --lang the language is left for the caller to fill in.
 */
#include "cli/explain_options.h"

#include <charconv>
#include <cstdlib>
#include <system_error>

#include "cli/command_line.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace fdpreserve::cli {

namespace {

// Must describe the same options as the Hungarian text and the parser below; nothing ties the
// three together, so a new option has to be added in each. The text holds UTF-8 characters such as
// ρ and →, so the source has to stay in that encoding.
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
    "  --propose 3nf|bcnf|4nf  write a design instead: a 3NF synthesis (lossless,\n"
    "                        preserving), or a BCNF or 4NF decomposition (lossless, may lose\n"
    "                        dependencies),\n"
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
    "  --check ANSWERS       judge a student's answers to INPUT instead: one a line,\n"
    "                        \"question: answer\" (preserving, lost, lossless, keys,\n"
    "                        form 1, cover, 3nf, bcnf), in INPUT's notation; each is\n"
    "                        marked right or wrong with the reason, then the score\n"
    "  --check-all DIR       judge every answers file in DIR: one CSV line per file with\n"
    "                        each question's verdict and the score on standard output\n"
    "  --feedback OUTDIR     with --check-all: each file's report into\n"
    "                        OUTDIR/NAME.feedback.txt\n"
    "  --help                show this help\n"
    "  --version             show the version\n"
    "\n"
    "Exit status: 0 preserving, 1 not preserving (with --propose: the proposal; with\n"
    "--check: an answer not right), 2 usage error or unreadable input or answers, 3 output\n"
    "cannot be written, 4 out of memory.\n";

// Operand names are translated here (BEMENET for INPUT), but option names and fixed values such as
// 3nf or cp1250 are not, because the parser compares them letter by letter. The parser's
// complaints are in English whatever the language, and so speak of INPUT.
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
    "  --propose 3nf|bcnf|4nf  felbontást javasol helyette: 3NF szintézist (veszteségmentes,\n"
    "                        függőségőrző) vagy BCNF, illetve 4NF felbontást (veszteségmentes,\n"
    "                        függőség veszhet el), bemeneti fájlként a BEMENET függőségeivel; az\n"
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
    "  --check VÁLASZOK      helyette egy hallgató válaszait értékeli a BEMENETRE:\n"
    "                        soronként \"kérdés: válasz\" (függőségőrző, elvész,\n"
    "                        veszteségmentes, kulcsok, normálforma 1, fedés, 3nf, bcnf),\n"
    "                        a BEMENET jelölésével; mindegyik jó vagy rossz, az okkal,\n"
    "                        végül a pontszám\n"
    "  --check-all MAPPA     a MAPPA minden válaszfájlját értékeli: fájlonként egy CSV-sor\n"
    "                        a kérdések értékelésével és a pontszámmal a kimenetre\n"
    "  --feedback KIMENET    --check-all mellett: fájlonként a jelentés a\n"
    "                        KIMENET/NÉV.feedback.txt fájlba\n"
    "  --help                ezt a súgót mutatja\n"
    "  --version             a verziót mutatja\n"
    "\n"
    "Kilépési kód: 0 függőségőrző, 1 nem függőségőrző (--propose-zal: a javaslat;\n"
    "--check-kel: nem minden válasz jó), 2 hibás hívás vagy olvashatatlan bemenet vagy\n"
    "válaszok, 3 a kimenet nem írható, 4 elfogyott a memória.\n";

}  // namespace

// Adds the program's name, so that callers, check_folder among them, pass only the message.
void complain_explain(std::string_view what) {
  complain_as(kExplainProgram, what);
}

// Returns at the first complaint, so a wrong command line gives one line of error. An option given
// twice keeps its later value, as in --lang en --lang hu, which gives Hungarian; a second INPUT is
// refused instead.
std::optional<ExplainOptions> parse_explain_options(int argc, char** argv) {
  ExplainOptions options;
  CommandLine words(kExplainProgram, argc, argv);
  while (words.next()) {
    const std::string_view word = words.word();
    if (words.operand()) {
      if (options.input) {
        complain_explain("only one INPUT may be given; see --help");
        return std::nullopt;
      }
      options.input = std::string(word);
      continue;
    }
    // "--name value" or "--name=value" for the options that take a value.
    const std::string_view name = words.name();
    // Compares the name, not the word: for --lang=hu the word still holds the value.
    if (name == "--lang") {
      auto v = words.value();
      // value() has written the complaint already when --lang is the last word.
      if (!v) return std::nullopt;
      if (*v == "en") {
        options.language = Language::en;
      } else if (*v == "hu") {
        options.language = Language::hu;
      } else {
        complain_explain("--lang takes en or hu, not '" + std::string(*v) + "'");
        return std::nullopt;
      }
    } else if (name == "--encoding") {
      auto v = words.value();
      if (!v) return std::nullopt;
      // Compared exactly, in lower case, with or without the hyphen. Without the option the field
      // keeps its initial value.
      if (*v == "utf-8" || *v == "utf8") {
        options.encoding = Encoding::utf8;
      } else if (*v == "cp1250") {
        options.encoding = Encoding::cp1250;
      } else {
        complain_explain("--encoding takes utf-8 or cp1250, not '" + std::string(*v) + "'");
        return std::nullopt;
      }
    } else if (name == "--propose") {
      auto v = words.value();
      if (!v) return std::nullopt;
      // Each form is known in all small or all capital letters; a mixed spelling such as "Bcnf"
      // falls through to the complaint.
      if (*v == "3nf" || *v == "3NF") {
        options.propose = NormalForm::third;
      } else if (*v == "bcnf" || *v == "BCNF") {
        options.propose = NormalForm::boyce_codd;
      } else if (*v == "4nf" || *v == "4NF") {
        options.propose = NormalForm::fourth;
      } else {
        complain_explain("--propose takes 3nf, bcnf or 4nf, not '" + std::string(*v) + "'");
        return std::nullopt;
      }
    } else if (name == "--notation") {
      auto v = words.value();
      if (!v) return std::nullopt;
      if (*v == "letters" || *v == "standard") {
        // Assigns either way, so a later --notation standard undoes an earlier letters.
        options.letters = *v == "letters";
      } else {
        complain_explain("--notation takes standard or letters, not '" + std::string(*v) + "'");
        return std::nullopt;
      }
    } else if (name == "--check" || name == "--check-all" || name == "--feedback") {
      // These three take free text, and an empty one counts as given. Whether the file or folder
      // exists is found out only when it is opened. The conditional below picks the field to
      // assign, and its last arm stands for --feedback, the only name left.
      auto v = words.value();
      if (!v) return std::nullopt;
      (name == "--check"       ? options.check
       : name == "--check-all" ? options.check_all
                               : options.feedback) = std::string(*v);
    } else if (name == "--budget") {
      auto v = words.value();
      if (!v) return std::nullopt;
      std::uint64_t n = 0;
      auto [end, error] = std::from_chars(v->data(), v->data() + v->size(), n);
      // Both tests are needed: from_chars stops without an error at the first character that is no
      // digit, so "5x" reads as 5 with `end` at the x. No digits at all, a sign, or a number too
      // large for 64 bits sets `error`. Zero is accepted.
      if (error != std::errc() || end != v->data() + v->size()) {
        complain_explain("--budget takes a whole number, not '" + std::string(*v) + "'");
        return std::nullopt;
      }
      options.budget = n;
    } else if (words.has_value()) {
      // Only names that take no value get this far, so --json=yes ends here. The branches below
      // can then compare the whole word.
      complain_explain("option " + std::string(name) + " takes no value; see --help");
      return std::nullopt;
    } else if (word == "--all") {
      options.all = true;
    } else if (word == "--json") {
      options.json = true;
    } else if (word == "--convert") {
      options.convert = true;
    } else if (word == "--help" || word == "-h") {
      // Only noted, not acted on: the words after it are still parsed and the rules below still
      // hold, so --help followed by an unknown option ends in a complaint.
      options.help = true;
    } else if (word == "--version") {
      options.version = true;
    } else {
      complain_explain("unknown option '" + std::string(word) + "'; see --help");
      return std::nullopt;
    }
  }
  // From here on the options are judged together. Help and version are complete without an INPUT.
  if (!options.input && !options.help && !options.version) {
    complain_explain("no INPUT given; see --help");
    return std::nullopt;
  }
  // Tests the final notation, so --convert may stand before --notation letters.
  if (options.convert && !options.letters) {
    complain_explain("--convert reads exercise sheets' notation: give --notation letters too");
    return std::nullopt;
  }
  // The caller converts before it looks at the other modes, so without this test --json, --all or
  // --propose would be ignored in silence.
  if (options.convert && (options.json || options.all || options.propose)) {
    complain_explain("--convert writes the input alone: it takes no --json, --all or --propose");
    return std::nullopt;
  }
  // Holds for --check-all as well, though the message names only --check. --json is missing from
  // the list because --check can write its result as JSON; --check-all is held to CSV further
  // down.
  if ((options.check || options.check_all) && (options.all || options.propose || options.convert)) {
    complain_explain("--check judges answers alone: it takes no --all, --propose or --convert");
    return std::nullopt;
  }
  // After this at most one of the two is set, and the order in which the caller tests them does
  // not matter.
  if (options.check && options.check_all) {
    complain_explain("give --check or --check-all, not both");
    return std::nullopt;
  }
  // Only the folder check uses the feedback folder; with anything else the option would have no
  // effect.
  if (options.feedback && !options.check_all) {
    complain_explain("--feedback goes with --check-all");
    return std::nullopt;
  }
  // A folder's result has only the CSV form, and the request passed to check_folder has no field
  // for another.
  if (options.check_all && options.json) {
    complain_explain("--check-all writes CSV: it takes no --json");
    return std::nullopt;
  }
  // What the caller may count on: input is set unless help or version is, so it can be
  // dereferenced once those two are dealt with.
  return options;
}

// Used when --lang is not given. The first variable that is set and not empty decides alone: with
// LC_ALL=en_US.UTF-8 and LANG=hu_HU.UTF-8 the answer is English. An empty LC_ALL is passed over as
// if it were unset.
Language default_language() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    // Only the first two characters count, so "hu" and "hu_HU.UTF-8" both match. A shorter value
    // such as "C" is no trouble, since substr stops at the end of the text.
    return std::string_view(value).substr(0, 2) == "hu" ? Language::hu : Language::en;
  }
#ifdef _WIN32
  // Reached only when none of the variables decided. PRIMARYLANGID drops the regional part, so the
  // language alone is compared.
  if (PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_HUNGARIAN) return Language::hu;
#endif
  return Language::en;
}

// The view points into a constant that lasts as long as the program, so it may be kept.
std::string_view explain_help(Language language) {
  return language == Language::hu ? kHelpHungarian : kHelpEnglish;
}

}  // namespace fdpreserve::cli
