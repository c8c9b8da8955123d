// fdpreserve-explain [options] INPUT
//
// Reads INPUT as fdpreserve does and explains its verdict on standard output:
// which dependencies are lost, why, and which sub-schemas to add; then whether
// the join is lossless, and the keys and normal forms. With --propose, writes
// a 3NF or BCNF design instead, with the same tests run on it.
//
// With --check ANSWERS, judges a student's answers to INPUT instead.
//
// Exit codes: 0 preserving, 1 not preserving (with --propose: the proposal;
// with --check: an answer not right), 2 a usage error or an input or answers
// file that cannot be read, 3 standard output cannot be written, 4 out of
// memory.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "cli/check_folder.h"
#include "cli/explain_options.h"
#include "fdpreserve/fdpreserve.h"

#ifdef _WIN32
#include <windows.h>
#endif

using namespace fdpreserve;
using Options = fdpreserve::cli::ExplainOptions;
using fdpreserve::cli::default_language;
using fdpreserve::cli::explain_help;

namespace {

void complain(std::string_view what) {
  fdpreserve::cli::complain_explain(what);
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

// Judges the answers file of --check: the report or the JSON document; 0
// when every answer is right, 1 when one is not.
int check_answers(const Options& options, const Decomposition& input, Language language) {
  Check checked;
  try {
    checked = check_file(input, *options.check, CheckOptions{std::nullopt, Work{options.budget}});
  } catch (const std::system_error& error) {
    complain("cannot read '" + *options.check + "': " + std::strerror(error.code().value()));
    return 2;
  } catch (const std::invalid_argument&) {
    complain("'" + *options.check + "' is not a text file");
    return 2;
  }
  const std::string text = options.json ? to_json(checked) : to_report(checked, language);
  if (!written_out(static_cast<bool>(
          std::cout.write(text.data(), static_cast<std::streamsize>(text.size()))))) {
    return 3;
  }
  return checked.all_right() ? 0 : 1;
}

int run(const Options& options) {
  Language language = options.language.value_or(default_language());
  if (options.help) {
    std::string_view help = explain_help(language);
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
  if (options.check) return check_answers(options, input, language);
  if (options.check_all) {
    return fdpreserve::cli::check_folder(
        {*options.check_all, options.feedback, language, options.budget}, input, std::cout);
  }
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
    std::optional<Options> options = fdpreserve::cli::parse_explain_options(argc, argv);
    if (!options) return 2;
    return run(*options);
  } catch (const std::bad_alloc&) {
    std::fputs("fdpreserve-explain: out of memory\n", stderr);
    return 4;
  }
}
