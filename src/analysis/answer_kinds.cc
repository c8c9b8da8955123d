/*
 * Looks up forms and statuses by name, and lists form names for a sentence, by walking the tables
 * of kinds in the header.
 */
#include "analysis/answer_kinds.h"

#include <cctype>

namespace fdpreserve::core {

namespace {

// Only `name` is lowered, so "bcnf" matches BCNF but "Bcnf" does not. The cast to unsigned char
// matters because std::tolower is undefined for negative values.
bool lower_case_of(std::string_view text, std::string_view name) {
  if (text.size() != name.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (text[i] != static_cast<char>(std::tolower(c))) return false;
  }
  return true;
}

}  // namespace

std::optional<NormalForm> form_named(std::string_view text, bool multivalued) {
  // Without multivalued dependencies the table ends at BCNF, so "4NF" gives nullopt.
  for (const KindName<NormalForm>& form : forms_of(multivalued)) {
    if (text == form.name || lower_case_of(text, form.name)) return form.kind;
  }
  return std::nullopt;
}

std::optional<DependencyStatus> status_named(std::string_view text) {
  for (const KindName<DependencyStatus>& status : kDependencyStatuses) {
    if (text == status.name) return status.kind;
  }
  return std::nullopt;
}

std::string form_names_listed(bool multivalued) {
  const std::span<const KindName<NormalForm>> forms = forms_of(multivalued);
  std::string listed;
  for (std::size_t f = 0; f < forms.size(); ++f) {
    if (f > 0) listed += f + 1 == forms.size() ? " or " : ", ";
    listed += forms[f].name;
  }
  return listed;
}

}  // namespace fdpreserve::core
