#include "analysis/mvd/fourth_normal_form.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "analysis/forms/minimal_transversals.h"

namespace fdpreserve::core {

namespace {

constexpr std::uint32_t kInClosure = 0xffffffffU;

// Whether the closure run last splits S \ X: W gets the part of S \ X in
// the block of its first name.
bool splits(std::span<const AttributeId> schema, const std::vector<char>& in_x, MixedClosure& mixed,
            std::vector<AttributeId>& w) {
  ClosureComputer& closure = mixed.closure();
  const MultivaluedRules& rules = mixed.rules();
  bool first = true;
  bool superkey = true;
  bool split = false;
  std::uint32_t head_block = 0;
  w.clear();
  for (std::size_t p = 0; p < schema.size(); ++p) {
    if (in_x[p]) continue;
    const AttributeId a = schema[p];
    const bool held = closure.holds(a);
    superkey = superkey && held;
    const std::uint32_t block = held ? kInClosure : rules.block_of(a);
    if (first) {
      first = false;
      head_block = block;
      w.push_back(a);
      continue;
    }
    // A name of the closure is a block of its own.
    if (block == head_block && block != kInClosure) {
      w.push_back(a);
    } else {
      split = true;
    }
  }
  return split && !superkey;
}

bool holds_key(const std::vector<char>& in_x, std::span<const AttributeId> schema,
               const std::vector<std::vector<AttributeId>>& keys) {
  return std::any_of(keys.begin(), keys.end(), [&](const std::vector<AttributeId>& key) {
    return std::all_of(key.begin(), key.end(), [&](AttributeId a) {
      auto it = std::lower_bound(schema.begin(), schema.end(), a);
      return it != schema.end() && *it == a && in_x[static_cast<std::size_t>(it - schema.begin())];
    });
  });
}

// Closes X, the names of S flagged in `in_x`, and tells whether it splits
// S \ X (see splits), X in `x`.
bool test_set(std::span<const AttributeId> schema, const std::vector<char>& in_x,
              MixedClosure& mixed, WorkBudget& budget, std::vector<AttributeId>& x,
              std::vector<AttributeId>& w) {
  x.clear();
  for (std::size_t p = 0; p < schema.size(); ++p) {
    if (in_x[p]) x.push_back(schema[p]);
  }
  ClosureComputer& closure = mixed.closure();
  budget.charge(1);
  closure.run(
      x, [&](std::uint32_t) { budget.charge(1); }, [](AttributeId) { return true; });
  budget.charge(closure.take_rule_work());
  return splits(schema, in_x, mixed, w);
}

// The sets X by size, then by positions; those that hold a known key are
// superkeys and skipped.
Search by_size(std::span<const AttributeId> schema,
               const std::vector<std::vector<AttributeId>>& keys, MixedClosure& mixed,
               WorkBudget& budget, MultivaluedViolation& violation) {
  const std::size_t n = schema.size();
  std::vector<char> in_x(n, 0);
  std::vector<std::size_t> chosen;
  std::vector<AttributeId> x;
  std::vector<AttributeId> w;
  // X of size k in the order of their positions; S itself is a superkey.
  for (std::size_t k = 0; k + 1 < n; ++k) {
    chosen.resize(k);
    for (std::size_t i = 0; i < k; ++i)
      chosen[i] = i;
    while (true) {
      std::fill(in_x.begin(), in_x.end(), 0);
      for (std::size_t p : chosen)
        in_x[p] = 1;
      if (!holds_key(in_x, schema, keys)) {
        if (budget.spent()) return Search::spent;
        if (test_set(schema, in_x, mixed, budget, x, w)) {
          violation.lhs = x;
          violation.rhs = w;
          return Search::found;
        }
      }
      // The next k positions in order.
      std::size_t i = k;
      while (i > 0 && chosen[i - 1] == n - k + i - 1)
        --i;
      if (i == 0) break;
      ++chosen[i - 1];
      for (std::size_t j = i; j < k; ++j)
        chosen[j] = chosen[j - 1] + 1;
    }
  }
  return Search::none;
}

// With every key known: the sets M \ P of the header, M = S \ H for each
// minimal set H meeting every key, P at most two names of M.
Search through_largest(std::span<const AttributeId> schema,
                       const std::vector<std::vector<AttributeId>>& keys, bool in_bcnf,
                       MixedClosure& mixed, WorkBudget& budget, MultivaluedViolation& violation) {
  const std::size_t n = schema.size();
  std::vector<Positions> edges;
  for (const std::vector<AttributeId>& key : keys) {
    // Every set is a superkey.
    if (key.empty()) return Search::none;
    Positions& edge = edges.emplace_back();
    for (AttributeId a : key) {
      const auto at = std::lower_bound(schema.begin(), schema.end(), a);
      edge.push_back(static_cast<std::size_t>(at - schema.begin()));
    }
  }
  std::vector<char> in_x(n, 0);
  std::vector<std::size_t> m;
  std::vector<AttributeId> x;
  std::vector<AttributeId> w;
  auto test = [&]() {
    if (budget.spent()) return Search::spent;
    if (!test_set(schema, in_x, mixed, budget, x, w)) return Search::none;
    violation.lhs = x;
    violation.rhs = w;
    return Search::found;
  };
  auto visit = [&](const Members& hitting) {
    m.clear();
    for (std::size_t p = 0; p < n; ++p) {
      in_x[p] = hitting[p] ? 0 : 1;
      if (in_x[p]) m.push_back(p);
    }
    Search result = test();
    // No multivalued dependency applies to M's closure, nor to a subset's:
    // only a name of S that a subset reaches could split it, and in BCNF
    // none does.
    if (result != Search::none || (in_bcnf && !mixed.rules().partitioned())) return result;
    for (std::size_t i = 0; i < m.size() && result == Search::none; ++i) {
      in_x[m[i]] = 0;
      result = test();
      for (std::size_t j = i + 1; j < m.size() && result == Search::none; ++j) {
        in_x[m[j]] = 0;
        result = test();
        in_x[m[j]] = 1;
      }
      in_x[m[i]] = 1;
    }
    return result;
  };
  return MinimalTransversals(edges, n, budget, visit).run();
}

}  // namespace

Search fourth_form_violation(std::span<const AttributeId> schema, const KeyList& keys, bool in_bcnf,
                             MixedClosure& mixed, WorkBudget& budget,
                             MultivaluedViolation& violation) {
  if (!keys.complete || keys.keys.empty())
    return by_size(schema, keys.keys, mixed, budget, violation);
  const Search proof = through_largest(schema, keys.keys, in_bcnf, mixed, budget, violation);
  if (proof != Search::found) return proof;
  // Some X breaks 4NF: the smallest, when the budget reaches it.
  MultivaluedViolation smallest;
  if (by_size(schema, keys.keys, mixed, budget, smallest) == Search::found)
    violation = std::move(smallest);
  return Search::found;
}

}  // namespace fdpreserve::core
