#include "analysis/all_keys.h"

#include <algorithm>
#include <cstddef>

#include "analysis/minimal_transversals.h"
#include "analysis/set_closure.h"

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

  Search close_single_names() {
    single_.assign(n_, Members());
    Members alone(n_, 0);
    for (std::size_t x = 0; x < n_; ++x) {
      alone[x] = 1;
      const bool ok = sets_.close(alone, single_[x]);
      alone[x] = 0;
      if (!ok) return Search::spent;
    }
    return Search::found;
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
      Members z = key;
      bool changed = false;
      for (std::size_t p = 0; p < n_; ++p) {
        if (key[p] && single_[x][p] && p != x) {
          z[p] = 0;
          changed = true;
        }
      }
      if (!changed) continue;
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

  SetClosure& sets_;
  std::size_t n_;
  std::vector<Members> single_;  // per position x: cl({x}) ∩ S
  Members not_core_;             // known to be in some key's complement
};

// Whether position a is in some key: some W within S \ {a} does not reach a
// while W ∪ {a} is a superkey (then shrinking W ∪ {a} to a key keeps a). A
// branch and bound over W, which may be taken closed: names that W reaches
// change neither condition.
class PrimeSearch {
 public:
  PrimeSearch(SetClosure& sets, std::size_t a)
      : sets_(sets), n_(sets.size()), a_(a), in_(n_, 0), out_(n_, 0) {}

  Search run() {
    Members closed;
    if (!sets_.close(in_, closed)) return Search::spent;
    if (closed[a_]) return Search::none;  // a follows from nothing
    in_ = closed;
    return node();
  }

 private:
  Search node() {
    if (sets_.budget().spent()) return Search::spent;
    sets_.budget().charge(1);
    // The largest W left: all but a and the names left out.
    Members most(n_, 0);
    for (std::size_t p = 0; p < n_; ++p)
      most[p] = out_[p] ? 0 : 1;
    std::optional<bool> superkey = sets_.is_superkey(most);
    if (!superkey) return Search::spent;
    if (!*superkey) return Search::none;
    most[a_] = 0;
    std::optional<bool> reached = sets_.reaches(most, a_);
    if (!reached) return Search::spent;
    if (!*reached) return Search::found;
    std::size_t x = 0;
    while (x < n_ && (in_[x] || !most[x]))
      ++x;
    if (x == n_) return Search::none;  // W = in_ = most reaches a
    in_[x] = 1;
    Members closed;
    const bool closed_ok = sets_.close(in_, closed);
    in_[x] = 0;
    if (!closed_ok) return Search::spent;
    if (!closed[a_]) {
      Positions added;
      for (std::size_t p = 0; p < n_; ++p) {
        if (closed[p] && !in_[p] && most[p]) {
          in_[p] = 1;
          added.push_back(p);
        }
      }
      Search result = node();
      for (std::size_t p : added)
        in_[p] = 0;
      if (result != Search::none) return result;
    }
    out_[x] = 1;
    Search result = node();
    out_[x] = 0;
    return result;
  }

  SetClosure& sets_;
  std::size_t n_;
  std::size_t a_;
  Members in_;   // names W holds, closed within what is not left out
  Members out_;  // names W leaves out
};

}  // namespace

KeyList all_keys(std::span<const AttributeId> set, ClosureComputer& closure, WorkBudget& budget) {
  std::vector<AttributeId> ids(set.begin(), set.end());
  keep_distinct_sorted(ids);
  const std::size_t n = ids.size();
  SetClosure sets(ids, closure, budget);
  KeyEnumeration enumeration(sets);
  KeyList result;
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
    Search search = PrimeSearch(sets, p).run();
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
