#include "analysis/forms/normal_forms.h"

#include <algorithm>
#include <cstddef>

#include "analysis/closure/set_closure.h"
#include "analysis/forms/avoiding_search.h"
#include "analysis/forms/bcnf_from_within.h"
#include "analysis/forms/minimal_transversals.h"

namespace fdpreserve::core {

namespace {

enum Primality : char { unknown, prime, not_prime };

// Whether some X within R \ {a, b} reaches a but not b; on Search::found,
// `lhs` is one.
Search pair_search(SetClosure& sets, std::size_t a, std::size_t b, Members& lhs) {
  Members allowed(sets.size(), 1);
  allowed[a] = allowed[b] = 0;
  auto goal = [&](const Members& x) { return sets.reaches(x, a); };
  return AvoidingSearch(sets, std::move(allowed), b, goal).run(lhs);
}

// Per name A of R: whether some X that is no superkey reaches A.
struct Reach {
  Search state = Search::spent;  // Search::spent: not known yet
  Members lhs;                   // such an X, when found
  Positions open;                // B with R \ {A, B} reaching both A and B
};

void note_found(Reach& reach, const Members& lhs) {
  if (reach.state == Search::found && count(reach.lhs) <= count(lhs)) return;
  reach.state = Search::found;
  reach.lhs = lhs;
}

// Drops names from `lhs` while it still reaches `target`; stops when the
// budget is spent, keeping what it has.
void shrink(Members& lhs, std::size_t target, SetClosure& sets) {
  for (std::size_t p = 0; p < lhs.size(); ++p) {
    if (!lhs[p]) continue;
    lhs[p] = 0;
    std::optional<bool> reached = sets.reaches(lhs, target);
    if (!reached) {
      lhs[p] = 1;
      return;
    }
    if (!*reached) lhs[p] = 1;
  }
}

// The found violation with the fewest names on the left, among names that
// `eligible` accepts, shrunk; nothing if there is none.
template <class Eligible>
std::optional<FormViolation> witness(const std::vector<Reach>& reach, Eligible eligible,
                                     SetClosure& sets) {
  std::optional<std::size_t> best;
  for (std::size_t a = 0; a < reach.size(); ++a) {
    if (reach[a].state != Search::found || !eligible(a)) continue;
    if (!best || count(reach[a].lhs) < count(reach[*best].lhs)) best = a;
  }
  if (!best) return std::nullopt;
  Members lhs = reach[*best].lhs;
  shrink(lhs, *best, sets);
  return FormViolation{ids_of(lhs, sets.ids()), sets.ids()[*best], {}};
}

// A name that is no superkey and reaches another: see the header. False
// when the budget ran out.
bool single_names(SetClosure& sets, std::vector<Reach>& reach) {
  const std::size_t n = sets.size();
  Members in(n, 0);
  Members closed;
  for (std::size_t p = 0; p < n; ++p) {
    in[p] = 1;
    const bool ok = sets.close(in, closed);
    in[p] = 0;
    if (!ok) return false;
    if (count(closed) == n) continue;
    Members alone(n, 0);
    alone[p] = 1;
    for (std::size_t q = 0; q < n; ++q) {
      if (q != p && closed[q]) note_found(reach[q], alone);
    }
  }
  return true;
}

// R \ {A, B} for each pair: see the header. False when the budget ran out.
bool pairs(SetClosure& sets, std::vector<Reach>& reach) {
  const std::size_t n = sets.size();
  Members rest(n, 1);
  Members closed;
  auto settle = [&](std::size_t a, std::size_t b) {
    if (reach[a].state == Search::found || !closed[a]) return;
    if (closed[b]) {
      reach[a].open.push_back(b);
    } else {
      note_found(reach[a], rest);
    }
  };
  for (std::size_t p = 0; p < n; ++p) {
    for (std::size_t q = p + 1; q < n; ++q) {
      if (reach[p].state == Search::found && reach[q].state == Search::found) continue;
      rest[p] = rest[q] = 0;
      const bool ok = sets.close(rest, closed);
      if (ok) {
        settle(p, q);
        settle(q, p);
      }
      rest[p] = rest[q] = 1;
      if (!ok) return false;
    }
  }
  for (Reach& r : reach) {
    if (r.state != Search::found && r.open.empty()) r.state = Search::none;
  }
  return true;
}

// With every key known, the sets that are no superkey are the subsets of the
// largest ones, R \ H for H a minimal set meeting every key; such a set is
// closed, so A has a violation if and only if some R \ H \ {A} reaches A.
// Usually far fewer closures than the pairs.
void through_transversals(SetClosure& sets, const std::vector<Members>& keys,
                          std::vector<Reach>& reach, const std::vector<char>& status) {
  const std::size_t n = sets.size();
  std::vector<Positions> edges;
  for (const Members& key : keys) {
    Positions& edge = edges.emplace_back();
    for (std::size_t p = 0; p < n; ++p) {
      if (key[p]) edge.push_back(p);
    }
    if (edge.empty()) {
      // Everything is a superkey.
      for (Reach& r : reach)
        r.state = Search::none;
      return;
    }
  }
  bool bcnf_broken = std::any_of(reach.begin(), reach.end(),
                                 [](const Reach& r) { return r.state == Search::found; });
  Members most;
  auto visit = [&](const Members& hitting) {
    most.assign(n, 1);
    for (std::size_t p = 0; p < n; ++p) {
      if (hitting[p]) most[p] = 0;
    }
    for (std::size_t a = 0; a < n; ++a) {
      if (!most[a] || reach[a].state == Search::found) continue;
      if (bcnf_broken && status[a] == prime) continue;
      most[a] = 0;
      std::optional<bool> reached = sets.reaches(most, a);
      if (reached && *reached) note_found(reach[a], most);
      most[a] = 1;
      if (!reached) return Search::spent;
      bcnf_broken = bcnf_broken || *reached;
    }
    return Search::none;
  };
  if (MinimalTransversals(edges, n, sets.budget(), visit).run() == Search::spent) return;
  for (std::size_t a = 0; a < n; ++a) {
    if (reach[a].state == Search::found) continue;
    if (status[a] != prime || !bcnf_broken) reach[a].state = Search::none;
  }
}

// Runs the pair searches that the cheap tests left open: for names not known
// prime first, since those decide 3NF, then for prime ones while no
// violation of BCNF is known.
void search_pairs(SetClosure& sets, std::vector<Reach>& reach, const std::vector<char>& status) {
  const std::size_t n = sets.size();
  bool bcnf_broken = std::any_of(reach.begin(), reach.end(),
                                 [](const Reach& r) { return r.state == Search::found; });
  for (bool primes : {false, true}) {
    for (std::size_t a = 0; a < n; ++a) {
      if ((status[a] == prime) != primes || reach[a].state != Search::spent) continue;
      if (primes && bcnf_broken) return;
      Search result = Search::none;
      for (std::size_t b : reach[a].open) {
        Members lhs;
        result = pair_search(sets, a, b, lhs);
        if (result == Search::found) note_found(reach[a], lhs);
        if (result != Search::none) break;
      }
      if (result == Search::spent) return;
      reach[a].state = result;
      bcnf_broken = bcnf_broken || result == Search::found;
    }
  }
}

struct SecondForm {
  Search broken = Search::spent;  // found: broken; none: holds; spent: open
  std::optional<FormViolation> violation;
};

// For each key K and name b of K, what K \ {b} reaches must be prime.
SecondForm second_form(SetClosure& sets, const std::vector<Members>& keys, bool keys_complete,
                       const std::vector<char>& status) {
  const std::size_t n = sets.size();
  bool open = !keys_complete;
  Members closed;
  for (const Members& key : keys) {
    for (std::size_t b = 0; b < n; ++b) {
      if (!key[b]) continue;
      Members part = key;
      part[b] = 0;
      if (!sets.close(part, closed)) return {};
      for (std::size_t a = 0; a < n; ++a) {
        if (!closed[a] || key[a]) continue;
        if (status[a] == unknown) open = true;
        if (status[a] != not_prime) continue;
        shrink(part, a, sets);
        return {Search::found,
                FormViolation{ids_of(part, sets.ids()), sets.ids()[a], ids_of(key, sets.ids())}};
      }
    }
  }
  return {open ? Search::spent : Search::none, std::nullopt};
}

}  // namespace

namespace {

// Above this many names, a set is first tested as a whole: a set of names
// that are all needed, such as a key that 3NF synthesis makes a sub-schema
// of, would otherwise cost a closure per pair of names.
constexpr std::size_t kManyNames = 16;

// Whether no name of `ids` lies in the closure of the others: n closures.
// False also when the budget runs out first.
bool no_name_follows_from_the_others(const std::vector<AttributeId>& ids, ClosureComputer& closure,
                                     WorkBudget& budget, ClosureShortcuts* shortcuts) {
  BudgetShare share(budget, budget.left() / 4);
  SetClosure sets(ids, closure, budget, shortcuts);
  Members others(ids.size(), 1);
  for (std::size_t p = 0; p < ids.size(); ++p) {
    others[p] = 0;
    std::optional<bool> reached = sets.reaches(others, p);
    others[p] = 1;
    if (reached != false) return false;
  }
  return true;
}

}  // namespace

FormVerdict normal_form(std::span<const AttributeId> schema, ClosureComputer& closure,
                        WorkBudget& budget, ClosureShortcuts* shortcuts) {
  std::vector<AttributeId> ids(schema.begin(), schema.end());
  keep_distinct_sorted(ids);
  const std::size_t n = ids.size();
  FormVerdict verdict;
  if (n > kManyNames) {
    if (std::optional<KeyList> keys = bcnf_from_within(ids, closure, budget, shortcuts)) {
      verdict.form = NormalForm::boyce_codd;
      verdict.decided = true;
      verdict.keys = std::move(*keys);
      return verdict;
    }
  }
  if (n > kManyNames && no_name_follows_from_the_others(ids, closure, budget, shortcuts)) {
    // Then no X -> A with A outside X holds within the set: it is in BCNF,
    // and the whole set is its only key.
    verdict.form = NormalForm::boyce_codd;
    verdict.decided = true;
    verdict.keys.keys.push_back(ids);
    verdict.keys.complete = true;
    verdict.keys.prime = ids;
    return verdict;
  }
  {
    BudgetShare half(budget, budget.left() / 2);
    verdict.keys = all_keys(ids, closure, budget, shortcuts);
  }
  if (n <= 1) {
    verdict.form = NormalForm::boyce_codd;
    verdict.decided = true;
    return verdict;
  }
  SetClosure sets(ids, closure, budget, shortcuts);
  std::vector<char> status(n, not_prime);
  for (std::size_t p = 0; p < n; ++p) {
    if (std::binary_search(verdict.keys.prime.begin(), verdict.keys.prime.end(), ids[p])) {
      status[p] = prime;
    } else if (std::binary_search(verdict.keys.prime_undecided.begin(),
                                  verdict.keys.prime_undecided.end(), ids[p])) {
      status[p] = unknown;
    }
  }
  std::vector<Members> keys;
  for (const std::vector<AttributeId>& key : verdict.keys.keys) {
    Members& members = keys.emplace_back(n, 0);
    for (AttributeId id : key) {
      members[static_cast<std::size_t>(std::lower_bound(ids.begin(), ids.end(), id) -
                                       ids.begin())] = 1;
    }
  }
  std::vector<Reach> reach(n);
  if (verdict.keys.complete) {
    through_transversals(sets, keys, reach, status);
  } else if (single_names(sets, reach) && pairs(sets, reach)) {
    search_pairs(sets, reach, status);
  }

  auto all = [&](auto test) {
    for (std::size_t a = 0; a < n; ++a) {
      if (!test(a)) return false;
    }
    return true;
  };
  auto found = [&](std::size_t a) { return reach[a].state == Search::found; };
  auto none = [&](std::size_t a) { return reach[a].state == Search::none; };
  if (all(none)) {
    verdict.form = NormalForm::boyce_codd;
    verdict.decided = true;
    return verdict;
  }
  if (all([&](std::size_t a) { return none(a) || status[a] == prime; })) {
    verdict.form = NormalForm::third;
    verdict.violation = witness(reach, found, sets);
    verdict.decided = verdict.violation.has_value();
    return verdict;
  }
  std::optional<FormViolation> third_violation = witness(
      reach, [&](std::size_t a) { return status[a] == not_prime; }, sets);
  SecondForm second = second_form(sets, keys, verdict.keys.complete, status);
  if (second.broken == Search::none) {
    verdict.form = NormalForm::second;
    verdict.decided = third_violation.has_value();
    verdict.violation = third_violation;
    return verdict;
  }
  verdict.form = NormalForm::first;
  verdict.decided = second.broken == Search::found;
  verdict.violation = second.violation;
  return verdict;
}

}  // namespace fdpreserve::core
