/*
 * Turns dependencies into name sets and answers questions about them by repeated closure:
 * preservation, lossless join and whether a set is a key. closure_by_fixpoint carries the work:
 * projections runs it on the subsets of a sub-schema, the chase on the names two rows agree on,
 * and the key test on a candidate with one name taken away. Subset checks go through
 * std::includes, which needs sorted ranges, and NameSet supplies that order.
 */
#include "analysis/reference/brute_force.h"

#include <algorithm>

namespace fdpreserve::core {

// Keeps the order and number of the dependencies, so results can be matched to them by index;
// names repeated within a side collapse.
std::vector<NameDependency> as_name_sets(const DependencySet& dependencies) {
  std::vector<NameDependency> result;
  for (const FunctionalDependency& d : dependencies) {
    result.push_back({NameSet(d.lhs.begin(), d.lhs.end()), NameSet(d.rhs.begin(), d.rhs.end())});
  }
  return result;
}

NameSet names_of(const InternedInput& input, std::span<const AttributeId> ids) {
  NameSet names;
  for (AttributeId id : ids)
    names.emplace(input.name(id));
  return names;
}

NameSet closure_by_fixpoint(NameSet start, const std::vector<NameDependency>& dependencies) {
  // Repeats because a dependency may become usable only after a later one has fired. From {A} with
  // B -> C, A -> B, the first pass adds B, the second adds C and the third adds nothing. An empty
  // left side is included in every set, so it fires at once.
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& [lhs, rhs] : dependencies) {
      if (!std::includes(start.begin(), start.end(), lhs.begin(), lhs.end())) continue;
      for (const Attribute& a : rhs)
        grew |= start.insert(a).second;
    }
  }
  return start;
}

std::vector<NameDependency> projections(const Decomposition& decomposition,
                                        const std::vector<NameDependency>& dependencies) {
  std::vector<NameDependency> projected;
  for (const AttributeList& schema : decomposition) {
    const NameSet schema_set(schema.begin(), schema.end());
    const std::vector<Attribute> names(schema_set.begin(), schema_set.end());
    // Each mask picks one subset, the empty one included. The shift needs fewer names than
    // unsigned has bits.
    for (unsigned mask = 0; mask < (1u << names.size()); ++mask) {
      NameSet lhs;
      for (std::size_t i = 0; i < names.size(); ++i) {
        if (mask & (1u << i)) lhs.insert(names[i]);
      }
      NameSet rhs;
      // The closure uses the full dependencies and is cut to the sub-schema only afterwards, so
      // names outside it still link names inside. With A -> B, B -> C and sub-schema {A, C}, the
      // subset {A} yields A -> {A, C}.
      for (const Attribute& a : closure_by_fixpoint(lhs, dependencies)) {
        if (schema_set.count(a)) rhs.insert(a);
      }
      projected.push_back({lhs, rhs});
    }
  }
  return projected;
}

bool preserved_by_definition(const Decomposition& decomposition,
                             const DependencySet& dependencies) {
  const std::vector<NameDependency> f = as_name_sets(dependencies);
  const std::vector<NameDependency> g = projections(decomposition, f);
  return std::all_of(f.begin(), f.end(), [&](const NameDependency& d) {
    NameSet reached = closure_by_fixpoint(d.lhs, g);
    return std::includes(reached.begin(), reached.end(), d.rhs.begin(), d.rhs.end());
  });
}

namespace {

NameSet agreement(const std::vector<unsigned>& r, const std::vector<unsigned>& s,
                  const std::vector<Attribute>& columns) {
  NameSet agree;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    if (r[c] == s[c]) agree.insert(columns[c]);
  }
  return agree;
}

}  // namespace

