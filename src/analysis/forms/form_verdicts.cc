/*
 * Flattens verdicts into fixed-size records and one shared run of id lists, and rebuilds them on
 * reading. A record keeps the scalars and the index of its first list; flags and the key count
 * tell how many lists follow. Writing and reading must therefore go through the lists in the same
 * order.
 */
#include "analysis/forms/form_verdicts.h"

#include <stdexcept>

namespace fdpreserve::core {

namespace {

// The copy owns its names, so a rebuilt verdict does not depend on the shared store.
std::vector<AttributeId> copy_of(std::span<const AttributeId> ids) {
  return {ids.begin(), ids.end()};
}

}  // namespace

void FormVerdicts::push_back(const FormVerdict& verdict) {
  // Besides its keys a verdict adds at most six lists: prime, undecided, and two for each kind of
  // violation. Checking before anything is stored keeps the 32-bit casts exact and a refused
  // verdict leaves no trace.
  if (lists_.size() + verdict.keys.keys.size() + 6 > UINT32_MAX ||
      verdict.keys.keys.size() > UINT32_MAX) {
    throw std::length_error("too many normal-form verdicts");
  }
  Record record;
  record.first_list = static_cast<std::uint32_t>(lists_.size());
  record.key_count = static_cast<std::uint32_t>(verdict.keys.keys.size());
  record.form = verdict.form;
  record.decided = verdict.decided;
  record.keys_complete = verdict.keys.complete;
  for (const std::vector<AttributeId>& key : verdict.keys.keys)
    lists_.add_list(key);
  lists_.add_list(verdict.keys.prime);
  lists_.add_list(verdict.keys.prime_undecided);
  if (verdict.violation) {
    record.has_violation = true;
    record.violation_rhs = verdict.violation->rhs;
    lists_.add_list(verdict.violation->lhs);
    lists_.add_list(verdict.violation->key);
  }
  if (verdict.multivalued_violation) {
    record.has_multivalued_violation = true;
    lists_.add_list(verdict.multivalued_violation->lhs);
    lists_.add_list(verdict.multivalued_violation->rhs);
  }
  records_.push_back(record);
}

void FormVerdicts::shrink_to_fit() {
  records_.shrink_to_fit();
  lists_.ids.shrink_to_fit();
  lists_.ends.shrink_to_fit();
}

FormVerdict FormVerdicts::operator[](std::size_t s) const {
  const Record& record = records_[s];
  FormVerdict verdict;
  verdict.form = record.form;
  verdict.decided = record.decided;
  verdict.keys.complete = record.keys_complete;
  // Walks the lists in the order they were pushed: with first_list 5 and two keys, the keys are 5
  // and 6, prime 7, undecided 8 and a violation's lists 9 and 10.
  std::size_t list = record.first_list;
  verdict.keys.keys.reserve(record.key_count);
  for (std::uint32_t k = 0; k < record.key_count; ++k)
    verdict.keys.keys.push_back(copy_of(lists_[list++]));
  verdict.keys.prime = copy_of(lists_[list++]);
  verdict.keys.prime_undecided = copy_of(lists_[list++]);
  if (record.has_violation) {
    FormViolation& violation = verdict.violation.emplace();
    violation.rhs = record.violation_rhs;
    violation.lhs = copy_of(lists_[list++]);
    violation.key = copy_of(lists_[list++]);
  }
  if (record.has_multivalued_violation) {
    MultivaluedViolation& violation = verdict.multivalued_violation.emplace();
    violation.lhs = copy_of(lists_[list++]);
    violation.rhs = copy_of(lists_[list++]);
  }
  return verdict;
}

}  // namespace fdpreserve::core
