#include "analysis/explanation.h"

#include <algorithm>
#include <iterator>
#include <span>

#include "analysis/closure_engine.h"
#include "analysis/cover.h"
#include "analysis/dependency_forms.h"
#include "analysis/marks.h"
#include "analysis/preservation.h"
#include "analysis/reach_search.h"
#include "analysis/schema_index.h"
#include "analysis/single_closures.h"
#include "model/key_numbers.h"

// The statuses come from the same search as the verdict: the cover's open
// members are searched first, and when all of them hold, every dependency
// holds. Only then are single dependencies searched, and the steps are traced
// afresh by plain sub-schema visits, so that each step stands on its own.

namespace {

// Visits sub-schemas from a left side as the preservation test defines it,
// recording each visit that gains something: Z starts as the left side, a
// visit to R adds (Z ∩ R)⁺ ∩ R, and R is visited again only when an attribute
// of R has arrived since. The same visit recurs across dependencies, so what
// each visit reaches within R is kept, within a memory budget.
class StepTracer {
 public:
  StepTracer(const SchemaIndex& schemas, const DependencyIndex& closures_under,
             std::size_t attribute_count)
      : schemas_(schemas),
        empty_set_reaches_(!closures_under.always_ready().empty()),
        closure_(closures_under, attribute_count),
        reached_(attribute_count),
        wanted_(attribute_count),
        in_schema_(attribute_count),
        queued_(schemas.members.size()) {}

  // Steps from `lhs` until every attribute of `rhs` is reached or, when
  // `to_the_end`, until no sub-schema adds anything. Returns what was
  // reached, sorted. `lhs` and `rhs` sorted, each id once.
  std::vector<AttributeId> trace(std::span<const AttributeId> lhs, std::span<const AttributeId> rhs,
                                 bool to_the_end, std::vector<Step>& steps) {
    reached_.clear_all();
    wanted_.clear_all();
    queued_.clear_all();
    queue_.clear();
    std::vector<AttributeId> reached(lhs.begin(), lhs.end());
    for (AttributeId a : lhs)
      reached_.set(a);
    std::size_t missing = 0;
    for (AttributeId a : rhs) {
      if (reached_.has(a)) continue;
      wanted_.set(a);
      ++missing;
    }
    // What the empty set reaches comes from visits that start from nothing.
    if (empty_set_reaches_) {
      for (std::uint32_t schema = 0; schema < schemas_.members.size(); ++schema)
        enqueue(schema);
    }
    for (AttributeId a : lhs)
      enqueue_holders(a);

    for (std::size_t next = 0; next < queue_.size() && (to_the_end || missing > 0); ++next) {
      std::uint32_t schema = queue_[next];
      std::span<const AttributeId> members = schemas_.members[schema];
      Step step{schema, {}, {}};
      for (AttributeId a : members) {
        if (reached_.has(a)) step.from.push_back(a);
      }
      std::size_t outside = members.size() - step.from.size();
      if (outside == 0 || (step.from.empty() && !empty_set_reaches_)) {
        queued_.unset(schema);
        continue;
      }
      for (AttributeId a : within_schema(schema, members, step.from)) {
        if (!reached_.has(a)) step.gained.push_back(a);
      }
      // Attributes of R that arrive now do not queue R again: they lie in
      // the closure of what R started from.
      for (AttributeId a : step.gained) {
        reached_.set(a);
        reached.push_back(a);
        if (wanted_.has(a)) --missing;
        enqueue_holders(a);
      }
      queued_.unset(schema);
      if (step.gained.empty()) continue;
      steps.push_back(std::move(step));
    }
    if (!to_the_end) keep_needed_steps(steps);
    std::sort(reached.begin(), reached.end());
    return reached;
  }

 private:
  static constexpr std::size_t kKeptIdsBudget = std::size_t{1} << 24;

