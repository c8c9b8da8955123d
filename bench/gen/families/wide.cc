// The wide family (see families.h).

#include "gen/families/families.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "gen/attribute_sets.h"
#include "gen/closure_index.h"
#include "gen/families/attribute_draws.h"
#include "gen/preservation_check.h"

// Builds a few large overlapping sub-schemas, draws dependencies inside them, and fills the list
// with consequences of those, preferring ones that fit in no single sub-schema. All listed
// dependencies are therefore preserved, though some only through several sub-schemas.
Generated generate_wide(std::int64_t deps, int n, Rng& rng) {
  const int k = 4 + static_cast<int>(rng.below(5));
  if (n < 4 * k) throw std::invalid_argument("wide needs at least 32 attributes");
  if (deps < 1) throw std::invalid_argument("wide needs at least 1 dependency");
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  rng.shuffle(order);
  std::vector<AttrSet> schemas(k);
  // Dealing the shuffled attributes round robin gives each sub-schema at least n / k >= 4 of them
  // and leaves none out. The second home is never the first: with k = 4 and home = 3, draws 0 to 2
  // give 0, 1 and 2.
  for (int i = 0; i < n; ++i) {
    const int home = i % k;
    schemas[home].push_back(order[i]);
    if (rng.chance(1, 3)) {
      const int other = (home + 1 + static_cast<int>(rng.below(k - 1))) % k;
      schemas[other].push_back(order[i]);
    }
  }
  for (AttrSet& s : schemas)
    s = sorted(std::move(s));

  // A quarter of the list, but between 1 and n: for n = 100, deps = 40 gives 10, deps = 1000 gives
  // 100 and deps = 2 gives 1.
  const std::int64_t local_count = std::max<std::int64_t>(1, std::min<std::int64_t>(n, deps / 4));
  std::vector<Dep> local;
  while (static_cast<std::int64_t>(local.size()) < local_count) {
    const AttrSet& r = schemas[rng.below(k)];
    AttrSet lhs = pick_uniform(r, 0, rng.draw_size(kLhsPercent), {}, rng);
    AttrSet rhs = pick_uniform(r, 0, rng.draw_size(kRhsPercent), lhs, rng);
    local.push_back({std::move(lhs), std::move(rhs)});
  }
  ClosureIndex index(n, local);
  auto inside_one = [&](const AttrSet& x, const AttrSet& y) {
    const AttrSet both = sorted([&] {
      AttrSet u = x;
      u.insert(u.end(), y.begin(), y.end());
      return u;
    }());
    for (const AttrSet& s : schemas) {
      if (sorted_includes(s, both)) return true;
    }
    return false;
  };

  std::vector<Dep> listed = local;
  std::int64_t crossing = 0;
  while (static_cast<std::int64_t>(listed.size()) < deps) {
    Dep best;
    for (int tries = 0; tries < 6; ++tries) {
      // Starting from a local left side lets at least that dependency fire; the padding comes from
      // all attributes, so X can reach beyond one sub-schema.
      AttrSet x = local[rng.below(local.size())].lhs;
      const int size = std::max(static_cast<int>(x.size()), rng.draw_size(kLhsPercent));
      while (static_cast<int>(x.size()) < size) {
        const int a = static_cast<int>(rng.below(n));
        if (!has(x, a)) x.push_back(a);
      }
      const std::vector<int>& reached = index.closure_up_to(x, 4096);
      const std::size_t derived = reached.size() - x.size();
      if (derived == 0) continue;
      // Y comes from the later half of what was derived, which favours longer derivations. With 3
      // attributes in X and 11 reached, drawing starts at position 3 + 8 / 2 = 7; a single derived
      // attribute still leaves one to draw.
      AttrSet y =
          pick_uniform(reached, x.size() + derived / 2, rng.draw_size(kRhsPercent), {}, rng);
      best = {std::move(x), std::move(y)};
      if (!inside_one(best.lhs, best.rhs)) break;
    }
    // No try derived anything, so nothing is listed and the outer loop draws again.
    if (best.rhs.empty()) continue;
    if (!inside_one(best.lhs, best.rhs)) ++crossing;
    listed.push_back(std::move(best));
  }
  rng.shuffle(listed);
  rng.shuffle(schemas);

  // The index knows just the local dependencies, but the rest follow from them, so its closures
  // are those of the whole list.
  PreservationCheck test(n, schemas, &index);
  for (const Dep& d : listed)
    require(test.preserved(d.lhs, d.rhs), "listed preserved");

  std::int64_t total_size = 0;
  for (const AttrSet& s : schemas)
    total_size += static_cast<std::int64_t>(s.size());
  Generated g;
  g.instance = make_instance(n, std::move(schemas), std::move(listed));
  g.notes = "subschema_mean_size=" + std::to_string(total_size / k) +
            " local=" + std::to_string(local.size()) + " crossing=" + percent_text(crossing, deps) +
            " checked=all";
  return g;
}
