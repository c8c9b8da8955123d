/*
 * Decides implication between functional and multivalued dependencies by trying every truth
 * assignment, and builds closures, dependency bases and a 4NF search on that one test. The public
 * functions convert name sets to bit masks, work on the masks and convert back. The chase is a
 * separate route: it rewrites a set of rows until neither kind of dependency changes it, and
 * has_whole_row then reads the result.
 */
#include "analysis/reference/mvd_by_definition.h"

#include <algorithm>
#include <bit>
#include <set>

namespace fdpreserve::core {

namespace {

using Mask = unsigned;

struct Masks {
  std::vector<Attribute> names;
  std::vector<std::pair<Mask, Mask>> fds;
  std::vector<std::pair<Mask, Mask>> mvds;  // right sides without the left
  Mask all = 0;

  // Bit i stands for names[i]. Names outside the universe are dropped without notice, so a
  // dependency that mentions one is judged by its remaining names.
  Mask of(const NameSet& set) const {
    Mask m = 0;
    for (const Attribute& a : set) {
      auto it = std::find(names.begin(), names.end(), a);
      if (it != names.end()) m |= 1u << (it - names.begin());
    }
    return m;
  }
  NameSet set_of(Mask m) const {
    NameSet set;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (m & (1u << i)) set.insert(names[i]);
    }
    return set;
  }
};

Masks masks_of(const MixedByDefinition& d) {
  Masks m;
  m.names.assign(d.universe.begin(), d.universe.end());
  // The universe must have fewer names than unsigned has bits, both for this shift and for the
  // loops that run up to and including `all`.
  m.all = (1u << m.names.size()) - 1;
  for (const NameDependency& f : d.fds)
    m.fds.emplace_back(m.of(f.lhs), m.of(f.rhs));
  for (const NameDependency& f : d.mvds) {
    const Mask lhs = m.of(f.lhs);
    m.mvds.emplace_back(lhs, m.of(f.rhs) & ~lhs);
  }
  return m;
}

bool within(Mask a, Mask b) {
  return (a & ~b) == 0;
}

bool fd_true(Mask t, Mask lhs, Mask rhs) {
  return !within(lhs, t) || within(rhs, t);
}

// Over {A, B, C}, A ->> B is false for t = {A}, which holds neither B nor the rest C, and true for
// {A, B} and {A, C}.
bool mvd_true(Mask t, Mask lhs, Mask rhs, Mask all) {
  const Mask rest = all & ~lhs & ~rhs;
  return !within(lhs, t) || within(rhs, t) || within(rest, t);
}

bool implies(const Masks& m, Mask lhs, Mask rhs, bool multivalued) {
  rhs &= multivalued ? ~lhs : m.all;
  // An assignment counts only if it satisfies all given dependencies, and one such assignment that
  // breaks the tested one refutes it. Given A -> B over {A, B, C}, {A} and {A, C} are no models
  // and the others satisfy A ->> B, so it follows.
  for (Mask t = 0; t <= m.all; ++t) {
    const bool model = std::all_of(m.fds.begin(), m.fds.end(),
                                   [&](const auto& f) { return fd_true(t, f.first, f.second); }) &&
                       std::all_of(m.mvds.begin(), m.mvds.end(), [&](const auto& f) {
                         return mvd_true(t, f.first, f.second, m.all);
                       });
    if (!model) continue;
    if (multivalued ? !mvd_true(t, lhs, rhs, m.all) : !fd_true(t, lhs, rhs)) return false;
  }
  return true;
}

Mask closure(const Masks& m, Mask x) {
  Mask result = x;
  for (std::size_t i = 0; i < m.names.size(); ++i) {
    if (implies(m, x, 1u << i, false)) result |= 1u << i;
  }
  return result;
}

}  // namespace

MixedByDefinition mixed_by_definition(const InternedInput& input) {
  MixedByDefinition d;
  for (AttributeId a = 0; a < input.attribute_count(); ++a)
    d.universe.emplace(input.name(a));
  for (std::size_t i = 0; i < input.lhs.size(); ++i)
    d.fds.push_back({names_of(input, input.lhs[i]), names_of(input, input.rhs[i])});
  for (std::size_t i = 0; i < input.mvd_lhs.size(); ++i)
    d.mvds.push_back({names_of(input, input.mvd_lhs[i]), names_of(input, input.mvd_rhs[i])});
  return d;
}

bool implies_by_truth(const MixedByDefinition& d, const NameSet& lhs, const NameSet& rhs,
                      bool multivalued) {
  const Masks m = masks_of(d);
  return implies(m, m.of(lhs), m.of(rhs), multivalued);
}

NameSet closure_by_truth(const MixedByDefinition& d, const NameSet& x) {
  const Masks m = masks_of(d);
  return m.set_of(closure(m, m.of(x)));
}

std::vector<NameSet> basis_by_enumeration(const MixedByDefinition& d, const NameSet& x) {
  const Masks m = masks_of(d);
  const Mask lhs = m.of(x);
  const Mask outside = m.all & ~lhs;
  // x ->> outside holds trivially because nothing is left over, so it is a valid starting bound
  // for every name.
  std::vector<Mask> least(m.names.size(), outside);
  // Every subset y of the names outside x, by the standard walk of submasks.
  for (Mask y = outside;; y = (y - 1) & outside) {
    if (y != 0 && implies(m, lhs, y, true)) {
      for (std::size_t i = 0; i < m.names.size(); ++i) {
        // Right sides that follow from the same x are closed under intersection, so the running
        // intersection is itself such a right side and ends as the least one holding name i.
        if (y & (1u << i)) least[i] &= y;
      }
    }
    // The empty subset must end the walk here: stepping on from 0 would wrap round to `outside`
    // and start again. For outside = 101 the walk is 101, 100, 001, 000.
    if (y == 0) break;
  }
  std::vector<NameSet> blocks;
  Mask done = 0;
  for (std::size_t i = 0; i < m.names.size(); ++i) {
    // Least sets are equal or disjoint, so a name already covered would only repeat its block.
    // With A ->> B over {A, B, C, D} and x = {A}, the blocks are {B} and {C, D}.
    if (!(outside & (1u << i)) || (done & (1u << i))) continue;
    done |= least[i];
    blocks.push_back(m.set_of(least[i]));
  }
  return blocks;
}

