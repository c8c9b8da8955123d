#include "analysis/lossless/mixed_lossless.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "analysis/forms/key.h"
#include "analysis/mvd/mixed_chase.h"
#include "analysis/preservation/preservation.h"

namespace fdpreserve::core {

namespace {

std::vector<AttributeId> all_attributes(const IdLists& schemas) {
  std::vector<AttributeId> attributes = schemas.ids;
  keep_distinct_sorted(attributes);
  return attributes;
}

// The rows of `chase` on the columns `attributes`, flat, each value 0 or
// the 1-based number of the first row that holds it in its column, as the
// chase of functional dependencies alone numbers its values.
std::vector<std::uint32_t> numbered_tableau(const MixedChase& chase,
                                            const std::vector<AttributeId>& attributes) {
  std::vector<std::uint32_t> tableau;
  tableau.reserve(chase.rows.size() * attributes.size());
  std::vector<std::unordered_map<std::uint32_t, std::uint32_t>> first(attributes.size());
  for (std::size_t r = 0; r < chase.rows.size(); ++r) {
    for (std::size_t c = 0; c < attributes.size(); ++c) {
      const std::uint32_t value = chase.rows[r][attributes[c]];
      tableau.push_back(
          value == 0
              ? 0
              : first[c].try_emplace(value, static_cast<std::uint32_t>(r + 1)).first->second);
    }
  }
  return tableau;
}

struct Verdict {
  std::optional<bool> lossless;
  bool decided = true;
};

Verdict chased(const IdLists& schemas, MixedClosure& mixed, const ChaseLimits& limits) {
  WorkBudget budget{limits.work, 0, limits.stop};
  const MixedChase chase = chase_with_multivalued(schemas, mixed, budget);
  return {chase.lossless, chase.decided};
}

}  // namespace

LosslessExplanation explain_mixed_lossless_join(const InternedInput& input,
                                                const Explanation& preservation,
                                                MixedClosure& mixed, const ChaseLimits& limits) {
  LosslessExplanation result;
  ChaseResult& chase = result.chase;
  chase.attributes = all_attributes(input.schemas);
  {
    WorkBudget budget{limits.work, 0, limits.stop};
    const MixedChase mixed_chase = chase_with_multivalued(input.schemas, mixed, budget);
    chase.lossless = mixed_chase.lossless;
    chase.decided = mixed_chase.decided;
    chase.whole_row = mixed_chase.whole_row;
    chase.by_quick_tests = mixed_chase.by_quick_tests;
    chase.steps_complete = false;
    if (mixed_chase.rows.size() * chase.attributes.size() <= limits.max_cells) {
      chase.tableau = numbered_tableau(mixed_chase, chase.attributes);
    }
  }
  // Every functional dependency that follows, for keys: the names that only
  // a functional dependency can bring into a closure are those on one's
  // right side, as with functional dependencies alone.
  const std::vector<char> brought = brought_in(mixed.closure().index(), input.attribute_count());
  if (input.schemas.size() > 0) result.key = find_key(chase.attributes, mixed.closure(), brought);

  IdLists repaired = input.schemas;
  for (const std::vector<AttributeId>& schema : preservation.repair)
    repaired.add_list(schema);
  Verdict verdict{chase.lossless, chase.decided};
  if (!preservation.repair.empty()) verdict = chased(repaired, mixed, limits);
  if (verdict.lossless == false || !verdict.decided) {
    // A sub-schema that holds a key of all the attributes makes its row
    // whole under the functional dependencies that follow: the join is
    // lossless whatever else the dependencies say.
    result.repair.push_back(find_key(all_attributes(repaired), mixed.closure(), brought));
    repaired.add_list(result.repair.back());
    verdict = chased(repaired, mixed, limits);
  }
  const bool preserving =
      result.repair.empty()
          ? (preservation.repair.empty() ? preservation.preserving : preservation.repair_preserves)
          : is_dependency_preserving(repaired, input.lhs, input.rhs, input.attribute_count());
  result.repair_holds = preserving && verdict.lossless != false;
  if (preserving && !verdict.decided) result.repair_basis = RepairBasis::theorem;
  return result;
}

}  // namespace fdpreserve::core
