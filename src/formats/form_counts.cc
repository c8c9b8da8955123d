/*
 * Tallies the sub-schemas by normal form in one pass, then writes the tallies from the highest
 * form down.
 */
#include "formats/form_counts.h"

#include <array>
#include <cstddef>

#include "analysis/answer_kinds.h"

namespace fdpreserve::formats {
using namespace core;

std::string form_counts_json(const DesignForms& forms, bool multivalued) {
  std::array<std::size_t, kNormalForms.size()> counts{};
  std::size_t undecided = 0;
  for (const FormVerdict& v : forms.forms) {
    ++counts[index_of(v.form)];
    if (!v.decided) ++undecided;
  }
  std::string json = "{";
  for (const KindName<NormalForm>& form : forms_down_of(multivalued)) {
    // The highest form comes first in the list, so it alone takes no comma; forms with no
    // sub-schema are still written, as 0.
    if (form.kind != highest_form(multivalued)) json += ", ";
    json += '"';
    json += form.name;
    json += "\": ";
    json += std::to_string(counts[index_of(form.kind)]);
  }
  json += "}, \"undecided\": ";
  json += std::to_string(undecided);
  return json;
}

}  // namespace fdpreserve::formats
