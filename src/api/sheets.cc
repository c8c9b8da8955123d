// Exercise sheets' notation: a decomposition written as a sheet, and sets of
// names written as students write keys.
#include <utility>

#include "api/api_data.h"
#include "formats/letters_reader.h"

namespace fdpreserve {

using namespace detail;

namespace {

NotationError notation_error(const formats::LettersError& error) {
  return NotationError(error.line, error.column,
                       letters_error_message(error, formats::Language::en),
                       letters_error_message(error, formats::Language::hu));
}

}  // namespace

std::optional<std::string> letters_text(const Decomposition& decomposition) {
  const InternedInput& input = data_of(decomposition).input;
  formats::LettersInput sheet;
  core::to_model(input, sheet.decomposition, sheet.dependencies);
  for (std::size_t d = 0; d < input.mvd_lhs.size(); ++d) {
    sheet.multivalued.push_back(
        {names_of(input, input.mvd_lhs[d]), names_of(input, input.mvd_rhs[d])});
  }
  // R: the names of the sub-schemas in attribute order, as attributes() lists them.
  sheet.relation = decomposition.attributes();
  return formats::letters_text(sheet);
}

NameSets parse_name_sets(std::string_view text) {
  std::optional<formats::LettersError> error;
  NameSets result;
  result.sets = formats::read_attribute_sets(text, error);
  if (error) result.error = notation_error(*error);
  return result;
}

}  // namespace fdpreserve