  // (from)⁺ ∩ R without `from`, sorted.
  std::span<const AttributeId> within_schema(std::uint32_t schema,
                                             std::span<const AttributeId> members,
                                             std::span<const AttributeId> from) {
    std::uint64_t key_hash = hash_ids(schema, from);
    auto same_key = [&](std::uint32_t k) {
      std::span<const AttributeId> key = kept_.lhs[k];
      return key[0] == schema && std::equal(key.begin() + 1, key.end(), from.begin(), from.end());
    };
    std::uint32_t seen = kept_numbers_.find(key_hash, same_key);
    if (seen < kept_.size()) return kept_.rhs[seen];

    in_schema_.clear_all();
    for (AttributeId a : members)
      in_schema_.set(a);
    for (AttributeId a : from)
      in_schema_.unset(a);
    const std::size_t outside = members.size() - from.size();
    found_.clear();
    closure_.run(
        from, [](std::uint32_t) {},
        [&](AttributeId a) {
          if (in_schema_.has(a)) found_.push_back(a);
          return found_.size() < outside;
        });
    std::sort(found_.begin(), found_.end());
    if (kept_.lhs.ids.size() + kept_.rhs.ids.size() + found_.size() > kKeptIdsBudget) {
      return found_;
    }
    kept_numbers_.find_or_add(key_hash, same_key);
    kept_.lhs.ids.push_back(schema);
    kept_.lhs.add_list(from);
    kept_.rhs.add_list(found_);
    return kept_.rhs[kept_.size() - 1];
  }

  // A derivation needs only the steps that lead to the right side. Walking
  // back from it, a step stays when it gains an attribute that the right side
  // or a later step that stays needs, and then what it starts from is needed.
  // Each step that stays still starts from exactly the reached attributes of
  // its sub-schema, and what it gains is still new.
  void keep_needed_steps(std::vector<Step>& steps) {
    std::vector<bool> keep(steps.size(), false);
    for (std::size_t k = steps.size(); k-- > 0;) {
      const Step& step = steps[k];
      keep[k] = std::any_of(step.gained.begin(), step.gained.end(),
                            [&](AttributeId a) { return wanted_.has(a); });
      if (!keep[k]) continue;
      for (AttributeId a : step.from)
        wanted_.set(a);
    }
    std::size_t kept = 0;
    for (std::size_t k = 0; k < steps.size(); ++k) {
      if (!keep[k]) continue;
      if (kept != k) steps[kept] = std::move(steps[k]);
      ++kept;
    }
    steps.resize(kept);
  }

  void enqueue(std::uint32_t schema) {
    if (queued_.has(schema)) return;
    queued_.set(schema);
    queue_.push_back(schema);
  }
  void enqueue_holders(AttributeId a) {
    for (AttributeId schema : schemas_.holding[a])
      enqueue(schema);
  }

  const SchemaIndex& schemas_;
  const bool empty_set_reaches_;
  ClosureComputer closure_;
  Marks reached_;
  Marks wanted_;
  Marks in_schema_;
  Marks queued_;
  std::vector<std::uint32_t> queue_;
  std::vector<AttributeId> found_;
  // Visits done: the sub-schema and `from` as the key, what they reach
  // within the sub-schema as the value.
  DependencyLists kept_;
  KeyNumbers kept_numbers_;
};

// Sub-schemas that make every lost dependency X -> Y local: X together with
// what is missing of Y, merged per left side, leaving out any that an
// existing sub-schema or another new one contains. Adding sub-schemas only
// adds dependencies that hold within them, so nothing preserved is lost, and
// X -> (Y ∩ reached) already followed from the old ones.
std::vector<std::vector<AttributeId>> repair_for(const IdLists& schemas,
                                                 const DependencyLists& lost,
                                                 std::size_t attribute_count) {
  std::vector<std::uint32_t> every(lost.size());
  for (std::uint32_t d = 0; d < lost.size(); ++d)
    every[d] = d;
  const DependencyLists merged = group_by_lhs(lost, every);
  IdLists candidates;
  for (std::size_t g = 0; g < merged.size(); ++g) {
    std::size_t begin = candidates.ids.size();
    candidates.ids.insert(candidates.ids.end(), merged.lhs[g].begin(), merged.lhs[g].end());
    candidates.ids.insert(candidates.ids.end(), merged.rhs[g].begin(), merged.rhs[g].end());
    keep_distinct_sorted(candidates.ids, begin);
    candidates.end_list();
  }

  // The existing sub-schemas first, then the candidates, as one family.
  IdLists family = schemas;
  for (std::size_t c = 0; c < candidates.size(); ++c)
    family.add_list(candidates[c]);
  const SchemaIndex index(family, attribute_count);
  const std::size_t first_candidate = schemas.size();
  std::vector<std::vector<AttributeId>> repair;
  for (std::size_t c = first_candidate; c < family.size(); ++c) {
    std::span<const AttributeId> set = index.members[c];
    std::span<const AttributeId> holders = index.holding[set.front()];
    for (AttributeId a : set) {
      if (index.holding[a].size() < holders.size()) holders = index.holding[a];
    }
    // Of two equal candidates the first stays.
    bool contained = std::any_of(holders.begin(), holders.end(), [&](AttributeId other) {
      if (other == c) return false;
      std::span<const AttributeId> larger = index.members[other];
      if (other >= first_candidate && larger.size() == set.size() && other > c) return false;
      return std::includes(larger.begin(), larger.end(), set.begin(), set.end());
    });
    if (!contained) repair.emplace_back(set.begin(), set.end());
  }
  return repair;
}

}  // namespace

