// The kinds of answer the tool gives, each listed once with the name every
// writer, the page, the Python package and the exercise generator use for
// it: the normal forms, the statuses of a dependency and the questions an
// exercise can ask. Adding a kind here adds it to every list built from
// these; only the texts that explain it need writing.
#ifndef FDPRESERVE_ANALYSIS_ANSWER_KINDS_H_
#define FDPRESERVE_ANALYSIS_ANSWER_KINDS_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace fdpreserve::core {

// Each higher form than the one before it. `fourth` (4NF) only under
// multivalued dependencies too: with functional dependencies alone it is
// BCNF, so their lists of forms end at BCNF.
enum class NormalForm : std::uint8_t { first, second, third, boyce_codd, fourth };

enum class DependencyStatus : std::uint8_t {
  trivial,  // the right side lies within the left side
  local,    // one sub-schema holds every attribute of both sides
  derived,  // preserved, but only through several sub-schemas
  lost,     // does not follow from the dependencies within the sub-schemas
};

// What an exercise can be drawn to show: whether the decomposition
// preserves its dependencies, a dependency kept only through several
// sub-schemas, whether the join is lossless, the lowest normal form of the
// sub-schemas, the number of keys.
enum class Question : std::uint8_t { preserving, derived, lossless, lowest_form, keys };

template <class Kind>
struct KindName {
  Kind kind;
  const char* name;
};

// In the order of the enums, the lowest form first.
inline constexpr std::array<KindName<NormalForm>, 5> kNormalForms = {{
    {NormalForm::first, "1NF"},
    {NormalForm::second, "2NF"},
    {NormalForm::third, "3NF"},
    {NormalForm::boyce_codd, "BCNF"},
    {NormalForm::fourth, "4NF"},
}};

// The same, the highest form first.
inline constexpr std::array<KindName<NormalForm>, kNormalForms.size()> kNormalFormsDown = [] {
  std::array<KindName<NormalForm>, kNormalForms.size()> down = kNormalForms;
  std::reverse(down.begin(), down.end());
  return down;
}();

// How many of the forms functional dependencies alone tell apart: all but
// 4NF.
inline constexpr std::size_t kFunctionalFormCount = kNormalForms.size() - 1;

inline constexpr std::array<KindName<DependencyStatus>, 4> kDependencyStatuses = {{
    {DependencyStatus::trivial, "trivial"},
    {DependencyStatus::local, "local"},
    {DependencyStatus::derived, "derived"},
    {DependencyStatus::lost, "lost"},
}};

inline constexpr std::array<KindName<Question>, 5> kQuestions = {{
    {Question::preserving, "preserving"},
    {Question::derived, "derived"},
    {Question::lossless, "lossless"},
    {Question::lowest_form, "lowest_form"},
    {Question::keys, "keys"},
}};

constexpr std::size_t index_of(NormalForm form) {
  return static_cast<std::size_t>(form);
}
constexpr std::size_t index_of(DependencyStatus status) {
  return static_cast<std::size_t>(status);
}

// "1NF", "2NF", "3NF", "BCNF", "4NF".
constexpr const char* form_name(NormalForm form) {
  return kNormalForms[index_of(form)].name;
}

// "trivial", "local", "derived", "lost".
constexpr const char* status_name(DependencyStatus status) {
  return kDependencyStatuses[index_of(status)].name;
}

constexpr const char* question_name(Question question) {
  return kQuestions[static_cast<std::size_t>(question)].name;
}

// The forms of an input's answers, the lowest first or the highest first:
// up to BCNF under functional dependencies alone, up to 4NF with
// multivalued ones too.
constexpr std::span<const KindName<NormalForm>> forms_of(bool multivalued) {
  return std::span(kNormalForms).first(multivalued ? kNormalForms.size() : kFunctionalFormCount);
}
constexpr std::span<const KindName<NormalForm>> forms_down_of(bool multivalued) {
  return std::span(kNormalFormsDown).last(multivalued ? kNormalForms.size() : kFunctionalFormCount);
}

constexpr NormalForm highest_form(bool multivalued) {
  return forms_of(multivalued).back().kind;
}

// The form one up from `form`, whose rule a violation of `form` breaks;
// none above the highest.
constexpr std::optional<NormalForm> next_form(NormalForm form, bool multivalued) {
  if (index_of(form) + 1 >= forms_of(multivalued).size()) return std::nullopt;
  return kNormalForms[index_of(form) + 1].kind;
}

// The form named `text`, as written ("3NF") or in lower case ("3nf"), among
// the forms of forms_of(multivalued).
std::optional<NormalForm> form_named(std::string_view text, bool multivalued);

// The status named `text` exactly.
std::optional<DependencyStatus> status_named(std::string_view text);

// The names of forms_of(multivalued) as a sentence lists them: "1NF, 2NF,
// 3NF or BCNF".
std::string form_names_listed(bool multivalued);

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_ANSWER_KINDS_H_
