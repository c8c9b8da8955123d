/*
 * Gathers the answers about one decomposition by combining the chase, the projections and the
 * per-schema form search. The dependencies are converted once and reused for the statuses, the
 * keys and the forms, while the lossless test takes them as written. A single lost dependency
 * makes the whole design non-preserving.
 */
#include "analysis/reference/design_by_definition.h"

#include <algorithm>

#include "analysis/reference/forms_by_definition.h"

namespace fdpreserve::core {

namespace {

NameSet set_of(const AttributeList& names) {
  return {names.begin(), names.end()};
}

bool within(const NameSet& part, const NameSet& whole) {
  return std::includes(whole.begin(), whole.end(), part.begin(), part.end());
}

}  // namespace

DesignByDefinition design_by_definition(const Decomposition& decomposition,
                                        const DependencySet& dependencies) {
  DesignByDefinition design;
  const std::vector<NameDependency> f = as_name_sets(dependencies);
  const std::vector<NameDependency> g = projections(decomposition, f);
  design.preserving = true;
  for (const NameDependency& d : f) {
    NameSet both = d.lhs;
    both.insert(d.rhs.begin(), d.rhs.end());
    // The tests run from the strongest case down, and the first that holds gives the status. With
    // sub-schemas {A, B}, {B, C} and dependencies A -> B, B -> C, A -> C, the first two are local
    // and the third is derived through B.
    DependencyStatus status = DependencyStatus::lost;
    if (within(d.rhs, d.lhs)) {
      status = DependencyStatus::trivial;
    } else if (std::any_of(decomposition.begin(), decomposition.end(),
                           [&](const AttributeList& s) { return within(both, set_of(s)); })) {
      status = DependencyStatus::local;
    } else if (within(d.rhs, closure_by_fixpoint(d.lhs, g))) {
      status = DependencyStatus::derived;
    }
    design.statuses.push_back(status);
    design.preserving = design.preserving && status != DependencyStatus::lost;
  }

  design.lossless = lossless_by_definition(decomposition, dependencies);

  NameSet relation;
  for (const AttributeList& schema : decomposition)
    relation.insert(schema.begin(), schema.end());
  design.keys_of_r = forms_by_definition(relation, f).keys;
  // Size decides first, so {B} comes before {A, C}.
  std::sort(design.keys_of_r.begin(), design.keys_of_r.end(),
            [](const NameSet& a, const NameSet& b) {
              return a.size() != b.size() ? a.size() < b.size() : a < b;
            });
  for (const AttributeList& schema : decomposition) {
    design.forms.push_back(forms_by_definition(set_of(schema), f).form);
    // std::min compares the enumerators themselves, so weaker forms must have smaller values than
    // stronger ones.
    design.lowest = std::min(design.lowest, design.forms.back());
  }
  return design;
}

}  // namespace fdpreserve::core
