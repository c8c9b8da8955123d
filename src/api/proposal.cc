// Proposing a design, as fdpreserve-explain --propose does.
#include <ostream>
#include <stdexcept>
#include <utility>

#include "analysis/preservation/cover.h"
#include "api/api_data.h"
#include "formats/memory_output.h"
#include "formats/proposal_output.h"
#include "formats/proposal_summary_text.h"

namespace fdpreserve {

using namespace detail;

using core::implying_subset;
using formats::dependency_section;
using formats::write_proposal_json;
using formats::written_to_string;

namespace detail {

// Writes one line per dependency, the functional ones first and then the multivalued ones, with
// line feeds between lines and none after the last. Two functional dependencies and a multivalued
// one may give "A,B->C", "C->D" and "A->>E". An input without dependencies gives an empty string.
std::string written_dependency_lines(const InternedInput& input) {
  std::string lines;
  for (std::size_t d = 0; d < input.dependency_count(); ++d) {
    if (d > 0) lines += '\n';
    for (std::size_t i = 0; i < input.lhs[d].size(); ++i) {
      if (i > 0) lines += ',';
      lines += input.name(input.lhs[d][i]);
    }
    lines += "->";
    for (std::size_t i = 0; i < input.rhs[d].size(); ++i) {
      if (i > 0) lines += ',';
      lines += input.name(input.rhs[d][i]);
    }
  }
  for (std::size_t m = 0; m < input.mvd_lhs.size(); ++m) {
    // The first multivalued line needs a break before it only when functional lines precede it;
    // without this test on dependency_count(), an input of multivalued dependencies alone would
    // begin with an empty line.
    if (m > 0 || input.dependency_count() > 0) lines += '\n';
    for (std::size_t i = 0; i < input.mvd_lhs[m].size(); ++i) {
      if (i > 0) lines += ',';
      lines += input.name(input.mvd_lhs[m][i]);
    }
    lines += "->>";
    for (std::size_t i = 0; i < input.mvd_rhs[m].size(); ++i) {
      if (i > 0) lines += ',';
      lines += input.name(input.mvd_rhs[m][i]);
    }
  }
  return lines;
}

}  // namespace detail

namespace {

Proposal propose_under(const Decomposition& decomposition, NormalForm goal, const Work& work) {
  // Any other goal is refused before work starts, so internal(goal) below sees only these three.
  if (goal != NormalForm::third && goal != NormalForm::boyce_codd && goal != NormalForm::fourth) {
    throw std::invalid_argument("a proposal is in 3NF, in BCNF or in 4NF");
  }
  const DecompositionData& in = data_of(decomposition);
  const StopFlag stop = work.stop;
  // Built once and used twice: propose_design reads it, then analyse_decomposition takes it over
  // by move. Any new use must come before that move.
  DependencyIndex implying = implying_subset(in.input, stop);
  auto data = std::make_shared<ProposalData>();
  data->input = decomposition;
  data->proposal = propose_design(in.input, implying, internal(goal), work.budget, stop);
  // The checks run on the input with the proposal's sub-schemas; the
  // dependency lines still stand where they stood in the input's text (for
  // a sheet, the text it was written as).
  auto proposed = std::make_shared<DecompositionData>();
  // Only the sub-schemas are replaced. The name bytes and ends are the input's own, so the
  // attribute ids in the proposal's sub-schemas and in the dependency lists still stand for the
  // same names.
  proposed->input = InternedInput{in.input.name_bytes,
                                  in.input.name_ends,
                                  data->proposal.schemas,
                                  in.input.lhs,
                                  in.input.rhs,
                                  in.text_lines.empty() ? in.input.dependency_lines : in.text_lines,
                                  in.input.mvd_lhs,
                                  in.input.mvd_rhs,
                                  in.text_lines.empty() && in.text_multivalued_lines.empty()
                                      ? in.input.mvd_lines
                                      : in.text_multivalued_lines};
  proposed->text = in.text;
  proposed->encoding = in.encoding;
  data->decomposition = Access::decomposition(std::move(proposed));
  auto checks = std::make_shared<AnalysisData>();
  checks->decomposition = data->decomposition;
  // The index made from the original input serves here too, because the dependencies and the ids
  // are unchanged and only the sub-schemas differ. DerivedSteps::none means that summary_json on
  // these checks reports no steps as available.
  checks->analysis = analyse_decomposition(data_of(data->decomposition).input, DerivedSteps::none,
                                           work.budget, std::move(implying), stop);
  data->checks = Access::analysis(std::move(checks));
  return Access::proposal(std::move(data));
}

}  // namespace

Proposal propose(const Decomposition& decomposition, NormalForm goal, const Work& work) {
  return stoppable([&] { return propose_under(decomposition, goal, work); });
}

NormalForm Proposal::goal() const {
  return external(data_->proposal.goal);
}

const Decomposition& Proposal::decomposition() const {
  return data_->decomposition;
}

std::vector<Dependency> Proposal::cover() const {
  // The cover holds ids, which are turned into names with the proposed decomposition's table, the
  // same as the input's.
  const InternedInput& input = data_of(data_->decomposition).input;
  const DependencyLists& cover = data_->proposal.cover.dependencies;
  std::vector<Dependency> result;
  result.reserve(cover.size());
  for (std::size_t d = 0; d < cover.size(); ++d)
    result.push_back(Dependency{names_of(input, cover.lhs[d]), names_of(input, cover.rhs[d]), {}});
  return result;
}

bool Proposal::cover_complete() const {
  return data_->proposal.cover.complete;
}

bool Proposal::key_added() const {
  return data_->proposal.key_added;
}

const Analysis& Proposal::checks() const {
  return *data_->checks;
}

std::string proposal_text(const Proposal& proposal) {
  const ProposalData& data = data_of(proposal);
  // Without sub-schemas there is no text to write, so this throws. summary_json tests the same
  // condition first and answers with its own document instead.
  if (data.proposal.schemas.size() == 0) {
    throw std::invalid_argument("the sub-schemas name no attribute: there is nothing to propose");
  }
  const DecompositionData& input = data_of(data.input);
  // With a text at hand, the dependency section is taken from it, located by the line numbers that
  // propose_under stored in the proposed input. A decomposition without a text has its lines
  // written afresh from the names by written_dependency_lines.
  if (input.text) {
    // The proposed decomposition's lines are those of the text.
    return formats::proposal_text(
        input.input, data.proposal.schemas,
        dependency_section(*input.text, data_of(data.decomposition).input));
  }
  return formats::proposal_text(input.input, data.proposal.schemas,
                                written_dependency_lines(input.input));
}

std::string proposal_summary(const Proposal& proposal, Language language) {
  const ProposalData& data = data_of(proposal);
  // Every language other than Hungarian gets the English summary.
  return formats::proposal_summary_text(
      data.proposal, data_of(*data.checks).analysis,
      language == Language::hu ? formats::Language::hu : formats::Language::en);
}

bool write_json(std::ostream& out, const Proposal& proposal) {
  const ProposalData& data = data_of(proposal);
  const DecompositionData& proposed = data_of(data.decomposition);
  // The sub-schemas and encoding come from the proposed decomposition, not the original one; the
  // encoding was copied over in propose_under. The writer's result is handed back, so a caller can
  // tell whether writing succeeded.
  return write_proposal_json(out, proposed.input, data.proposal, data_of(*data.checks).analysis,
                             proposed.encoding);
}

std::string to_json(const Proposal& proposal) {
  return written_to_string([&](std::ostream& out) { return write_json(out, proposal); });
}

}  // namespace fdpreserve
