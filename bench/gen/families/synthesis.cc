#include "gen/families/synthesis.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "gen/closure_index.h"
#include "gen/minimal_cover.h"

namespace {

// Sub-schemas contained in another one (or repeated) go.
std::vector<AttrSet> drop_contained(std::vector<AttrSet> schemas, int n) {
  const std::vector<std::vector<int>> containing = sets_holding(schemas, n);
  std::vector<char> gone(schemas.size(), 0);
  for (std::size_t r = 0; r < schemas.size(); ++r) {
    const AttrSet& s = schemas[r];
    int rarest = s.front();
    for (int a : s) {
      if (containing[a].size() < containing[rarest].size()) rarest = a;
    }
    for (int other : containing[rarest]) {
      if (static_cast<std::size_t>(other) == r || gone[other]) continue;
      const AttrSet& t = schemas[other];
      if (t.size() < s.size() || (t.size() == s.size() && static_cast<std::size_t>(other) > r))
        continue;
      if (sorted_includes(t, s)) {
        gone[r] = 1;
        break;
      }
    }
  }
  std::vector<AttrSet> kept;
  for (std::size_t r = 0; r < schemas.size(); ++r) {
    if (!gone[r]) kept.push_back(std::move(schemas[r]));
  }
  return kept;
}

// A candidate key of `universe` under the index (which names nothing else):
// the attributes on no right side (`underived`) are in every key; others join
// while the closure falls short, and then leave again if they turn out
// unneeded.
AttrSet find_key(const AttrSet& universe, const AttrSet& underived, ClosureIndex& index) {
  AttrSet key = underived;
  index.start(key);
  index.run();
  const std::size_t core = key.size();
  for (int a : universe) {
    if (index.contains(a)) continue;
    key.push_back(a);
    index.add(a);
    index.run();
  }
  for (std::size_t i = key.size(); i-- > core;) {
    AttrSet rest = key;
    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
    if (index.closure(rest).size() == universe.size()) key = std::move(rest);
  }
  return sorted(key);
}

// 3NF synthesis from a minimal cover (sorted by left side, as minimal_cover
// returns it): one sub-schema per left side holding it and all its right
// sides, a key sub-schema if no sub-schema holds a key, contained ones
// dropped.
std::vector<AttrSet> synthesize(const std::vector<Dep>& cover, const AttrSet& universe,
                                ClosureIndex& index, int n, AttrSet* added_key) {
  std::vector<AttrSet> schemas;
  for (std::size_t i = 0; i < cover.size();) {
    AttrSet s = cover[i].lhs;
    std::size_t j = i;
    for (; j < cover.size() && cover[j].lhs == cover[i].lhs; ++j)
      s.push_back(cover[j].rhs[0]);
    schemas.push_back(sorted(std::move(s)));
    i = j;
  }
  // A sub-schema holds a key iff its closure is the universe; it must then
  // hold every attribute that no dependency derives.
  std::vector<char> derivable(n, 0);
  for (const Dep& d : cover)
    derivable[d.rhs[0]] = 1;
  AttrSet underived;
  for (int a : universe) {
    if (!derivable[a]) underived.push_back(a);
  }
  bool has_key = false;
  for (const AttrSet& s : schemas) {
    if (!sorted_includes(s, underived)) continue;
    if (index.closure(s).size() == universe.size()) {
      has_key = true;
      break;
    }
  }
  // A key sub-schema is never contained in another one: that one would
  // hold a key too.
  added_key->clear();
  if (!has_key) {
    *added_key = find_key(universe, underived, index);
    schemas.push_back(*added_key);
  }
  return drop_contained(std::move(schemas), n);
}

}  // namespace

Synthesis synthesize_3nf(int n, std::int64_t deps, Rng& rng) {
  if (n < 2) throw std::invalid_argument("synth3nf and lossy need at least 2 attributes");
  if (deps < 2) throw std::invalid_argument("synth3nf and lossy need at least 2 dependencies");
  Synthesis s;
  const std::int64_t cap = std::max<std::int64_t>(1, deps / 2);
  s.base = make_base(n, std::min<std::int64_t>(std::int64_t{3} * n / 2, cap), cap, rng);
  s.cover = minimal_cover(n, s.base.deps);
  ClosureIndex index(n, s.cover);
  s.schemas = synthesize(s.cover, s.base.universe, index, n, &s.added_key);
  rng.shuffle(s.schemas);
  return s;
}
