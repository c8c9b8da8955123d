/*
 * Answers closure questions about subsets of one set by running the shared closure engine, or by
 * taking a stored closure from the shortcuts. Each public question goes through run, which leaves
 * its result either in kept_ or in the engine, and held then reads whichever applies. That result
 * lasts only until the engine or the shortcuts are used again, so answers are read out at once.
 */
#include "analysis/closure/set_closure.h"

#include <algorithm>

namespace fdpreserve::core {

SetClosure::SetClosure(std::span<const AttributeId> set, ClosureComputer& closure,
                       WorkBudget& budget, ClosureShortcuts* shortcuts)
    : set_(set),
      closure_(closure),
      budget_(budget),
      // Shortcuts know the dependencies of the index alone, not the closure's rules.
      shortcuts_(shortcuts != nullptr && shortcuts->serve(closure.index()) && !closure.has_rules()
                     ? shortcuts
                     : nullptr) {
  if (shortcuts_ != nullptr && !set.empty()) {
    floor_ = shortcuts_->ranks()[set.front()];
    for (AttributeId a : set)
      floor_ = std::min(floor_, shortcuts_->ranks()[a]);
  }
}

// The budget is checked only here, so a closure once begun is finished even if its charges use the
// budget up. After an early stop, held is reliable for the wanted positions alone.
bool SetClosure::run(const Members& in, std::span<const std::size_t> wanted) {
  if (budget_.spent()) return false;
  budget_.charge(1);
  // Cleared first, or held would go on reading an earlier looked-up closure.
  kept_ = nullptr;
  if (shortcuts_ != nullptr) {
    from_.clear();
    for (std::size_t p = 0; p < set_.size(); ++p) {
      if (in[p]) from_.push_back(set_[p]);
    }
    kept_ = shortcuts_->repeated(from_, floor_, closure_, budget_);
    if (kept_ != nullptr) return true;
  }
  closure_.start();
  for (std::size_t p = 0; p < set_.size(); ++p) {
    if (in[p]) closure_.add(set_[p]);
  }
  std::size_t missing = 0;
  if (wanted.empty()) {
    for (AttributeId a : set_)
      missing += closure_.holds(a) ? 0 : 1;
  } else {
    for (std::size_t p : wanted)
      missing += closure_.holds(set_[p]) ? 0 : 1;
  }
  // Everything wanted is in the start set already, so no dependency needs to fire.
  if (missing == 0) return true;
  // A name ranked below all of the set cannot lead back into it, so skipping it changes no answer.
  if (shortcuts_ != nullptr) closure_.skip_below(shortcuts_->ranks(), floor_);
  auto is_wanted = [&](AttributeId a) {
    auto it = std::lower_bound(set_.begin(), set_.end(), a);
    if (it == set_.end() || *it != a) return false;
    if (wanted.empty()) return true;
    auto p = static_cast<std::size_t>(it - set_.begin());
    return std::find(wanted.begin(), wanted.end(), p) != wanted.end();
  };
  closure_.drain([&](std::uint32_t) { budget_.charge(1); },
                 [&](AttributeId a) {
                   // Names outside the set also arrive and are followed, but do not lower the
                   // count. The drain stops at zero.
                   if (is_wanted(a)) --missing;
                   return missing > 0;
                 });
  budget_.charge(closure_.take_rule_work());
  // The engine is shared with other callers, whose closures must not inherit this floor.
  closure_.skip_below({}, 0);
  return true;
}

bool SetClosure::close(const Members& in, Members& out) {
  if (!run(in, {})) return false;
  out.resize(set_.size());
  for (std::size_t p = 0; p < set_.size(); ++p)
    out[p] = held(p) ? 1 : 0;
  return true;
}

std::optional<bool> SetClosure::reaches(const Members& in, std::size_t target) {
  const std::size_t wanted[] = {target};
  if (!run(in, wanted)) return std::nullopt;
  return held(target);
}

std::optional<bool> SetClosure::is_superkey(const Members& in) {
  if (!run(in, {})) return std::nullopt;
  for (std::size_t p = 0; p < set_.size(); ++p) {
    if (!held(p)) return false;
  }
  return true;
}

// Counts flags equal to 1, the value close writes, whereas ids_of accepts any nonzero flag.
std::size_t count(const Members& set) {
  return static_cast<std::size_t>(std::count(set.begin(), set.end(), 1));
}

std::vector<AttributeId> ids_of(const Members& set, std::span<const AttributeId> ids) {
  std::vector<AttributeId> result;
  for (std::size_t p = 0; p < set.size(); ++p) {
    if (set[p]) result.push_back(ids[p]);
  }
  return result;
}

}  // namespace fdpreserve::core
