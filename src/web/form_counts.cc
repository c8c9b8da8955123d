/*
 * Tallies the verdicts by form in one pass, then writes the tallies out from the strongest form
 * down, so the order of the members does not depend on how the enum is numbered.
 */
#include "web/form_counts.h"

#include <array>
#include <cstddef>

#include "formats/json_forms.h"

namespace fdpreserve::web {
using namespace core;
using namespace formats;

std::string form_counts_json(const DesignForms& forms) {
  std::array<std::size_t, 4> counts{};
  std::size_t undecided = 0;
  for (const FormVerdict& v : forms.forms) {
    // The enum's value is the index, so it must stay below 4.
    ++counts[static_cast<std::size_t>(v.form)];
    if (!v.decided) ++undecided;
  }
  std::string json = "{";
  for (NormalForm form :
       {NormalForm::boyce_codd, NormalForm::third, NormalForm::second, NormalForm::first}) {
    if (form != NormalForm::boyce_codd) json += ", ";
    json += '"';
    json += form_name(form);
    json += "\": ";
    json += std::to_string(counts[static_cast<std::size_t>(form)]);
  }
  json += "}, \"undecided\": ";
  json += std::to_string(undecided);
  return json;
}

}  // namespace fdpreserve::web
