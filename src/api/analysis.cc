// Analysing a decomposition: the core's analysis and its answers by name.
#include <algorithm>
#include <ostream>
#include <utility>

#include "analysis/preservation/cover.h"
#include "api/api_data.h"
#include "formats/explain_json.h"
#include "formats/explain_report.h"
#include "formats/json_forms.h"
#include "formats/memory_output.h"

namespace fdpreserve {

using namespace detail;

using core::ChaseResult;
using formats::write_explanation_json;
using formats::written_to_string;

namespace {

const InternedInput& input_of(const AnalysisData& data) {
  return data_of(data.decomposition).input;
}

}  // namespace

namespace detail {

// Derived dependencies without their steps get them from a tracer made on
// the first request; an analysis without steps makes none.
void ensure_tracer(AnalysisData& data, StopFlag stop) {
  // A tracer that is already there is reused, so the subset below is worked out once per analysis.
  if (data.analysis.tracer || data.steps == DerivedSteps::none) return;
  const InternedInput& input = input_of(data);
  // If the stop flag interrupts this, the tracer stays unset and a later request starts afresh.
  data.analysis.tracer = std::make_unique<DerivationTracer>(input, implying_subset(input, stop));
}

}  // namespace detail

// The conversion is a cast by value, which works because the public enum follows the core's list
// in order; the static_asserts in api_data.h compare their lengths.
const char* status_name(Status status) {
  return core::status_name(internal(status));
}

const char* form_name(NormalForm form) {
  return core::form_name(internal(form));
}

// In the order of the core's table, which is also the order of the enum values.
std::vector<Status> statuses() {
  std::vector<Status> all;
  all.reserve(core::kDependencyStatuses.size());
  for (const core::KindName<core::DependencyStatus>& status : core::kDependencyStatuses)
    all.push_back(external(status.kind));
  return all;
}

const char* kind_name(DependencyKind kind) {
  return kind == DependencyKind::mvd ? "mvd" : "fd";
}

std::vector<NormalForm> normal_forms() {
  return normal_forms(false);
}

// The flag chooses which of the core's lists is copied; the overload without it passes false.
std::vector<NormalForm> normal_forms(bool multivalued) {
  std::vector<NormalForm> all;
  all.reserve(core::forms_of(multivalued).size());
  for (const core::KindName<core::NormalForm>& form : core::forms_of(multivalued))
    all.push_back(external(form.kind));
  return all;
}

std::optional<NormalForm> form_named(std::string_view name) {
  return form_named(name, false);
}

// An unknown name gives nullopt rather than an exception, so the caller decides how to report it.
std::optional<NormalForm> form_named(std::string_view name, bool multivalued) {
  const std::optional<core::NormalForm> form = core::form_named(name, multivalued);
  if (!form) return std::nullopt;
  return external(*form);
}

Analysis analyse(const Decomposition& decomposition, const AnalyseOptions& options) {
  auto data = std::make_shared<AnalysisData>();
  // Kept with the result because later answers turn ids into names through this decomposition's
  // input.
  data->decomposition = decomposition;
  // derived_steps is looked at first: when it is false, all_steps has no effect and no steps can
  // be had later.
  data->steps = !options.derived_steps ? DerivedSteps::none
                : options.all_steps    ? DerivedSteps::kept
                                       : DerivedSteps::traced;
  // A stop leaves as the public Stopped before the value is made, so a caller never gets a
  // half-filled analysis.
  data->analysis = stoppable([&] {
    // With steps traced on request the tracer keeps the dependencies that
    // the analysis found implying all the others, for the steps asked for
    // later.
    return analyse_decomposition(data_of(decomposition).input, data->steps, options.work.budget,
                                 options.work.stop);
  });
  return Access::analysis(std::move(data));
}

const Decomposition& Analysis::decomposition() const {
  return data_->decomposition;
}

bool Analysis::preserving() const {
  return data_->analysis.preservation.preserving;
}

std::size_t Analysis::dependency_count() const {
  return data_->analysis.preservation.dependencies.size();
}

Status Analysis::status(std::size_t d) const {
  check_index(d, dependency_count(), "dependency");
  return external(data_->analysis.preservation.dependencies[d].status);
}

// Indices in rising order, ready to pass to status() or derivation(); empty when no dependency has
// that status.
std::vector<std::size_t> Analysis::with_status(Status status) const {
  std::vector<std::size_t> result;
  const auto& dependencies = data_->analysis.preservation.dependencies;
  for (std::size_t d = 0; d < dependencies.size(); ++d) {
    if (external(dependencies[d].status) == status) result.push_back(d);
  }
  return result;
}

std::size_t Analysis::count(Status status) const {
  return status_counts(data_->analysis.preservation)[core::index_of(internal(status))];
}

std::optional<std::size_t> Analysis::first_lost() const {
  return data_->analysis.preservation.first_lost;
}

// The index is checked before the lock is taken, so a bad one throws without waiting or making a
// tracer. The lock is then held to the end, because `how` refers to state that callers of this
// const method share; its ids are copied out as names before another caller can get in.
Derivation Analysis::derivation(std::size_t d) const {
  check_index(d, dependency_count(), "dependency");
  const InternedInput& input = input_of(*data_);
  std::lock_guard<std::mutex> lock(data_->tracing);
  // status() takes no lock, as it must not: the mutex is already held here and is not recursive.
  if (status(d) == Status::derived) ensure_tracer(*data_);
  const core::Derivation& how = data_->analysis.derivation_of(d);
  Derivation result{{}, names_of(input, how.reached), names_of(input, how.missing)};
  for (const core::Step& step : how.steps) {
    result.steps.push_back(
        Step{step.schema, names_of(input, step.from), names_of(input, step.gained)});
  }
  return result;
}

std::vector<Names> Analysis::repair() const {
  return name_lists(input_of(*data_), data_->analysis.preservation.repair);
}

bool Analysis::repair_preserves() const {
  return data_->analysis.preservation.repair_preserves;
}

std::optional<bool> Analysis::lossless() const {
  return data_->analysis.lossless.chase.lossless;
}

bool Analysis::lossless_decided() const {
  return data_->analysis.lossless.chase.decided;
}

Chase Analysis::chase() const {
  const InternedInput& input = input_of(*data_);
  const ChaseResult& run = data_->analysis.lossless.chase;
  Chase result;
  result.lossless = run.lossless;
  result.decided = run.decided;
  // Without a whole row, result.row keeps its default.
  if (run.whole_row) result.row = *run.whole_row;
  result.by_quick_tests = run.by_quick_tests;
  result.columns = names_of(input, run.attributes);
  const std::size_t width = run.attributes.size();
  // The tableau is one flat list, row after row, cut here at the number of columns: six cells with
  // three columns become cells 0 to 2 and 3 to 5. With no columns the step would be 0 and the loop
  // could not advance, hence the test.
  if (width > 0) {
    for (std::size_t i = 0; i < run.tableau.size(); i += width) {
      result.tableau.emplace_back(run.tableau.begin() + static_cast<std::ptrdiff_t>(i),
                                  run.tableau.begin() + static_cast<std::ptrdiff_t>(i + width));
    }
  }
  // Row numbers pass through unchanged; only the attribute ids become names.
  for (const core::ChaseStep& step : run.steps) {
    result.steps.push_back(fdpreserve::ChaseStep{step.first_row, step.second_row,
                                                 names_of(input, step.agree),
                                                 names_of(input, step.equated)});
  }
  result.steps_complete = run.steps_complete;
  return result;
}

Names Analysis::key() const {
  return names_of(input_of(*data_), data_->analysis.lossless.key);
}

std::vector<Names> Analysis::lossless_repair() const {
  return name_lists(input_of(*data_), data_->analysis.lossless.repair);
}

// True only for a repair that was checked and held. One that rests on the theorem gives false here
// even if the core marks it as holding, so read this together with lossless_repair_basis().
bool Analysis::lossless_repair_holds() const {
  const core::LosslessExplanation& lossless = data_->analysis.lossless;
  return lossless.repair_holds && lossless.repair_basis == core::RepairBasis::checked;
}

// Everything but the theorem is reported as checked, so this value alone does not say that the
// repair holds.
RepairBasis Analysis::lossless_repair_basis() const {
  return data_->analysis.lossless.repair_basis == core::RepairBasis::theorem ? RepairBasis::theorem
                                                                             : RepairBasis::checked;
}

Keys Analysis::keys() const {
  return keys_of(input_of(*data_), data_->analysis.forms.keys_of_r);
}

std::vector<FormVerdict> Analysis::forms() const {
  std::vector<FormVerdict> result;
  result.reserve(data_->analysis.forms.forms.size());
  for (const core::FormVerdict& verdict : data_->analysis.forms.forms)
    result.push_back(verdict_of(input_of(*data_), verdict));
  return result;
}

NormalForm Analysis::lowest_form() const {
  return external(data_->analysis.forms.lowest);
}

bool Analysis::lowest_form_decided() const {
  return data_->analysis.forms.lowest_decided;
}

// The lock covers the whole write, since the writer works on the same analysis and tracer as
// derivation(). A slow stream therefore holds up other callers that ask this analysis for steps.
// Nothing called under the lock may take it again, so derivation() must not be used here.
bool write_json(std::ostream& out, const Analysis& analysis, const std::atomic<bool>* stop) {
  AnalysisData& data = data_of(analysis);
  std::lock_guard<std::mutex> lock(data.tracing);
  const DecompositionData& input = data_of(data.decomposition);
  return stoppable([&] {
    // Made before writing begins, and only when some dependency is derived, so other analyses skip
    // the cost.
    if (analysis.count(Status::derived) > 0) ensure_tracer(data, stop);
    return write_explanation_json(out, input.input, data.analysis, input.encoding, 0,
                                  data.analysis.preservation.dependencies.size(),
                                  /*with_lossless=*/true, stop);
  });
}

// Takes no lock itself: write_json() does, and locking here too would deadlock.
std::string to_json(const Analysis& analysis, const std::atomic<bool>* stop) {
  return written_to_string([&](std::ostream& out) { return write_json(out, analysis, stop); });
}

// Locked for the whole write like write_json(). The stop flag goes both into the report's options
// and to the tracer, so either part can end the call with Stopped.
bool write_report(std::ostream& out, const Analysis& analysis, const ReportOptions& options,
                  const std::atomic<bool>* stop) {
  AnalysisData& data = data_of(analysis);
  std::lock_guard<std::mutex> lock(data.tracing);
  const DecompositionData& input = data_of(data.decomposition);
  const formats::ReportOptions report{
      options.language == Language::hu ? formats::Language::hu : formats::Language::en,
      input.encoding, options.all, stop};
  return stoppable([&] {
    // Unlike the JSON document, a report without options.all makes no tracer.
    if (options.all && analysis.count(Status::derived) > 0) ensure_tracer(data, stop);
    return write_explanation_report(out, input.input, data.analysis, report);
  });
}

std::string to_report(const Analysis& analysis, const ReportOptions& options,
                      const std::atomic<bool>* stop) {
  return written_to_string(
      [&](std::ostream& out) { return write_report(out, analysis, options, stop); });
}

}  // namespace fdpreserve
