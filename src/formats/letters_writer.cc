// An input written out in the programs' own format and in sheets' notation.
#include <algorithm>
#include <string>

#include "formats/letters_reader.h"
#include "formats/letters_tokens.h"

namespace fdpreserve::formats {
using letters::is_digit;
using letters::is_letter;
using letters::kArrow;
using letters::kMultivaluedArrow;

// Schemas AB and BC with A->B and B->>C give the lines "A,B", "B,C", an empty one, "A->B" and
// "B->>C". The relation is not written.
std::string standard_text(const LettersInput& input) {
  std::string text;
  auto names = [&text](const AttributeList& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (i > 0) text += ',';
      text += list[i];
    }
  };
  for (const AttributeList& schema : input.decomposition) {
    names(schema);
    text += '\n';
  }
  // parse_input ends the schema section at the first empty line, so this one is written even when
  // no dependency follows.
  text += '\n';
  for (const FunctionalDependency& dependency : input.dependencies) {
    names(dependency.lhs);
    text += "->";
    names(dependency.rhs);
    text += '\n';
  }
  for (const MultivaluedDependency& dependency : input.multivalued) {
    names(dependency.lhs);
    text += "->>";
    names(dependency.rhs);
    text += '\n';
  }
  return text;
}

// Gives nullopt when the notation cannot carry the input. Names are joined with nothing between
// them, so each must be one letter followed by digits only: "A" and "B1" join to "AB1", while a
// name "AB" would look like two.
std::optional<std::string> letters_text(const LettersInput& input) {
  auto is_attribute = [](const Attribute& name) {
    // The test for an empty name comes first, since front() and begin() + 1 need a character to
    // stand on.
    return !name.empty() && is_letter(name.front()) &&
           std::all_of(name.begin() + 1, name.end(), is_digit);
  };
  auto all_attributes = [&](const AttributeList& list) {
    return !list.empty() && std::all_of(list.begin(), list.end(), is_attribute);
  };
  if (input.decomposition.empty()) return std::nullopt;
  // An empty relation is accepted and its line left out, whereas an empty schema or dependency
  // side is refused.
  if (!input.relation.empty() && !all_attributes(input.relation)) return std::nullopt;
  if (!std::all_of(input.decomposition.begin(), input.decomposition.end(), all_attributes))
    return std::nullopt;
  for (const FunctionalDependency& dependency : input.dependencies) {
    if (!all_attributes(dependency.lhs) || !all_attributes(dependency.rhs)) return std::nullopt;
  }
  for (const MultivaluedDependency& dependency : input.multivalued) {
    if (!all_attributes(dependency.lhs) || !all_attributes(dependency.rhs)) return std::nullopt;
  }
  auto joined = [](const AttributeList& list) {
    std::string text;
    for (const Attribute& name : list)
      text += name;
    return text;
  };
  std::string text;
  if (!input.relation.empty()) text += "R(" + joined(input.relation) + ")\n";
  text += "\xCF\x81 = {";  // ρ
  for (std::size_t s = 0; s < input.decomposition.size(); ++s) {
    if (s > 0) text += ", ";
    text += joined(input.decomposition[s]);
  }
  text += "}\nF = {";
  for (std::size_t d = 0; d < input.dependencies.size(); ++d) {
    if (d > 0) text += ", ";
    text += joined(input.dependencies[d].lhs);
    text += " ";
    text += kArrow;
    text += " ";
    text += joined(input.dependencies[d].rhs);
  }
  for (std::size_t m = 0; m < input.multivalued.size(); ++m) {
    // Both kinds share one pair of braces, so the first multivalued dependency needs a comma only
    // when functional ones stand before it: "F = {A → B, B ↠ C}", but "F = {B ↠ C}".
    if (m > 0 || !input.dependencies.empty()) text += ", ";
    text += joined(input.multivalued[m].lhs);
    text += " ";
    text += kMultivaluedArrow;
    text += " ";
    text += joined(input.multivalued[m].rhs);
  }
  text += "}\n";
  return text;
}

}  // namespace fdpreserve::formats
