// The words of a program's command line, one at a time: operands (INPUT,
// OUTDIR), and options written "--name value" or "--name=value". After "--"
// every word is an operand, and a lone "-" is one too.
#ifndef FDPRESERVE_CLI_COMMAND_LINE_H_
#define FDPRESERVE_CLI_COMMAND_LINE_H_

#include <optional>
#include <string_view>

namespace fdpreserve::cli {

// Writes "PROGRAM: WHAT" and a line end to standard error.
void complain_as(std::string_view program, std::string_view what);

class CommandLine {
 public:
  // `program` names the program in complaints.
  CommandLine(std::string_view program, int argc, char** argv)
      : program_(program), argc_(argc), argv_(argv) {}

  // Moves to the next word, passing over the "--" that ends the options;
  // false at the end.
  bool next();

  bool operand() const { return operand_; }
  std::string_view word() const { return word_; }
  // An option's name: the word up to its '='.
  std::string_view name() const { return name_; }
  // Whether the option was written "--name=value".
  bool has_value() const { return inline_value_.has_value(); }

  // The option's value: what follows its '=', or else the next word, which
  // this takes. Nothing, with a complaint, when no word is left.
  std::optional<std::string_view> value();

 private:
  std::string_view program_;
  int argc_;
  char** argv_;
  int at_ = 0;
  bool options_ended_ = false;
  bool operand_ = false;
  std::string_view word_;
  std::string_view name_;
  std::optional<std::string_view> inline_value_;
};

}  // namespace fdpreserve::cli

#endif  // FDPRESERVE_CLI_COMMAND_LINE_H_