std::vector<std::vector<unsigned>> chase_by_definition(const Decomposition& decomposition,
                                                       const DependencySet& dependencies,
                                                       std::vector<Attribute>& columns) {
  NameSet relation;
  for (const AttributeList& schema : decomposition)
    relation.insert(schema.begin(), schema.end());
  // Replaces what the caller passed in. Columns come in sorted order; a name that occurs only in
  // the dependencies gets no column but still takes part in closures.
  columns.assign(relation.begin(), relation.end());
  const std::vector<NameDependency> f = as_name_sets(dependencies);
  std::vector<std::vector<unsigned>> rows;
  for (std::size_t r = 0; r < decomposition.size(); ++r) {
    const NameSet schema(decomposition[r].begin(), decomposition[r].end());
    std::vector<unsigned>& row = rows.emplace_back();
    for (const Attribute& a : columns)
      row.push_back(schema.count(a) ? 0 : static_cast<unsigned>(r + 1));
  }
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      for (std::size_t s = r + 1; s < rows.size(); ++s) {
        // One closure per pair is enough: equating columns inside it adds to the agreement only
        // names the closure already holds.
        const NameSet closed = closure_by_fixpoint(agreement(rows[r], rows[s], columns), f);
        for (std::size_t c = 0; c < columns.size(); ++c) {
          unsigned a = rows[r][c];
          unsigned b = rows[s][c];
          if (a == b || !closed.count(columns[c])) continue;
          // The smaller value stands for both: 0 stays distinguished, and a
          // class is named by its first row.
          unsigned keep = std::min(a, b);
          unsigned drop = std::max(a, b);
          // The value is renamed in the whole column, or rows that were equal there would come
          // apart. For {A, B}, {B, C} and B -> C the rows are (0,0,1) and (2,0,0); they agree on
          // B, so 1 becomes 0 in column C and the first row is whole.
          for (std::vector<unsigned>& row : rows) {
            if (row[c] == drop) row[c] = keep;
          }
          changed = true;
        }
      }
    }
  }
  return rows;
}

bool row_is_whole(const std::vector<unsigned>& row) {
  return std::all_of(row.begin(), row.end(), [](unsigned v) { return v == 0; });
}

bool lossless_by_definition(const Decomposition& decomposition, const DependencySet& dependencies) {
  std::vector<Attribute> columns;
  const auto tableau = chase_by_definition(decomposition, dependencies, columns);
  // With no sub-schemas there is no row to be whole, so the answer is false.
  return std::any_of(tableau.begin(), tableau.end(), row_is_whole);
}

bool satisfies_dependencies_on(const std::vector<std::vector<unsigned>>& tableau,
                               const std::vector<Attribute>& columns,
                               const DependencySet& dependencies) {
  const std::vector<NameDependency> f = as_name_sets(dependencies);
  for (std::size_t r = 0; r < tableau.size(); ++r) {
    for (std::size_t s = r + 1; s < tableau.size(); ++s) {
      const NameSet agree = agreement(tableau[r], tableau[s], columns);
      const NameSet closed = closure_by_fixpoint(agree, f);
      for (const Attribute& a : columns) {
        // Names in the closure that have no column are not looked at. A tableau of fewer than two
        // rows has no pair to fail.
        if (closed.count(a) && !agree.count(a)) return false;
      }
    }
  }
  return true;
}

bool is_key_by_definition(const NameSet& key, const NameSet& relation,
                          const DependencySet& dependencies) {
  const std::vector<NameDependency> f = as_name_sets(dependencies);
  auto reaches_relation = [&](const NameSet& start) {
    const NameSet closed = closure_by_fixpoint(start, f);
    return std::includes(closed.begin(), closed.end(), relation.begin(), relation.end());
  };
  if (!std::includes(relation.begin(), relation.end(), key.begin(), key.end())) return false;
  if (!reaches_relation(key)) return false;
  // Taking away one name at a time is enough, because a smaller start never reaches more. The
  // empty set is a key when the relation follows from nothing.
  for (const Attribute& a : key) {
    NameSet smaller = key;
    smaller.erase(a);
    if (reaches_relation(smaller)) return false;
  }
  return true;
}

}  // namespace fdpreserve::core
