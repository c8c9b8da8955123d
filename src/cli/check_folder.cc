/*
 * Judges the answers files of one folder against a single exercise and prints a CSV table with a
 * row per judged file. The folder is listed in full and sorted, then the feedback folder is made
 * if one was asked for, and only then is the header written, so a failure in either leaves the CSV
 * empty. Each file goes through check_file, and its answers are looked up by question name to fill
 * the columns. A file that cannot be judged is complained of and skipped while the rest go on; two
 * flags kept across the loop decide the exit status.
 */
#include "cli/check_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "cli/explain_options.h"

namespace fdpreserve::cli {

namespace {

namespace fs = std::filesystem;

// Names the reports written and also marks files to pass over, so that when OUTDIR is the judged
// folder itself a second run does not take reports for answers.
constexpr std::string_view kFeedbackEnd = ".feedback.txt";

// A CSV field: quoted when it holds a comma, a quote or a line end.
std::string csv(const std::string& field) {
  if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
  std::string quoted = "\"";
  for (char c : field) {
    // An inner quote is doubled: a"b is written as "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// The CSV's columns in order. They have to match the question names in check_file's answers,
// because cells are found by name. Two sub-schemas give preserving, lost, lossless, keys, form-1,
// form-2, cover, 3nf, bcnf.
std::vector<std::string> questions(const Decomposition& exercise) {
  std::vector<std::string> list = {"preserving", "lost", "lossless", "keys"};
  for (std::size_t s = 0; s < exercise.schema_count(); ++s)
    list.push_back("form-" + std::to_string(s + 1));
  list.insert(list.end(), {"cover", "3nf", "bcnf"});
  return list;
}

}  // namespace

int check_folder(const FolderCheck& request, const Decomposition& exercise, std::ostream& out) {
  std::vector<fs::path> files;
  std::error_code error;
  // increment(error) reports through `error` where ++ would throw. A failure midway ends the loop
  // and is caught below, so a half-read folder is not judged.
  for (fs::directory_iterator entry(request.folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (name.empty() || name[0] == '.' || name.ends_with(kFeedbackEnd)) continue;
    // An error of its own: an entry whose kind cannot be told is left out without ending the
    // listing.
    std::error_code kind_error;
    if (entry->is_regular_file(kind_error)) files.push_back(entry->path());
  }
  if (error) {
    complain_explain("cannot read the folder '" + request.folder + "': " + error.message());
    return 2;
  }
  // Directory iteration has no set order; sorting gives the same rows in the same order on each
  // run.
  std::sort(files.begin(), files.end());
  if (request.feedback) {
    fs::create_directories(*request.feedback, error);
    if (error) {
      complain_explain("cannot make the folder '" + *request.feedback + "': " + error.message());
      return 2;
    }
  }

  const std::vector<std::string> columns = questions(exercise);
  out << "file";
  for (const std::string& question : columns)
    out << ',' << question;
  out << ",unreadable,right,total\n";
  bool all_right = true;
  bool failed = false;
  for (const fs::path& path : files) {
    const std::string name = path.filename().string();
    Check checked;
    try {
      checked =
          check_file(exercise, path.string(), CheckOptions{std::nullopt, Work{request.budget}});
    } catch (const std::system_error& e) {
      complain_explain("cannot read '" + path.string() + "': " + std::strerror(e.code().value()));
      failed = true;
      continue;
    } catch (const std::invalid_argument&) {
      complain_explain("'" + path.string() + "' is not a text file");
      failed = true;
      continue;
    }
    std::map<std::string, Verdict> verdicts;
    std::size_t unreadable = 0;
    for (const Answer& answer : checked.answers) {
      if (answer.question) {
        // A question answered twice keeps its last verdict in the cell.
        verdicts[*answer.question] = answer.verdict;
      } else {
        ++unreadable;
      }
    }
    out << csv(name);
    for (const std::string& question : columns) {
      const auto found = verdicts.find(question);
      out << ',' << (found == verdicts.end() ? "" : verdict_name(found->second));
    }
    out << ',' << unreadable << ',' << checked.right() << ',' << checked.total() << '\n';
    all_right = all_right && checked.all_right();
    if (!request.feedback) continue;
    const fs::path feedback = fs::path(*request.feedback) / (name + std::string(kFeedbackEnd));
    // A text file: its lines end as the platform's do.
    std::ofstream file(feedback);
    const std::string report = to_report(checked, request.language);
    file.write(report.data(), static_cast<std::streamsize>(report.size()));
    // Closed before the test, since buffered bytes may fail to reach the disk only now.
    file.close();
    if (!file) {
      complain_explain("cannot write '" + feedback.string() + "': " + std::strerror(errno));
      failed = true;
    }
  }
  out.flush();
  if (!out) return 3;
  // A failure outranks a wrong answer: one unreadable file and one wrong answer give 2.
  return failed ? 2 : all_right ? 0 : 1;
}

}  // namespace fdpreserve::cli
