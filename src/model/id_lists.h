// Lists of attribute ids stored in one flat array, and the few operations on
// whole families of such lists that the analysis needs.
#ifndef FDPRESERVE_MODEL_ID_LISTS_H_
#define FDPRESERVE_MODEL_ID_LISTS_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace fdpreserve::core {

using AttributeId = std::uint32_t;

// A sequence of id lists stored in one flat array.
struct IdLists {
  std::vector<AttributeId> ids;
  std::vector<std::size_t> ends;  // list i is ids[ends[i - 1], ends[i])

  std::size_t size() const { return ends.size(); }
  std::span<const AttributeId> operator[](std::size_t i) const {
    std::size_t begin = i == 0 ? 0 : ends[i - 1];
    return {ids.data() + begin, ends[i] - begin};
  }
  // Ends the list that the ids pushed since the last call make up.
  void end_list() { ends.push_back(ids.size()); }
  // Adds `list` as the next list.
  void add_list(std::span<const AttributeId> list) {
    ids.insert(ids.end(), list.begin(), list.end());
    end_list();
  }

  bool operator==(const IdLists&) const = default;
};

// The flat form of `lists`.
IdLists to_id_lists(const std::vector<std::vector<AttributeId>>& lists);

// Sorts ids[from...] and keeps each id there once.
void keep_distinct_sorted(std::vector<AttributeId>& ids, std::size_t from = 0);

// Every list of `lists` sorted, each id kept once.
IdLists distinct_sorted(const IdLists& lists);

// For every id below `id_count`, the positions of the lists that hold it, in
// ascending order, once per occurrence.
IdLists lists_holding(const IdLists& lists, std::size_t id_count);

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_MODEL_ID_LISTS_H_
