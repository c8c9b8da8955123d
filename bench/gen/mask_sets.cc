/*
 * Converts attribute sets to bit masks and back, computes closures by rescanning all dependencies
 * until none adds anything, and draws random dependencies. Attribute a is bit a, so sets from
 * `to_set` come out ascending.
 */
#include "gen/mask_sets.h"

#include <cstddef>

Mask to_mask(const AttrSet& set) {
  Mask m = 0;
  for (int a : set)
    m |= Mask{1} << a;
  return m;
}

AttrSet to_set(Mask m, int n) {
  AttrSet set;
  for (int a = 0; a < n; ++a) {
    if (m >> a & 1) set.push_back(a);
  }
  return set;
}

// Ends because x only gains bits; the default skip of -1 matches no position.
Mask slow_closure(Mask x, const std::vector<Dep>& deps, int skip) {
  for (bool grew = true; grew;) {
    grew = false;
    for (std::size_t d = 0; d < deps.size(); ++d) {
      if (static_cast<int>(d) == skip) continue;
      const Mask lhs = to_mask(deps[d].lhs), rhs = to_mask(deps[d].rhs);
      if ((x & lhs) == lhs && (x | rhs) != x) {
        x |= rhs;
        grew = true;
      }
    }
  }
  return x;
}

std::vector<Dep> random_deps(int n, int count, Rng& rng) {
  std::vector<Dep> deps;
  // ANDing two draws keeps left sides sparse, while the + 1 keeps right sides from being empty.
  // The shift needs n below 32.
  for (int i = 0; i < count; ++i) {
    // Left sides may be empty and right sides may overlap them.
    const Mask lhs =
        static_cast<Mask>(rng.below(Mask{1} << n)) & static_cast<Mask>(rng.below(Mask{1} << n));
    const Mask rhs = static_cast<Mask>(rng.below((Mask{1} << n) - 1) + 1);
    deps.push_back({to_set(lhs, n), to_set(rhs, n)});
  }
  return deps;
}
