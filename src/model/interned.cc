/*
 * Turns attribute names into small integer ids and back into strings. Distinct names first get ids
 * by arrival, through a table that keeps hashes while the interner keeps the views; finish() then
 * sorts the names and rewrites the ids in the five lists of the input, so that ids compare as
 * their names do.
 */
#include "model/interned.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace fdpreserve::core {

namespace {

// Eight bytes at a time: most names are short, and each is hashed once.
std::uint64_t hash_bytes(std::string_view bytes) {
  std::uint64_t hash = 0x9e3779b97f4a7c15ULL ^ bytes.size();
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + i, 8);
    hash = (hash ^ word) * 0xff51afd7ed558ccdULL;
    hash ^= hash >> 32;
  }
  // The 0 to 7 bytes left over fill a zeroed word. "A" and "A\0" give the same tail, but the size
  // mixed into the start value keeps their hashes apart.
  std::uint64_t tail = 0;
  std::memcpy(&tail, bytes.data() + i, bytes.size() - i);
  hash = (hash ^ tail) * 0xc4ceb9fe1a85ec53ULL;
  return hash ^ (hash >> 29);
}

void renumber(IdLists& lists, const std::vector<AttributeId>& new_id) {
  for (AttributeId& id : lists.ids)
    id = new_id[id];
}

}  // namespace

AttributeId NameInterner::id_of(std::string_view name) {
  AttributeId id =
      numbers_.find_or_add(hash_bytes(name), [&](std::uint32_t k) { return names_[k] == name; });
  // A new name gets the table's old count as its number, so names_ must grow by one with each
  // number taken.
  if (id == names_.size()) names_.push_back(name);
  return id;
}

void NameInterner::finish(InternedInput& input) {
  std::vector<AttributeId> by_name(names_.size());
  std::iota(by_name.begin(), by_name.end(), 0);
  std::sort(by_name.begin(), by_name.end(),
            [&](AttributeId a, AttributeId b) { return names_[a] < names_[b]; });
  std::vector<AttributeId> new_id(names_.size());
  std::size_t total = 0;
  for (AttributeId id : by_name)
    total += names_[id].size();
  input.name_bytes.clear();
  input.name_bytes.reserve(total);
  input.name_ends.clear();
  input.name_ends.reserve(names_.size());
  for (AttributeId rank = 0; rank < by_name.size(); ++rank) {
    // new_id is the inverse of by_name: arrivals b, c, a give by_name {2, 0, 1} and new_id {1, 2,
    // 0}.
    new_id[by_name[rank]] = rank;
    input.name_bytes += names_[by_name[rank]];
    input.name_ends.push_back(input.name_bytes.size());
  }
  renumber(input.schemas, new_id);
  renumber(input.lhs, new_id);
  renumber(input.rhs, new_id);
  renumber(input.mvd_lhs, new_id);
  renumber(input.mvd_rhs, new_id);
  *this = NameInterner();
}

InternedInput intern(const Decomposition& decomposition, const DependencySet& dependencies) {
  return intern_lists(decomposition, dependencies);
}

InternedInput intern(const Decomposition& decomposition, const DependencySet& dependencies,
                     const MultivaluedSet& multivalued) {
  return intern_lists(decomposition, dependencies, [] {}, multivalued);
}

// Appends to both outputs without clearing them; multivalued dependencies and line numbers are not
// carried over.
void to_model(const InternedInput& input, Decomposition& decomposition,
              DependencySet& dependencies) {
  auto names_of = [&](std::span<const AttributeId> ids) {
    AttributeList names;
    names.reserve(ids.size());
    for (AttributeId id : ids)
      names.emplace_back(input.name(id));
    return names;
  };
  for (std::size_t i = 0; i < input.schemas.size(); ++i) {
    decomposition.push_back(names_of(input.schemas[i]));
  }
  for (std::size_t i = 0; i < input.dependency_count(); ++i) {
    dependencies.push_back(FunctionalDependency{names_of(input.lhs[i]), names_of(input.rhs[i]), 0});
  }
}

}  // namespace fdpreserve::core
