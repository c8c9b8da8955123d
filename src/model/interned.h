// The input with every attribute name replaced by a small integer id.
//
// Ids follow the attribute order (bytes compared as unsigned values, a proper
// prefix first), so sorting ids sorts names. Lists keep the order and repeats
// of the input. This is the form the program reads into, tests and writes
// from; Decomposition and DependencySet are the same content as strings.
#ifndef FDPRESERVE_MODEL_INTERNED_H_
#define FDPRESERVE_MODEL_INTERNED_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/id_lists.h"
#include "model/key_numbers.h"
#include "model/types.h"

namespace fdpreserve::core {

struct InternedInput {
  std::string name_bytes;              // all names, one after another, by id
  std::vector<std::size_t> name_ends;  // name i is name_bytes[name_ends[i - 1], name_ends[i])
  IdLists schemas;                     // one list per sub-schema
  IdLists lhs;                         // one list per dependency
  IdLists rhs;                         // one list per dependency
  // Per dependency, the 1-based line of the text that holds it, when the
  // reader was asked to note them; empty otherwise.
  std::vector<std::size_t> dependency_lines;
  // The multivalued dependencies mvd_lhs[i] ->> mvd_rhs[i], beside the
  // functional ones; none with functional dependencies alone.
  IdLists mvd_lhs;
  IdLists mvd_rhs;
  // Per multivalued dependency, its line, as dependency_lines.
  std::vector<std::size_t> mvd_lines;

  std::size_t attribute_count() const { return name_ends.size(); }
  std::size_t dependency_count() const { return lhs.size(); }
  std::string_view name(AttributeId id) const {
    std::size_t begin = id == 0 ? 0 : name_ends[id - 1];
    return std::string_view(name_bytes).substr(begin, name_ends[id] - begin);
  }
};

// Assigns ids to names as they come and, at the end, renumbers them in
// attribute order.
class NameInterner {
 public:
  // The id of `name`, new or already given. The bytes that `name` views must
  // stay alive until finish().
  AttributeId id_of(std::string_view name);

  // Stores the names into `input` and rewrites every id of its lists from
  // order of arrival to attribute order.
  void finish(InternedInput& input);

 private:
  std::vector<std::string_view> names_;  // by id of arrival
  KeyNumbers numbers_;
};

// Lists of names interned in order: `schemas`, then each dependency's `lhs`
// and `rhs`, then each multivalued one's. Any lists of strings will do, and
// any dependency types with those two members. `each()` is called before
// each dependency: a caller may poll a stop flag there and throw.
template <class Schemas, class Dependencies, class Each, class Multivalued = MultivaluedSet>
InternedInput intern_lists(const Schemas& schemas, const Dependencies& dependencies, Each&& each,
                           const Multivalued& multivalued = {}) {
  InternedInput input;
  NameInterner interner;
  auto add = [&](IdLists& lists, const auto& names) {
    for (const auto& name : names)
      lists.ids.push_back(interner.id_of(name));
    lists.end_list();
  };
  for (const auto& schema : schemas)
    add(input.schemas, schema);
  for (const auto& dependency : dependencies) {
    each();
    add(input.lhs, dependency.lhs);
    add(input.rhs, dependency.rhs);
  }
  for (const auto& dependency : multivalued) {
    add(input.mvd_lhs, dependency.lhs);
    add(input.mvd_rhs, dependency.rhs);
  }
  interner.finish(input);
  return input;
}

template <class Schemas, class Dependencies>
InternedInput intern_lists(const Schemas& schemas, const Dependencies& dependencies) {
  return intern_lists(schemas, dependencies, [] {});
}

// The same content in either form.
InternedInput intern(const Decomposition& decomposition, const DependencySet& dependencies);
InternedInput intern(const Decomposition& decomposition, const DependencySet& dependencies,
                     const MultivaluedSet& multivalued);
void to_model(const InternedInput& input, Decomposition& decomposition,
              DependencySet& dependencies);

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_MODEL_INTERNED_H_
