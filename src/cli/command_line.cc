/*
 * Splits argv into operands and options, one word per call of next(); the caller decides which
 * options take a value by calling value() before it moves on.
 */
#include "cli/command_line.h"

#include <cstdio>
#include <string>

namespace fdpreserve::cli {

void complain_as(std::string_view program, std::string_view what) {
  std::string line = std::string(program) + ": " + std::string(what) + "\n";
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

bool CommandLine::next() {
  for (;;) {
    if (++at_ >= argc_) return false;
    word_ = argv_[at_];
    if (!options_ended_ && word_ == "--") {
      options_ended_ = true;
      continue;
    }
    // An empty word and a lone "-" are too short to be options.
    operand_ = options_ended_ || word_.size() < 2 || word_[0] != '-';
    name_ = operand_ ? std::string_view() : word_.substr(0, word_.find('='));
    inline_value_.reset();
    // Cut at the first '=': "--seed=a=b" gives a=b, and "--budget=" gives an empty value, which is
    // not a missing one.
    if (!operand_ && name_.size() < word_.size()) inline_value_ = word_.substr(name_.size() + 1);
    return true;
  }
}

std::optional<std::string_view> CommandLine::value() {
  if (inline_value_) return inline_value_;
  // Advancing at_ keeps next() from returning the value as a word. Even a word like --json is
  // taken.
  if (at_ + 1 < argc_) return std::string_view(argv_[++at_]);
  complain_as(program_, "option " + std::string(name_) + " needs a value; see --help");
  return std::nullopt;
}

}  // namespace fdpreserve::cli
