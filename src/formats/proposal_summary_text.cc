/*
 * Puts a proposal into a few lines of Hungarian or English: the kind of design and its sizes, the
 * lost dependencies, a warning when the cover is incomplete, and the design's line. The sizes come
 * from the proposal and the lost count from the analysis, so the two must belong together. Each
 * language has its own branch because English picks singular or plural by the number, while a
 * Hungarian noun stays singular after one.
 */
#include "formats/proposal_summary_text.h"

#include <cstddef>
#include <sstream>
#include <string_view>
#include <utility>

#include "formats/output.h"
#include "formats/report_forms.h"

namespace fdpreserve::formats {
using namespace core;

namespace {

constexpr std::string_view kCoverCutEnglish =
    "The dependencies through attributes outside the sub-schemas were too many to follow\n"
    "within the work budget: the cover may miss some dependencies (see --budget).\n";
constexpr std::string_view kCoverCutHungarian =
    "A részsémákon kívüli attribútumokon átmenő függőségek túl sokan voltak a munkakerethez:\n"
    "a fedésből hiányozhatnak függőségek (lásd --budget).\n";

}  // namespace

std::string proposal_summary_text(const Proposal& proposal, const Analysis& analysis,
                                  Language language) {
  const bool hu = language == Language::hu;
  const bool bcnf = proposal.goal == NormalForm::boyce_codd;
  const bool fourth = proposal.goal == NormalForm::fourth;
  // The status serves as the index into the counts.
  const std::size_t lost =
      status_counts(analysis.preservation)[static_cast<std::size_t>(DependencyStatus::lost)];
  std::ostringstream text;
  {
    // Output holds text back in its buffer, so this block ends its life, and thereby flushes it,
    // before the string is taken below. Without the block the summary could come out empty.
    Output out(text);
    if (hu) {
      out << (fourth ? "4NF felbontás: "
              : bcnf ? "BCNF felbontás: "
                     : "3NF szintézis: ")
          << proposal.schemas.size() << " részséma egy " << proposal.cover.dependencies.size()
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
      // Three schemas, a cover of one and an added key read "3NF synthesis: 3 sub-schemas from a
      // minimal cover of 1 dependency, one of them a key of all the attributes".
      out << (fourth ? "4NF decomposition: "
              : bcnf ? "BCNF decomposition: "
                     : "3NF synthesis: ")
          << schemas << (schemas == 1 ? " sub-schema" : " sub-schemas")
          << " from a minimal cover of " << cover << (cover == 1 ? " dependency" : " dependencies");
      if (proposal.key_added) {
        // A single sub-schema is itself the key, so "one of them" would not fit.
        out << (schemas == 1 ? ", a key of all the attributes"
                             : ", one of them a key of all the attributes");
      }
      // The total is the number of dependencies analysed, which can differ from the size of the
      // cover above.
      out << '\n'
          << "Lost dependencies: " << lost << " / " << analysis.preservation.dependencies.size()
          << '\n';
    }
    // Both warnings end in a line feed, so the design's line starts on a new line either way.
    if (!proposal.cover.complete) out << (hu ? kCoverCutHungarian : kCoverCutEnglish);
    write_design_line(out, analysis, language);
  }
  return std::move(text).str();
}

}  // namespace fdpreserve::formats
