// The values that the whole program passes around: attribute names, lists of
// them, the decomposition of a relation schema into sub-schemas, and the
// functional and multivalued dependencies over the attribute names.
#ifndef FDPRESERVE_MODEL_TYPES_H_
#define FDPRESERVE_MODEL_TYPES_H_

#include <cstdint>
#include <string>
#include <vector>

namespace fdpreserve::core {

// One attribute name: any bytes, any length (the empty name included), taken
// from the input without character-set conversion. Two names are equal when
// they hold the same bytes.
using Attribute = std::string;

// An ordered sequence of names. It may be empty and may repeat a name; only
// the lists that the set operations return are sorted.
using AttributeList = std::vector<Attribute>;

// The sub-schemas, in input order. A sub-schema may be empty.
using Decomposition = std::vector<AttributeList>;

// lhs -> rhs. Either side may be empty. `pending` is scratch space of the
// closure computation and is 0 in every dependency outside of it.
struct FunctionalDependency {
  AttributeList lhs;
  AttributeList rhs;
  std::int32_t pending = 0;

  bool operator==(const FunctionalDependency&) const = default;
};

// The dependencies, in input order. It may be empty.
using DependencySet = std::vector<FunctionalDependency>;

// lhs ->> rhs: a multivalued dependency, full over all the names of its
// input; the right side is read without the names of the left side.
struct MultivaluedDependency {
  AttributeList lhs;
  AttributeList rhs;

  bool operator==(const MultivaluedDependency&) const = default;
};

// The multivalued dependencies, in input order; none with functional
// dependencies alone.
using MultivaluedSet = std::vector<MultivaluedDependency>;

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_MODEL_TYPES_H_
