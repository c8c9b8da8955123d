// What the public values of fdpreserve.h hold: the core's own types, so that
// a library call costs what the programs' run costs, and conversions between
// them and the public names.
#ifndef FDPRESERVE_API_API_DATA_H_
#define FDPRESERVE_API_API_DATA_H_

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/closure/stop_request.h"
#include "analysis/proposal/proposal.h"
#include "fdpreserve/fdpreserve.h"
#include "formats/text_encoding.h"
#include "model/interned.h"

namespace fdpreserve::detail {

// The core's and the formats' names that the implementation uses as they are,
// where the public header has none of the same name.
using core::all_keys;
using core::analyse_decomposition;
using core::AttributeId;
using core::ClosureComputer;
using core::DependencyIndex;
using core::DependencyLists;
using core::DerivationTracer;
using core::DerivedSteps;
using core::IdLists;
using core::InternedInput;
using core::keep_distinct_sorted;
using core::KeyList;
using core::poll_stop;
using core::StopFlag;
using core::WorkBudget;
using core::WorkStopped;
using formats::detect_encoding;
using formats::NameEncoding;

struct DecompositionData {
  InternedInput input;
  // The text `input` was parsed from, for the dependency lines of a
  // proposal; none when built from names.
  std::optional<std::string> text;
  // For a sheet: where each dependency stands in `text`, the sheet written
  // in the programs' format, while `input` keeps the lines of the sheet.
  std::vector<std::size_t> text_lines;
  std::vector<std::size_t> text_multivalued_lines;  // the same for the multivalued ones
  NameEncoding encoding = NameEncoding::utf8;
  // The notation the text was written in: answers to it are read in it too.
  Notation notation = Notation::standard;
};

struct AnalysisData {
  Decomposition decomposition;
  core::Analysis analysis;
  // How the steps of derived dependencies come: kept, traced on request, or
  // none at all.
  DerivedSteps steps = DerivedSteps::traced;
  // The steps of derived dependencies are traced on request into one
  // tracer, one dependency at a time: one caller at a time.
  std::mutex tracing;
};

struct ProposalData {
  core::Proposal proposal;
  Decomposition decomposition;  // the input with the proposal's sub-schemas
  Decomposition input;
  std::optional<Analysis> checks;
};

// Makes the public values and opens them: the one door between them and the
// data they hold.
struct Access {
  static Decomposition decomposition(std::shared_ptr<const DecompositionData> data) {
    return Decomposition(std::move(data));
  }
  static Analysis analysis(std::shared_ptr<AnalysisData> data) { return Analysis(std::move(data)); }
  static Proposal proposal(std::shared_ptr<const ProposalData> data) {
    return Proposal(std::move(data));
  }
  static const DecompositionData& data(const Decomposition& value) { return *value.data_; }
  static AnalysisData& data(const Analysis& value) { return *value.data_; }
  static const ProposalData& data(const Proposal& value) { return *value.data_; }
};

inline const DecompositionData& data_of(const Decomposition& value) {
  return Access::data(value);
}
inline AnalysisData& data_of(const Analysis& value) {
  return Access::data(value);
}
inline const ProposalData& data_of(const Proposal& value) {
  return Access::data(value);
}

// Throws std::out_of_range unless `index` < `count`.
inline void check_index(std::size_t index, std::size_t count, const char* what) {
  if (index >= count) {
    throw std::out_of_range(std::string("fdpreserve: ") + what + " " + std::to_string(index) +
                            " out of range (" + std::to_string(count) + ")");
  }
}

// The names of `ids`, as bytes.
Names names_of(const InternedInput& input, std::span<const AttributeId> ids);
std::vector<Names> name_lists(const InternedInput& input,
                              const std::vector<std::vector<AttributeId>>& lists);
Dependency dependency_of(const InternedInput& input, std::size_t d);
Dependency multivalued_of(const InternedInput& input, std::size_t m);
Keys keys_of(const InternedInput& input, const KeyList& keys);
FormVerdict verdict_of(const InternedInput& input, const core::FormVerdict& verdict);

// With steps traced on request, makes the tracer that gives them unless
// there is one. The caller holds `data.tracing`.
void ensure_tracer(AnalysisData& data, StopFlag stop = nullptr);

// The dependency lines as fdpreserve writes them, for a decomposition that
// was not read from a text: "A,B->C", one per line.
std::string written_dependency_lines(const InternedInput& input);

// Interns the names of `schemas` and `dependencies` (which must stay alive
// meanwhile) as the reader would have read them, polling `stop`: the
// multivalued ones go to the input's multivalued lists.
InternedInput intern_names(const std::vector<Names>& schemas,
                           const std::vector<Dependency>& dependencies, StopFlag stop = nullptr);

// Polls `stop` at every 4096th call: once per step of a long loop (a
// dependency fired, a name interned) it then costs nothing.
class Poll {
 public:
  explicit Poll(StopFlag stop) : stop_(stop) {}
  void operator()() {
    if ((++calls_ & 4095) == 0) poll_stop(stop_);
  }

 private:
  StopFlag stop_;
  std::uint32_t calls_ = 0;
};

// `work()`, with the core's WorkStopped thrown as the public Stopped.
template <class Work>
auto stoppable(Work&& work) {
  try {
    return work();
  } catch (const WorkStopped&) {
    throw Stopped();
  }
}

inline NameEncoding internal(Encoding encoding) {
  return encoding == Encoding::utf8 ? NameEncoding::utf8 : NameEncoding::cp1250;
}
inline Encoding external(NameEncoding encoding) {
  return encoding == NameEncoding::utf8 ? Encoding::utf8 : Encoding::cp1250;
}
// The public enums follow the core's lists of answer kinds value for value,
// the forms as far as functional dependencies tell them apart.
static_assert(static_cast<std::size_t>(NormalForm::boyce_codd) + 1 == core::kFunctionalFormCount);
static_assert(static_cast<std::size_t>(NormalForm::fourth) + 1 == core::kNormalForms.size());
static_assert(static_cast<std::size_t>(Status::lost) + 1 == core::kDependencyStatuses.size());

inline core::NormalForm internal(NormalForm form) {
  return static_cast<core::NormalForm>(static_cast<int>(form));
}
inline NormalForm external(core::NormalForm form) {
  return static_cast<NormalForm>(static_cast<int>(form));
}
inline core::DependencyStatus internal(Status status) {
  return static_cast<core::DependencyStatus>(static_cast<int>(status));
}
inline Status external(core::DependencyStatus status) {
  return static_cast<Status>(static_cast<int>(status));
}

}  // namespace fdpreserve::detail

#endif  // FDPRESERVE_API_API_DATA_H_
