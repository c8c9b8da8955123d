#include "analysis/forms/all_keys.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "analysis/closure/set_closure.h"
#include "analysis/forms/avoiding_search.h"
#include "analysis/forms/minimal_transversals.h"

namespace fdpreserve::core {

namespace {

class KeyEnumeration {
 public:
  explicit KeyEnumeration(SetClosure& sets) : sets_(sets), n_(sets.size()) {}

  // Search::none when the list is complete, Search::spent otherwise.
  Search run() {
    if (n_ == 0) {
      keys.emplace_back();
      return Search::none;
    }
    core.assign(n_, 0);
    Members first;
    if (first_key(first) == Search::spent) return Search::spent;
    keys.push_back(first);
    if (close_single_names() == Search::spent) return Search::spent;
    // Each key is looked at once in each way, against the keys known by then;
    // keys found later only make the check easier to pass. The cheap way
    // goes first, so that the exhaustive one runs on as many keys as can be
    // found cheaply.
    std::size_t swapped = 0;
    std::size_t checked = 0;
    for (;;) {
      while (swapped < keys.size()) {
        const Members key = keys[swapped++];
        if (swap_single_names(key) == Search::spent) return Search::spent;
      }
      if (checked == keys.size()) return Search::none;
      const Members key = keys[checked++];
      for (std::size_t a = 0; a < n_; ++a) {
        if (!key[a]) continue;
        const Search every = in_every_key(a);
        if (every == Search::spent) return Search::spent;
        if (every == Search::found) continue;
        if (extend(key, a) == Search::spent) return Search::spent;
      }
    }
  }

  std::vector<Members> keys;  // in the order found
  Members core;               // known to be in every key: a not in cl(S \ {a})

 private:
  // Search::found when a is in every key, that is, S \ {a} does not reach
  // a; noted in `core` once known.
  Search in_every_key(std::size_t a) {
    if (core[a]) return Search::found;
    if (not_core_.empty()) not_core_.assign(n_, 0);
    if (not_core_[a]) return Search::none;
    Members rest(n_, 1);
    rest[a] = 0;
    std::optional<bool> reached = sets_.reaches(rest, a);
    if (!reached) return Search::spent;
    (*reached ? not_core_ : core)[a] = 1;
    return *reached ? Search::none : Search::found;
  }

  // Names join in order while the closure misses them; then those that the
  // others reach are dropped. Keys are usually small, so this takes far
  // fewer closures than shrinking all of S.
  Search first_key(Members& key) {
    key.assign(n_, 0);
    Members closed(n_, 0);
    for (std::size_t p = 0; p < n_; ++p) {
      if (closed[p]) continue;
      key[p] = 1;
      if (!sets_.close(key, closed)) return Search::spent;
    }
    return minimize(key);
  }

  // Each kept as a list of positions when that is smaller than a flag per
  // name of S: flags alone take the square of a wide sub-schema's size.
  Search close_single_names() {
    single_.assign(n_, SingleClosure());
    Members alone(n_, 0);
    Members closed;
    for (std::size_t x = 0; x < n_; ++x) {
      alone[x] = 1;
      const bool ok = sets_.close(alone, closed);
      alone[x] = 0;
      if (!ok) return Search::spent;
      closed[x] = 0;
      SingleClosure& single = single_[x];
      if (count(closed) * sizeof(std::uint32_t) < n_) {
        for (std::size_t p = 0; p < n_; ++p) {
          if (closed[p]) single.positions.push_back(static_cast<std::uint32_t>(p));
        }
      } else {
        single.flags = closed;
      }
    }
    return Search::found;
  }

  // Calls f(p) for every position p other than x in cl({x}) ∩ S, until f
  // returns true; whether it did.
  template <class F>
  bool any_single(std::size_t x, F f) const {
    const SingleClosure& single = single_[x];
    if (single.flags.empty())
      return std::any_of(single.positions.begin(), single.positions.end(), f);
    for (std::size_t p = 0; p < n_; ++p) {
      if (single.flags[p] && f(p)) return true;
    }
    return false;
  }

  bool holds_known_key(const Members& z) {
    sets_.budget().charge(1 + keys.size() / 32);
    return std::any_of(keys.begin(), keys.end(), [&](const Members& key) {
      for (std::size_t p = 0; p < n_; ++p) {
        if (key[p] && !z[p]) return false;
      }
      return true;
    });
  }

  // The step of Lucchesi and Osborn for the dependencies {x} -> cl({x}) ∩ S:
  // {x} ∪ (key \ cl({x})) is a superkey, and if it holds no known key, the
  // keys within it are new.
  Search swap_single_names(const Members& key) {
    for (std::size_t x = 0; x < n_; ++x) {
      if (sets_.budget().spent()) return Search::spent;
      sets_.budget().charge(1);
      if (!any_single(x, [&](std::size_t p) { return key[p] != 0; })) continue;
      Members z = key;
      any_single(x, [&](std::size_t p) {
        z[p] = 0;
        return false;
      });
      z[x] = 1;
      if (holds_known_key(z)) continue;
      if (minimize(z) == Search::spent) return Search::spent;
      keys.push_back(z);
    }
    return Search::found;
  }

