/*
 * Splits a relation with a stack of parts still to examine. A part is taken off, its keys are
 * computed, and they guide the search for a violation; a part with none found is settled, any
 * other is replaced by two smaller ones. Settled parts contained in others are dropped at the end.
 */
#include "analysis/mvd/fourth_decomposition.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "analysis/closure/schema_index.h"
#include "analysis/mvd/fourth_normal_form.h"

namespace fdpreserve::core {

FourthDecomposition decompose_into_fourth(std::span<const AttributeId> relation,
                                          MixedClosure& mixed, std::uint64_t budget,
                                          StopFlag stop) {
  FourthDecomposition result;
  IdLists settled;
  std::vector<std::vector<AttributeId>> parts;
  if (!relation.empty()) parts.emplace_back(relation.begin(), relation.end());
  while (!parts.empty()) {
    poll_stop(stop);
    std::vector<AttributeId> part = std::move(parts.back());
    parts.pop_back();
    // Each part starts with a fresh budget, so a costly part takes nothing from the later ones.
    WorkBudget work{budget, 0, stop};
    // With every key of the part known, most parts are proven in 4NF in a
    // few closures.
    KeyList keys;
    {
      // Key finding gets at most half, leaving work for the search below, which also accepts an
      // incomplete list of keys.
      BudgetShare half(work, budget / 2);
      keys = all_keys(part, mixed.closure(), work);
    }
    MultivaluedViolation violation;
    const Search search = fourth_form_violation(part, keys, false, mixed, work, violation);
    if (search != Search::found) {
      // A search that ran out of budget keeps the part whole and makes `decided` false for good,
      // whatever later parts give.
      result.decided = result.decided && search == Search::none;
      settled.add_list(part);
      continue;
    }
    std::vector<AttributeId> with_w;
    std::set_union(violation.lhs.begin(), violation.lhs.end(), violation.rhs.begin(),
                   violation.rhs.end(), std::back_inserter(with_w));
    std::vector<AttributeId> without_w;
    std::set_difference(part.begin(), part.end(), violation.rhs.begin(), violation.rhs.end(),
                        std::back_inserter(without_w));
    // The second part first, so that the first is settled first.
    parts.push_back(std::move(without_w));
    parts.push_back(std::move(with_w));
  }
  result.schemas = without_contained(settled, mixed.attribute_count());
  return result;
}

}  // namespace fdpreserve::core
