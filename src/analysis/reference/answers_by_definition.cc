/*
 * Judges given answers, a minimal cover or a proposed design, straight from the definitions by way
 * of fixpoint closures over name sets. Both checks return at the first rule that fails, and they
 * accept any correct answer instead of comparing with one expected result.
 */
#include "analysis/reference/answers_by_definition.h"

#include <algorithm>
#include <set>

#include "analysis/reference/design_by_definition.h"

namespace fdpreserve::core {

namespace {

bool within(const NameSet& part, const NameSet& whole) {
  return std::includes(whole.begin(), whole.end(), part.begin(), part.end());
}

bool implies_all(const std::vector<NameDependency>& from, const std::vector<NameDependency>& to) {
  return std::all_of(to.begin(), to.end(), [&](const NameDependency& d) {
    return within(d.rhs, closure_by_fixpoint(d.lhs, from));
  });
}

}  // namespace

bool minimal_cover_by_definition(const DependencySet& cover, const DependencySet& dependencies) {
  const std::vector<NameDependency> f = as_name_sets(dependencies);
  const std::vector<NameDependency> g = as_name_sets(cover);
  // Implication both ways makes the two sets equivalent.
  if (!implies_all(g, f) || !implies_all(f, g)) return false;
  const bool single =
      std::all_of(g.begin(), g.end(), [](const NameDependency& d) { return d.rhs.size() == 1; });
  std::set<NameSet> left_sides;
  std::vector<NameDependency> split;
  for (const NameDependency& d : g) {
    // Two shapes pass: single right sides, where left sides may repeat, or merged ones, where they
    // may not. A->B with A->C is accepted, and so is A->B,C, but A->B with A->C,D is refused.
    if (d.rhs.empty() || (!single && !left_sides.insert(d.lhs).second)) return false;
    for (const Attribute& a : d.rhs)
      split.push_back({d.lhs, {a}});
  }
  for (std::size_t i = 0; i < split.size(); ++i) {
    std::vector<NameDependency> others = split;
    others.erase(others.begin() + static_cast<std::ptrdiff_t>(i));
    // Working on the split members finds one superfluous name inside a merged right side.
    if (within(split[i].rhs, closure_by_fixpoint(split[i].lhs, others))) return false;
    for (const Attribute& b : split[i].lhs) {
      NameSet fewer = split[i].lhs;
      fewer.erase(b);
      if (within(split[i].rhs, closure_by_fixpoint(fewer, split))) return false;
    }
  }
  return true;
}

bool design_by_definition_right(const Decomposition& parts, const Decomposition& decomposition,
                                const DependencySet& dependencies, NormalForm goal) {
  NameSet relation;
  for (const AttributeList& schema : decomposition)
    relation.insert(schema.begin(), schema.end());
  NameSet held;
  for (const AttributeList& part : parts)
    held.insert(part.begin(), part.end());
  // An empty design is refused even when there are no names to hold.
  if (parts.empty() || held != relation) return false;
  const DesignByDefinition design = design_by_definition(parts, dependencies);
  if (!design.lossless) return false;
  // Preservation is demanded of 3NF only; the other goals may lose dependencies.
  if (goal == NormalForm::third && !design.preserving) return false;
  return std::all_of(design.forms.begin(), design.forms.end(),
                     [&](NormalForm form) { return form >= goal; });
}

}  // namespace fdpreserve::core