const Derivation& Explanation::derivation_of(std::size_t d) const {
  static const Derivation kNone;
  std::uint32_t i = dependencies[d].derivation;
  return i == kNoDerivation ? kNone : derivations[i];
}

namespace {

// Sets the status of every dependency, with the derivations asked for, and
// returns the lost ones as X -> what is missing. Its working data is gone
// once it returns, before the repair is checked.
DependencyLists classify(const InternedInput& input, bool derived_steps, Explanation& result) {
  const std::size_t attribute_count = input.attribute_count();
  result.dependencies.resize(input.dependency_count());

  std::vector<std::uint32_t> position;  // of each nontrivial dependency in the input
  const DependencyLists all = nontrivial(input.lhs, input.rhs, &position);
  const SchemaIndex schemas(input.schemas, attribute_count);
  std::vector<std::uint32_t> within_one;
  std::vector<std::uint32_t> open;
  for (std::uint32_t d = 0; d < all.size(); ++d) {
    DependencyExplanation& explained = result.dependencies[position[d]];
    if (auto schema = schemas.first_holding_all(all.lhs[d], all.rhs[d])) {
      explained.status = DependencyStatus::local;
      explained.schema = *schema;
      within_one.push_back(d);
    } else {
      open.push_back(d);
    }
  }
  DependencyLists lost;
  if (open.empty()) return lost;

  const DependencyLists local = group_by_lhs(all, within_one);
  const DependencyLists groups = group_by_lhs(all, open);
  ReachSearch search(schemas, local, attribute_count);
  const Cover cover = build_cover(local, groups, search, attribute_count);
  search.enable_visits(cover.index);
  // Every member is searched, even past a lost one: each that holds is
  // learned, and the searches of single dependencies below then mostly end
  // in the closure under what was learned.
  bool members_hold = true;
  for (std::uint32_t g : cover.open_members) {
    if (!search.holds(groups.lhs[g], groups.rhs[g])) members_hold = false;
  }

  // What the search has learned answers most questions at once.
  SingleClosures known_singles(search.known(), attribute_count);
  StepTracer tracer(schemas, cover.index, attribute_count);
  for (std::uint32_t d : open) {
    DependencyExplanation& explained = result.dependencies[position[d]];
    bool holds = members_hold || search.covered_by_classes(all.lhs[d], all.rhs[d]) ||
                 known_singles.cover(all.lhs[d], all.rhs[d]) ||
                 search.holds(all.lhs[d], all.rhs[d]);
    explained.status = holds ? DependencyStatus::derived : DependencyStatus::lost;
    if (holds && !derived_steps) continue;
    explained.derivation = static_cast<std::uint32_t>(result.derivations.size());
    Derivation& derivation = result.derivations.emplace_back();
    std::vector<AttributeId> reached =
        tracer.trace(all.lhs[d], all.rhs[d], /*to_the_end=*/!holds, derivation.steps);
    if (holds) continue;
    std::span<const AttributeId> rhs = all.rhs[d];
    std::set_difference(rhs.begin(), rhs.end(), reached.begin(), reached.end(),
                        std::back_inserter(derivation.missing));
    derivation.reached = std::move(reached);
    lost.lhs.add_list(all.lhs[d]);
    lost.rhs.add_list(derivation.missing);
    if (!result.first_lost || position[d] < *result.first_lost) result.first_lost = position[d];
  }
  return lost;
}

}  // namespace

Explanation explain_preservation(const InternedInput& input, bool derived_steps) {
  const std::size_t attribute_count = input.attribute_count();
  Explanation result;
  const DependencyLists lost = classify(input, derived_steps, result);
  result.preserving = lost.size() == 0;
  if (result.preserving) return result;

  result.repair = repair_for(input.schemas, lost, attribute_count);
  IdLists repaired = input.schemas;
  for (const std::vector<AttributeId>& schema : result.repair)
    repaired.add_list(schema);
  result.repair_preserves =
      is_dependency_preserving(repaired, input.lhs, input.rhs, attribute_count);
  return result;
}
