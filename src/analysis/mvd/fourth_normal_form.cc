#include "analysis/mvd/fourth_normal_form.h"

#include <algorithm>
#include <cstddef>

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

}  // namespace

Search fourth_form_violation(std::span<const AttributeId> schema,
                             const std::vector<std::vector<AttributeId>>& keys, MixedClosure& mixed,
                             WorkBudget& budget, MultivaluedViolation& violation) {
  const std::size_t n = schema.size();
  ClosureComputer& closure = mixed.closure();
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
      x.clear();
      for (std::size_t p : chosen) {
        in_x[p] = 1;
        x.push_back(schema[p]);
      }
      if (!holds_key(in_x, schema, keys)) {
        if (budget.spent()) return Search::spent;
        budget.charge(1);
        closure.run(
            x, [&](std::uint32_t) { budget.charge(1); }, [](AttributeId) { return true; });
        budget.charge(closure.take_rule_work());
        if (splits(schema, in_x, mixed, w)) {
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

}  // namespace fdpreserve::core
