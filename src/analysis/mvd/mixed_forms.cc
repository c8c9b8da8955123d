/*
 * Settles the keys of R first, then takes each sub-schema through normal_form and, when that ends
 * in a decided BCNF, on to the 4NF search, which reuses the keys just found. The searches share
 * one mixed closure but not a budget, so a costly sub-schema leaves the others their full
 * allowance.
 */
#include "analysis/mvd/mixed_forms.h"

#include <algorithm>

#include "analysis/mvd/fourth_normal_form.h"

namespace fdpreserve::core {

namespace {

constexpr std::uint64_t kShareOfR = 20;

}  // namespace

void add_fourth_form(std::span<const AttributeId> schema, MixedClosure& mixed, WorkBudget& budget,
                     FormVerdict& verdict) {
  // A form below BCNF already rules out 4NF.
  if (verdict.form != NormalForm::boyce_codd || !verdict.decided) return;
  std::vector<AttributeId> ids(schema.begin(), schema.end());
  keep_distinct_sorted(ids);
  MultivaluedViolation violation;
  switch (fourth_form_violation(ids, verdict.keys, true, mixed, budget, violation)) {
    case Search::none:
      verdict.form = NormalForm::fourth;
      break;
    case Search::found:
      verdict.multivalued_violation = std::move(violation);
      break;
    case Search::spent:
      verdict.decided = false;
      break;
  }
}

DesignForms analyse_mixed_forms(const IdLists& schemas, MixedClosure& mixed, std::uint64_t budget,
                                StopFlag stop) {
  DesignForms result;
  // The top form, so that std::min below can only lower it.
  result.lowest = NormalForm::fourth;
  ClosureComputer& closure = mixed.closure();
  std::vector<AttributeId> relation = schemas.ids;
  keep_distinct_sorted(relation);
  {
    WorkBudget work{budget / kShareOfR, 0, stop};
    result.keys_of_r = all_keys(relation, closure, work);
  }
  result.forms.reserve(schemas.size());
  for (std::size_t s = 0; s < schemas.size(); ++s) {
    poll_stop(stop);
    WorkBudget work{budget, 0, stop};
    FormVerdict verdict = normal_form(schemas[s], closure, work);
    WorkBudget fourth{budget, 0, stop};
    add_fourth_form(schemas[s], mixed, fourth, verdict);
    result.lowest = std::min(result.lowest, verdict.form);
    result.forms.push_back(verdict);
  }
  result.forms.shrink_to_fit();
  // An undecided BCNF may yet be 4NF: alone it leaves the lowest form open, but beside a decided
  // BCNF the lowest is BCNF either way.
  result.lowest_decided =
      result.forms.empty() ||
      std::any_of(result.forms.begin(), result.forms.end(),
                  [&](const FormVerdict& v) { return v.form == result.lowest && v.decided; });
  return result;
}

}  // namespace fdpreserve::core
