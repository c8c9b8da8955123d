/*
 * Gives each attribute a colour that depends only on where it stands in the candidate, then writes
 * the candidate in those colours. All attributes start at colour 0; each round rewrites the
 * sub-schemas and dependencies in the present colours, describes every attribute by the items it
 * stands in, and takes the rank of that description as the new colour. Lists are sorted at each
 * step, so neither the numbering of the attributes nor the order of the items shows in the result.
 */
#include "exercise/structure_signature.h"

#include <algorithm>
#include <cstddef>

namespace fdpreserve::exercise {
using namespace core;

namespace {

using Word = std::uint32_t;
using Words = std::vector<Word>;

// Closes each list, so that AB -> C and A -> BC stay apart. Colours are ranks below the attribute
// count, so none of them equals it.
constexpr Word kEnd = 0xffffffffU;
constexpr std::size_t kRounds = 3;

// The colours of `ids`, sorted, then kEnd.
void append_colours(Words& out, const std::vector<AttributeId>& ids, const Words& colour) {
  const std::size_t from = out.size();
  for (AttributeId a : ids)
    out.push_back(colour[a]);
  std::sort(out.begin() + static_cast<std::ptrdiff_t>(from), out.end());
  out.push_back(kEnd);
}

// Every sub-schema and dependency in terms of `colour`: tag, colours.
std::vector<Words> items(const Candidate& candidate, const Words& colour) {
  std::vector<Words> all;
  for (const std::vector<AttributeId>& schema : candidate.schemas) {
    Words item{0};
    append_colours(item, schema, colour);
    all.push_back(std::move(item));
  }
  for (std::size_t d = 0; d < candidate.lhs.size(); ++d) {
    Words item{1};
    append_colours(item, candidate.lhs[d], colour);
    append_colours(item, candidate.rhs[d], colour);
    all.push_back(std::move(item));
  }
  return all;
}

// A binary search: `ids` must be in ascending order, or names that are there are missed.
bool holds(const std::vector<AttributeId>& ids, AttributeId a) {
  return std::binary_search(ids.begin(), ids.end(), a);
}

}  // namespace

std::vector<std::uint32_t> structure_signature(const Candidate& candidate) {
  const std::size_t n = candidate.attribute_count;
  Words colour(n, 0);
  for (std::size_t round = 0; round < kRounds; ++round) {
    const std::vector<Words> described = items(candidate, colour);
    // An attribute's description: its colour, then the items it stands in,
    // each with the role it has there, in sorted order.
    std::vector<Words> description(n);
    for (AttributeId a = 0; a < n; ++a) {
      std::vector<Words> roles;
      auto add_role = [&roles](Word tag, const Words& item) {
        Words role{tag};
        role.insert(role.end(), item.begin(), item.end());
        roles.push_back(std::move(role));
      };
      for (std::size_t s = 0; s < candidate.schemas.size(); ++s) {
        if (holds(candidate.schemas[s], a)) add_role(1, described[s]);
      }
      for (std::size_t d = 0; d < candidate.lhs.size(); ++d) {
        // items() puts the schemas first, so dependency d stands after all of them.
        const Words& item = described[candidate.schemas.size() + d];
        if (holds(candidate.lhs[d], a)) add_role(2, item);
        if (holds(candidate.rhs[d], a)) add_role(3, item);
      }
      std::sort(roles.begin(), roles.end());
      // The old colour leads, so attributes once told apart stay apart in later rounds.
      description[a].push_back(colour[a]);
      for (const Words& role : roles) {
        description[a].insert(description[a].end(), role.begin(), role.end());
        description[a].push_back(kEnd);
      }
    }
    std::vector<Words> distinct = description;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    // With one schema AB and A -> B, both attributes start at 0; their descriptions first differ
    // at the role tags 2 and 3, so A becomes 0 and B becomes 1.
    for (AttributeId a = 0; a < n; ++a) {
      colour[a] = static_cast<Word>(
          std::lower_bound(distinct.begin(), distinct.end(), description[a]) - distinct.begin());
    }
  }
  std::vector<Words> all = items(candidate, colour);
  std::sort(all.begin(), all.end());
  Words signature{static_cast<Word>(n)};
  for (const Words& item : all) {
    signature.insert(signature.end(), item.begin(), item.end());
    signature.push_back(kEnd);
  }
  return signature;
}

}  // namespace fdpreserve::exercise
