#include "analysis/forms/design_forms.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace fdpreserve::core {

namespace {

constexpr std::uint64_t kShareOfR = 20;

}  // namespace

DesignForms analyse_forms(const IdLists& schemas, const DependencyIndex& index,
                          std::size_t attribute_count, std::span<const AttributeId> known_key,
                          std::uint64_t budget, StopFlag stop) {
  DesignForms result;
  ClosureComputer closure(index, attribute_count);
  std::vector<AttributeId> relation = schemas.ids;
  keep_distinct_sorted(relation);
  // Many small sub-schemas under dependencies that reach far beyond each.
  ClosureShortcuts shortcuts(index, 2 * (attribute_count + index.size()));
  {
    // R is the largest set and its keys are the most numerous: the report
    // shows the first few, so its search gets a part of the budget.
    WorkBudget work{budget / kShareOfR, 0, stop};
    result.keys_of_r = all_keys(relation, closure, work, &shortcuts);
  }
  KeyList& keys = result.keys_of_r;
  if (keys.keys.empty() && !known_key.empty()) {
    // Its names are prime.
    keys.keys.emplace_back(known_key.begin(), known_key.end());
    std::vector<AttributeId> prime;
    std::set_union(keys.prime.begin(), keys.prime.end(), known_key.begin(), known_key.end(),
                   std::back_inserter(prime));
    keys.prime = std::move(prime);
    std::erase_if(keys.prime_undecided, [&](AttributeId a) {
      return std::binary_search(known_key.begin(), known_key.end(), a);
    });
  }
  result.forms.reserve(schemas.size());
  // Per form: whether some sub-schema is known to be in it and no higher.
  std::array<bool, 4> decided_in{};
  for (std::size_t s = 0; s < schemas.size(); ++s) {
    poll_stop(stop);
    WorkBudget work{budget, 0, stop};
    const FormVerdict verdict = normal_form(schemas[s], closure, work, &shortcuts);
    result.forms.push_back(verdict);
    result.lowest = std::min(result.lowest, verdict.form);
    if (verdict.decided) decided_in[static_cast<std::size_t>(verdict.form)] = true;
  }
  result.forms.shrink_to_fit();
  // Exact when some sub-schema is known to be in that form and no higher.
  result.lowest_decided =
      result.forms.empty() || decided_in[static_cast<std::size_t>(result.lowest)];
  return result;
}

}  // namespace fdpreserve::core
