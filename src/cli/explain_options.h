// fdpreserve-explain's command line: its options, read from the words of
// the command line with a complaint for a bad one, its help in English and
// Hungarian, and the language it speaks when --lang is not given.
#ifndef FDPRESERVE_CLI_EXPLAIN_OPTIONS_H_
#define FDPRESERVE_CLI_EXPLAIN_OPTIONS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fdpreserve/fdpreserve.h"

namespace fdpreserve::cli {

inline constexpr std::string_view kExplainProgram = "fdpreserve-explain";

struct ExplainOptions {
  std::optional<Language> language;
  std::optional<Encoding> encoding;
  bool all = false;
  bool json = false;
  std::uint64_t budget = kDefaultBudget;
  std::optional<NormalForm> propose;  // third or boyce_codd
  bool letters = false;               // --notation letters
  bool convert = false;
  std::optional<std::string> check;      // --check ANSWERS
  std::optional<std::string> check_all;  // --check-all DIR
  std::optional<std::string> feedback;   // --feedback OUTDIR
  bool help = false;
  bool version = false;
  std::optional<std::string> input;
};

// Writes "fdpreserve-explain: WHAT" and a line end to standard error.
void complain_explain(std::string_view what);

// The options, or a complaint and nothing.
std::optional<ExplainOptions> parse_explain_options(int argc, char** argv);

// Hungarian when the first of LC_ALL, LC_MESSAGES and LANG that is set says
// so; on Windows, with none of them set, the user's interface language.
Language default_language();

// What --help shows.
std::string_view explain_help(Language language);

}  // namespace fdpreserve::cli

#endif  // FDPRESERVE_CLI_EXPLAIN_OPTIONS_H_