std::vector<NameDependency> implied_fds(const MixedByDefinition& d) {
  const Masks m = masks_of(d);
  std::vector<NameDependency> result;
  for (Mask x = 0; x <= m.all; ++x)
    result.push_back({m.set_of(x), m.set_of(closure(m, x))});
  return result;
}

std::optional<std::pair<NameSet, NameSet>> fourth_form_violation(const MixedByDefinition& d,
                                                                 const NameSet& set) {
  const Masks m = masks_of(d);
  const Mask s = m.of(set);
  std::vector<Mask> subsets;
  for (Mask x = s;; x = (x - 1) & s) {
    subsets.push_back(x);
    if (x == 0) break;
  }
  // By size, then by the names in order.
  std::sort(subsets.begin(), subsets.end(), [&](Mask a, Mask b) {
    if (std::popcount(a) != std::popcount(b)) return std::popcount(a) < std::popcount(b);
    return m.set_of(a) < m.set_of(b);
  });
  for (Mask x : subsets) {
    // A superkey here has to reach only the names of the set, not the whole universe.
    if (within(s, closure(m, x))) continue;
    const Mask outside = m.all & ~x;
    // Y ranges over the whole universe outside x, since a dependency may cut the set only through
    // its overlap w. For A ->> B on {A, B, C}, x = {A} first meets Y = {B, C}, which is trivial,
    // then {C}, so the result is ({A}, {C}).
    for (Mask y = outside; y != 0; y = (y - 1) & outside) {
      const Mask w = y & s;
      if (w == 0 || w == (s & ~x)) continue;
      if (implies(m, x, y, true)) return std::make_pair(m.set_of(x), m.set_of(w));
    }
  }
  return std::nullopt;
}

std::vector<std::vector<unsigned>> mixed_chase_by_definition(const MixedByDefinition& d,
                                                             const std::vector<NameSet>& schemas,
                                                             std::vector<Attribute>& columns) {
  const Masks m = masks_of(d);
  columns = m.names;
  const std::size_t n = columns.size();
  // A set merges rows that become equal and keeps them sorted for the result.
  std::set<std::vector<unsigned>> rows;
  for (std::size_t r = 0; r < schemas.size(); ++r) {
    std::vector<unsigned> row(n);
    for (std::size_t c = 0; c < n; ++c)
      row[c] = schemas[r].count(columns[c]) ? 0 : static_cast<unsigned>(r + 1);
    rows.insert(row);
  }
  auto agree = [&](const std::vector<unsigned>& s, const std::vector<unsigned>& t, Mask on) {
    for (std::size_t c = 0; c < n; ++c) {
      if ((on & (1u << c)) && s[c] != t[c]) return false;
    }
    return true;
  };
  for (bool changed = true; changed;) {
    changed = false;
    // The loops read this snapshot because `rows` is replaced or extended inside them.
    const std::vector<std::vector<unsigned>> now(rows.begin(), rows.end());
    for (const auto& [lhs, rhs] : m.fds) {
      for (const auto& s : now) {
        for (const auto& t : now) {
          if (!agree(s, t, lhs)) continue;
          for (std::size_t c = 0; c < n && !changed; ++c) {
            if (!(rhs & (1u << c)) || s[c] == t[c]) continue;
            const unsigned keep = std::min(s[c], t[c]);
            const unsigned drop = std::max(s[c], t[c]);
            std::set<std::vector<unsigned>> renamed;
            for (std::vector<unsigned> row : rows) {
              if (row[c] == drop) row[c] = keep;
              renamed.insert(row);
            }
            rows = std::move(renamed);
            // After a renaming the snapshot is out of date, so every loop is left and a new pass
            // begins.
            changed = true;
          }
          if (changed) break;
        }
        if (changed) break;
      }
      if (changed) break;
    }
    // Rows are added only once a full pass finds no functional dependency left to apply.
    if (changed) continue;
    for (const auto& [lhs, rhs] : m.mvds) {
      for (const auto& s : now) {
        for (const auto& t : now) {
          if (!agree(s, t, lhs)) continue;
          // Both orders of a pair are visited, giving both swaps. For {A, B}, {A, C} and A ->> B,
          // the rows (0,0,1) and (0,2,0) produce (0,0,0). No new values are invented, so the set
          // of possible rows is finite.
          std::vector<unsigned> row = t;
          for (std::size_t c = 0; c < n; ++c) {
            if ((lhs | rhs) & (1u << c)) row[c] = s[c];
          }
          changed |= rows.insert(row).second;
        }
      }
    }
  }
  return {rows.begin(), rows.end()};
}

bool has_whole_row(const std::vector<std::vector<unsigned>>& rows,
                   const std::vector<Attribute>& columns, const std::vector<NameSet>& schemas) {
  NameSet r;
  for (const NameSet& s : schemas)
    r.insert(s.begin(), s.end());
  return std::any_of(rows.begin(), rows.end(), [&](const std::vector<unsigned>& row) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
      // Columns of universe names that no sub-schema holds are ignored, as no row has a 0 there to
      // begin with.
      if (r.count(columns[c]) && row[c] != 0) return false;
    }
    return true;
  });
}

}  // namespace fdpreserve::core
