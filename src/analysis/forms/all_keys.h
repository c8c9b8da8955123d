// All keys of a set S of names and its prime names, under the dependencies on
// S: every X -> Y with X and Y within S that follows from the input's
// dependencies, names outside S taking part in the closures.
//
// A key is a minimal subset of S whose closure holds S. There may be
// exponentially many (A1 <-> B1, ..., An <-> Bn has 2^n), and deciding
// whether a name is prime (in some key) is NP-complete, so both searches run
// under a work budget and say whether they finished.
#ifndef FDPRESERVE_ANALYSIS_ALL_KEYS_H_
#define FDPRESERVE_ANALYSIS_ALL_KEYS_H_

#include <span>
#include <vector>

#include "analysis/closure/closure_engine.h"
#include "analysis/closure/closure_shortcuts.h"
#include "analysis/closure/work_budget.h"

namespace fdpreserve::core {

struct KeyList {
  // Keys found, each sorted; ordered by size, then by their ids.
  std::vector<std::vector<AttributeId>> keys;
  bool complete = false;  // `keys` is every key
  // Names known to be in some key, ascending.
  std::vector<AttributeId> prime;
  // Names of S neither known prime nor known to be in no key, ascending;
  // empty exactly when `prime` is every prime name.
  std::vector<AttributeId> prime_undecided;
  bool prime_complete() const { return prime_undecided.empty(); }
};

// The keys of `set` (any order, repeats ignored) under the dependencies of
// `closure`'s index.
//
// Keys are enumerated in the manner of Lucchesi and Osborn, but from closures
// alone, as a cover of the dependencies on S is not at hand: for a known key
// K and a name a of K, any superkey within S \ {a} that holds K \ {a} and
// none of the known keys yields a new key. Such a set exists if and only if
// one of the largest sets S \ {a} \ H does, H a minimal set meeting K' \ K for
// every known key K' without a; when no pair (K, a) has one, the list is
// complete. Before that check, the cheap step of Lucchesi and Osborn with the
// dependencies {x} -> cl({x}) ∩ S finds most keys that there are. The
// enumeration gets half of the budget; primality of the names
// that the keys found leave open is then searched for directly with the
// rest: a is prime if and only if some W within S \ {a} does not reach a while
// W ∪ {a} is a superkey.
// `shortcuts` as for normal_form (normal_forms.h).
KeyList all_keys(std::span<const AttributeId> set, ClosureComputer& closure, WorkBudget& budget,
                 ClosureShortcuts* shortcuts = nullptr);

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_ALL_KEYS_H_
