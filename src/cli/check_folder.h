// fdpreserve-explain --check-all DIR: every answers file of a folder judged
// against one exercise, a CSV line per file, and with --feedback OUTDIR each
// student's report in a file of its own.
#ifndef FDPRESERVE_CLI_CHECK_FOLDER_H_
#define FDPRESERVE_CLI_CHECK_FOLDER_H_

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "fdpreserve/fdpreserve.h"

namespace fdpreserve::cli {

struct FolderCheck {
  std::string folder;
  std::optional<std::string> feedback;  // OUTDIR
  Language language = Language::en;
  std::uint64_t budget = kDefaultBudget;
};

// Judges the regular files of the folder (not hidden, not *.feedback.txt), in
// the order of their names, writing the CSV to `out`:
//   file,preserving,lost,lossless,keys,form-1,...,cover,3nf,bcnf,unreadable,right,total
// a cell "right", "wrong", "unreadable" or empty (not answered), `unreadable`
// the lines whose question was not read. With `feedback`, writes NAME's
// report to OUTDIR/NAME.feedback.txt. Complains of what cannot be read or
// written; the exit status: 0 every answer right, 1 one is not, 2 the
// folder, a file or a feedback file could not be read or written, 3 `out`
// could not be written.
int check_folder(const FolderCheck& request, const Decomposition& exercise, std::ostream& out);

}  // namespace fdpreserve::cli

#endif  // FDPRESERVE_CLI_CHECK_FOLDER_H_
