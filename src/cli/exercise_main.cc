// fdpreserve-exercise [options] OUTDIR
//
// Draws exercises with the answers asked for and writes them into OUTDIR:
// exercise-NN.txt (the input), exercise-NN.json (what fdpreserve-explain
// --json writes for it), exercises.tex, solutions.tex and quiz.xml.
//
// Exit codes: 0 written, 2 a usage error or answers that cannot be met, 3 a
// file cannot be written, 4 out of memory.
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/command_line.h"
#include "fdpreserve/exercise.h"
#include "fdpreserve/fdpreserve.h"

using namespace fdpreserve;
using fdpreserve::cli::CommandLine;
using fdpreserve::cli::complain_as;

namespace {

constexpr std::string_view kProgram = "fdpreserve-exercise";

// The defaults named here are not set by parse_options: an option that is not given leaves the
// field as ExerciseOptions made it, so text and struct have to change together. The parser checks
// only that a number is a whole number; limits that depend on its size are left to exercise_files.
constexpr std::string_view kHelp =
    "Usage: fdpreserve-exercise [options] OUTDIR\n"
    "Writes decomposition exercises with the answers asked for, their worked solutions\n"
    "and a quiz into OUTDIR (created if missing): exercise-01.txt, exercise-01.json, ...,\n"
    "exercises.tex, solutions.tex and quiz.xml (Moodle XML).\n"
    "\n"
    "  --count K             exercises to write (default 1, at most 999)\n"
    "  --seed S              the seed: the same options give the same files (default 1)\n"
    "  --attributes N        attributes of R (default 6, 2 to 26)\n"
    "  --dependencies M      functional dependencies (default 6, 1 to 10)\n"
    "  --schemas K           sub-schemas (default 3, 1 to 10)\n"
    "  --preserving yes|no   the decomposition preserves the dependencies, or loses one\n"
    "  --derived             a dependency is preserved only through several sub-schemas\n"
    "  --lossless yes|no     the join is lossless, or lossy\n"
    "  --lowest-form 1NF|2NF|3NF|BCNF\n"
    "                        the lowest normal form among the sub-schemas\n"
    "  --keys N              R has exactly N keys (1 to 10)\n"
    "  --names letters|words attribute names: A, B, C, ... or course-like words\n"
    "  --lang en|hu          the language of the words and the sheets (default en)\n"
    "  --help                show this help\n"
    "  --version             show the version\n"
    "\n"
    "Exit status: 0 written, 2 usage error or answers that cannot be met (one line\n"
    "says which), 3 a file cannot be written, 4 out of memory.\n";

// What the command line asked for. When parse_options returns one, outdir is set unless help or
// version is, and run relies on that when it dereferences outdir.
struct Options {
  ExerciseOptions exercise;
  bool help = false;
  bool version = false;
  std::optional<std::string> outdir;
};

void complain(std::string_view what) {
  complain_as(kProgram, what);
}

// The whole text has to be digits. from_chars skips no spaces and takes no plus sign, nor a minus
// sign for an unsigned type, and comparing `end` refuses leftovers: "12" gives 12, while "12x",
// "-1" and "" give nothing. A number above 18446744073709551615 is out of range and gives nothing
// too.
std::optional<std::uint64_t> whole_number(std::string_view text) {
  std::uint64_t n = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return n;
}

// Three outcomes: true, false, or nothing for other text. Callers must test whether there is a
// value, not the value itself, or "no" would pass for a bad answer.
std::optional<bool> yes_or_no(std::string_view text) {
  if (text == "yes") return true;
  if (text == "no") return false;
  return std::nullopt;
}

// The options, or a complaint and nothing.
std::optional<Options> parse_options(int argc, char** argv) {
  Options options;
  ExerciseOptions& e = options.exercise;
  CommandLine words(kProgram, argc, argv);
  // Options are stored as they are met, so of two values for the same option the later one stands.
  // The first complaint ends the parsing.
  while (words.next()) {
    const std::string_view word = words.word();
    if (words.operand()) {
      if (options.outdir) {
        complain("only one OUTDIR may be given; see --help");
        return std::nullopt;
      }
      options.outdir = std::string(word);
      continue;
    }
    const std::string_view name = words.name();
    // Returns nullopt so that a branch can complain and give up in one statement. For --count=x it
    // writes "--count takes a whole number, not 'x'".
    auto bad_value = [&](std::string_view v, const char* takes) {
      complain(std::string(name) + " takes " + takes + ", not '" + std::string(v) + "'");
      return std::nullopt;
    };
    if (name == "--count" || name == "--seed" || name == "--attributes" ||
        name == "--dependencies" || name == "--schemas" || name == "--keys") {
      // value() has already complained when no word is left, so the caller returns without a
      // second line.
      auto v = words.value();
      if (!v) return std::nullopt;
      std::optional<std::uint64_t> n = whole_number(*v);
      if (!n) return bad_value(*v, "a whole number");
      if (name == "--seed") {
        e.seed = *n;
      } else if (name == "--count") {
        e.count = *n;
      } else if (name == "--attributes") {
        e.attributes = *n;
      } else if (name == "--dependencies") {
        e.dependencies = *n;
      } else if (name == "--schemas") {
        e.schemas = *n;
      } else {
        // Only --keys is left here. A name added to the condition above needs its own branch
        // before this one, or its number would be stored as the keys.
        e.keys = *n;
      }
    } else if (name == "--preserving" || name == "--lossless") {
      auto v = words.value();
      if (!v) return std::nullopt;
      std::optional<bool> answer = yes_or_no(*v);
      // Asks whether the text was understood; an answer of "no" holds false and passes.
      if (!answer) return bad_value(*v, "yes or no");
      (name == "--preserving" ? e.preserving : e.lossless) = answer;
    } else if (name == "--lowest-form") {
      auto v = words.value();
      if (!v) return std::nullopt;
      // Stored before it is tested, which does no harm: on failure the options are dropped whole.
      e.lowest_form = fdpreserve::form_named(*v);
      if (!e.lowest_form) return bad_value(*v, "1NF, 2NF, 3NF or BCNF");
    } else if (name == "--names") {
      auto v = words.value();
      if (!v) return std::nullopt;
      if (*v == "letters" || *v == "words") {
        e.word_names = *v == "words";
      } else {
        return bad_value(*v, "letters or words");
      }
    } else if (name == "--lang") {
      auto v = words.value();
      if (!v) return std::nullopt;
      if (*v == "en") {
        e.language = Language::en;
      } else if (*v == "hu") {
        e.language = Language::hu;
      } else {
        return bad_value(*v, "en or hu");
      }
    } else if (words.has_value()) {
      // Reached only by names the branches above did not take, so an '=' has no place here:
      // --derived=yes ends with this complaint. Below this point the word holds no '=', and
      // comparing the whole word is enough.
      complain("option " + std::string(name) + " takes no value; see --help");
      return std::nullopt;
    } else if (word == "--derived") {
      e.derived = true;
    } else if (word == "--help" || word == "-h") {
      options.help = true;
    } else if (word == "--version") {
      options.version = true;
    } else {
      complain("unknown option '" + std::string(word) + "'; see --help");
      return std::nullopt;
    }
  }
  // Waits for the end of the loop, since OUTDIR may stand after the options. Help and version need
  // no folder.
  if (!options.outdir && !options.help && !options.version) {
    complain("no OUTDIR given; see --help");
    return std::nullopt;
  }
  return options;
}

// Writes `bytes` to `path` as they are (no line-end translation, so that the
// files are the same on every platform). False when that fails, with errno
// telling why.
bool write_bytes(const std::filesystem::path& path, std::string_view bytes) {
  std::FILE* out = std::fopen(path.string().c_str(), "wb");
  if (out == nullptr) return false;
  // A short count means that not all the bytes were taken, for instance on a full disk.
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  // fclose stands before the && so that the file is closed even after a failed write. It also
  // flushes the buffer, so its own failure counts as a failed write.
  written = std::fclose(out) == 0 && written;
  return written;
}

// Help goes before version when both are given, and neither makes a file. Returns the program's
// exit code.
int run(const Options& options) {
  if (options.help) {
    std::fwrite(kHelp.data(), 1, kHelp.size(), stdout);
    // Output to stdout may sit in a buffer, so a failure to write it may show only at the flush.
    return std::fflush(stdout) == 0 ? 0 : 3;
  }
  if (options.version) {
    std::fputs("fdpreserve-exercise " FDPRESERVE_VERSION "\n", stdout);
    return std::fflush(stdout) == 0 ? 0 : 3;
  }
  // Every file is made before the folder is touched: answers that cannot be
  // met leave nothing behind.
  std::vector<ExerciseFile> files;
  try {
    files = exercise_files(options.exercise);
  } catch (const std::invalid_argument& unmet) {
    // The exception's text is the line that tells the user which request cannot be met.
    complain(unmet.what());
    return 2;
  }
  const std::filesystem::path outdir(*options.outdir);
  std::error_code error;
  // Makes missing parent folders too; a folder that is already there is no error.
  std::filesystem::create_directories(outdir, error);
  if (error) {
    complain("cannot create '" + *options.outdir + "': " + error.message());
    return 3;
  }
  for (const ExerciseFile& file : files) {
    const std::filesystem::path path = outdir / file.name;
    // Stops at the first file that fails; those written before it stay in the folder.
    if (!write_bytes(path, file.bytes)) {
      complain("cannot write '" + path.string() + "': " + std::strerror(errno));
      return 3;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    std::optional<Options> options = parse_options(argc, argv);
    // The complaint has been written by now, so only the exit code remains.
    if (!options) return 2;
    return run(*options);
  } catch (const std::bad_alloc&) {
    // Written from a literal: complain builds strings, which could need the memory that has just
    // run out.
    std::fputs("fdpreserve-exercise: out of memory\n", stderr);
    return 4;
  }
}
