// The sub-schemas of a decomposition as sets, indexed by attribute.
#ifndef FDPRESERVE_ANALYSIS_SCHEMA_INDEX_H_
#define FDPRESERVE_ANALYSIS_SCHEMA_INDEX_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "model/id_lists.h"

namespace fdpreserve::core {

struct SchemaIndex {
  IdLists members;  // per sub-schema: its attributes, sorted, each once
  IdLists holding;  // per attribute: the sub-schemas that hold it, ascending

  SchemaIndex(const IdLists& schemas, std::size_t attribute_count);

  // The first sub-schema that holds every attribute of `x` and of `y`, or
  // none. `y` must not be empty.
  std::optional<std::uint32_t> first_holding_all(std::span<const AttributeId> x,
                                                 std::span<const AttributeId> y) const;
};

// The sub-schemas of `schemas` (each sorted, each id once) that no other one
// holds, in order; of equal ones only the first. Leaving them out keeps a
// join lossless and every dependency preserved.
IdLists without_contained(const IdLists& schemas, std::size_t attribute_count);

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_SCHEMA_INDEX_H_