  // Shrinks the superkey `z` to a key: one pass suffices, as a set that
  // cannot lose a name keeps that property when it shrinks.
  Search minimize(Members& z) {
    for (std::size_t p = 0; p < n_; ++p) {
      if (!z[p] || core[p]) continue;
      z[p] = 0;
      std::optional<bool> still = sets_.is_superkey(z);
      if (!still) return Search::spent;
      if (!*still) z[p] = 1;
    }
    return Search::found;
  }

  // Adds every new key that some superkey within S \ {a} holding
  // key \ {a} leads to, until there is none.
  Search extend(const Members& key, std::size_t a) {
    Members z;
    auto test = [&](const Members& hitting) {
      z.assign(n_, 1);
      z[a] = 0;
      for (std::size_t p = 0; p < n_; ++p) {
        if (hitting[p]) z[p] = 0;
      }
      std::optional<bool> reached = sets_.reaches(z, a);
      if (!reached) return Search::spent;
      return *reached ? Search::found : Search::none;
    };
    for (;;) {
      sets_.budget().charge(1 + keys.size() / 32);
      std::vector<Positions> edges;
      for (const Members& other : keys) {
        if (other[a]) continue;
        Positions& edge = edges.emplace_back();
        for (std::size_t p = 0; p < n_; ++p) {
          if (other[p] && !key[p]) edge.push_back(p);
        }
      }
      Search result = MinimalTransversals(edges, n_, sets_.budget(), test).run();
      if (result != Search::found) return result;
      // z reaches a and holds key \ {a}, so it is a superkey holding no known
      // key: every key within it is new.
      if (minimize(z) == Search::spent) return Search::spent;
      keys.push_back(z);
    }
  }

  // cl({x}) ∩ S without x: a list of positions, or else (flags not empty)
  // a flag per position.
  struct SingleClosure {
    std::vector<std::uint32_t> positions;
    Members flags;
  };

  SetClosure& sets_;
  std::size_t n_;
  std::vector<SingleClosure> single_;  // per position x
  Members not_core_;                   // known to be in some key's complement
};

// Whether position a is in some key: some W within S \ {a} does not reach a
// while W ∪ {a} is a superkey (then shrinking W ∪ {a} to a key keeps a).
Search is_prime(SetClosure& sets, std::size_t a) {
  Members allowed(sets.size(), 1);
  allowed[a] = 0;
  Members with_a;
  auto goal = [&](const Members& w) {
    with_a = w;
    with_a[a] = 1;
    return sets.is_superkey(with_a);
  };
  Members found;
  return AvoidingSearch(sets, std::move(allowed), a, goal).run(found);
}

}  // namespace

KeyList all_keys(std::span<const AttributeId> set, ClosureComputer& closure, WorkBudget& budget,
                 ClosureShortcuts* shortcuts) {
  std::vector<AttributeId> ids(set.begin(), set.end());
  keep_distinct_sorted(ids);
  const std::size_t n = ids.size();
  SetClosure sets(ids, closure, budget, shortcuts);
  KeyList result;
  if (shortcuts != nullptr && shortcuts->serve(closure.index())) {
    // The names that no dependency brings in are in every key: when they
    // make a superkey, they are the one key.
    Members core(n, 0);
    for (std::size_t p = 0; p < n; ++p)
      core[p] = shortcuts->brought_in()[ids[p]] ? 0 : 1;
    if (sets.is_superkey(core) == true) {
      result.keys.push_back(ids_of(core, ids));
      result.complete = true;
      result.prime = result.keys.front();
      return result;
    }
  }
  KeyEnumeration enumeration(sets);
  {
    BudgetShare half(budget, budget.left() / 2);
    result.complete = enumeration.run() == Search::none;
  }
  enum : char { unknown, prime, not_prime };
  std::vector<char> status(n, result.complete ? not_prime : unknown);
  for (const Members& key : enumeration.keys) {
    for (std::size_t p = 0; p < n; ++p) {
      if (key[p]) status[p] = prime;
    }
  }
  for (std::size_t p = 0; p < n; ++p) {
    if (status[p] != unknown) continue;
    Search search = is_prime(sets, p);
    if (search == Search::spent) break;
    status[p] = search == Search::found ? prime : not_prime;
  }
  for (std::size_t p = 0; p < n; ++p) {
    if (status[p] == prime) result.prime.push_back(ids[p]);
    if (status[p] == unknown) result.prime_undecided.push_back(ids[p]);
  }
  for (const Members& key : enumeration.keys)
    result.keys.push_back(ids_of(key, ids));
  std::sort(result.keys.begin(), result.keys.end(), [](const auto& x, const auto& y) {
    return x.size() != y.size() ? x.size() < y.size() : x < y;
  });
  return result;
}

}  // namespace fdpreserve::core
