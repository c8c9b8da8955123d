// The decomposition and the relation from the sub-schema statements.
#include "formats/letters_parser.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <utility>

namespace fdpreserve::formats::letters {
using namespace core;

// The set is ordered and holds a name shared by several sub-schemas once. assemble() relies on the
// order, since std::includes and std::set_difference need sorted ranges.
std::set<std::string> Parser::names_of(const std::vector<const SchemaStatement*>& statements) {
  std::set<std::string> names;
  for (const SchemaStatement* statement : statements) {
    for (const AttributeList& schema : statement->schemas)
      names.insert(schema.begin(), schema.end());
  }
  return names;
}

std::string Parser::joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text;
}

// `relation` and `parts` point into `statements`, which must stay unchanged until the end.
// `input.relation` and `input.decomposition` are written only after every check has passed.
Failure Parser::assemble(std::vector<SchemaStatement>& statements, LettersInput& input) const {
  if (statements.empty()) return error_at(1, 1, LettersProblem::no_decomposition);
  std::vector<std::size_t> groups;
  for (std::size_t s = 0; s < statements.size(); ++s) {
    if (statements[s].named_group) groups.push_back(s);
  }
  const SchemaStatement* relation = nullptr;
  std::vector<const SchemaStatement*> parts;
  if (groups.size() > 1) {
    return error_at(*statements[groups[1]].first, LettersProblem::second_decomposition,
                    std::to_string(statements[groups[0]].first->line));
  }
  if (groups.size() == 1) {
    const std::size_t g = groups[0];
    parts.push_back(&statements[g]);
    for (std::size_t s = 0; s < statements.size(); ++s) {
      if (s == g) continue;
      // With a named group the relation can only be statement 0 with the group as statement 1. For
      // R(ABCDE) then ρ = {ABC, CDE}, g is 1 and s is 0, so R declares the relation; it needs no
      // name to do so.
      if (s + 1 == g && s == 0 && statements[s].schemas.size() == 1) {
        relation = &statements[s];
      } else if (s == g + 1 && statements[s].dependency_line != 0) {
        return error_at(*statements[s].first, LettersProblem::schema_after_dependencies,
                        std::to_string(statements[s].dependency_line));
      } else {
        return error_at(*statements[s].first, LettersProblem::outside_decomposition,
                        std::to_string(statements[g].first->line));
      }
    }
  } else {
    for (const SchemaStatement& statement : statements)
      parts.push_back(&statement);
    const SchemaStatement& head = statements[0];
    // R(ABCDE), R1(ABC), R2(CDE): the later lines hold A to E, all within R, so R leaves `parts`
    // and becomes the relation. With R1(AB), R2(BC), C is not in R1 and both stay sub-schemas.
    if (statements.size() > 1 && head.named && head.schemas.size() == 1) {
      const std::set<std::string> rest = names_of({parts.begin() + 1, parts.end()});
      const std::set<std::string> own(head.schemas[0].begin(), head.schemas[0].end());
      if (std::includes(own.begin(), own.end(), rest.begin(), rest.end())) {
        relation = &head;
        parts.erase(parts.begin());
      }
    }
  }
  // The decomposition's lines stand together; dependencies between two of
  // them mean a line that lost its arrow.
  for (std::size_t p = 1; p < parts.size(); ++p) {
    // AB, then A -> B, then BC gives counts 0 and 1, so BC is the error. A relation taken out of
    // `parts` is not compared, so dependencies may follow it directly.
    if (parts[p]->dependencies_before != parts[p - 1]->dependencies_before) {
      return error_at(*parts[p]->first, LettersProblem::schema_after_dependencies,
                      std::to_string(parts[p]->dependency_line));
    }
  }
  if (relation != nullptr) {
    AttributeList declared;
    for (const AttributeList& schema : relation->schemas)
      declared.insert(declared.end(), schema.begin(), schema.end());
    const std::set<std::string> own(declared.begin(), declared.end());
    const std::set<std::string> held = names_of(parts);
    std::vector<std::string> more;
    std::vector<std::string> lacks;
    // For a relation ABCD over ABC and CE, `more` is D and `lacks` is E; `more` is reported first.
    // `lacks` can only fill when a named group is present, as the other branch has already checked
    // inclusion.
    std::set_difference(own.begin(), own.end(), held.begin(), held.end(), std::back_inserter(more));
    std::set_difference(held.begin(), held.end(), own.begin(), own.end(),
                        std::back_inserter(lacks));
    if (!more.empty())
      return error_at(*relation->first, LettersProblem::relation_has_more, joined(more));
    if (!lacks.empty())
      return error_at(*relation->first, LettersProblem::relation_lacks, joined(lacks));
    // The sets serve the comparison only; the relation keeps the order in which it was written.
    input.relation = std::move(declared);
  }
  for (const SchemaStatement* statement : parts) {
    input.decomposition.insert(input.decomposition.end(), statement->schemas.begin(),
                               statement->schemas.end());
  }
  return std::nullopt;
}

}  // namespace fdpreserve::formats::letters
