// The lossyjoin family (see families.h).

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "gen/attribute_sets.h"
#include "gen/families/families.h"
#include "gen/families/synth3nf.h"
#include "gen/random_source.h"

namespace {

// Which half a set lies in: 0 below `split`, 1 from it on, -1 if it names
// both (or nothing).
int half_of(const AttrSet& set, int split) {
  if (set.empty()) return -1;
  int lower = 0;
  for (int a : set)
    lower += a < split ? 1 : 0;
  if (lower == static_cast<int>(set.size())) return 0;
  return lower == 0 ? 1 : -1;
}

void shift(AttrSet& set, int by) {
  for (int& a : set)
    a += by;
}

}  // namespace

Generated generate_lossyjoin(std::int64_t deps, int n, Rng& rng) {
  if (n < 4) throw std::invalid_argument("lossyjoin needs at least 4 attributes");
  if (deps < 4) throw std::invalid_argument("lossyjoin needs at least 4 dependencies");
  const int split = n / 2;
  const std::int64_t first_deps = deps / 2;
  Synth3nfParts first = synth3nf_parts(first_deps, split, rng);
  Synth3nfParts second = synth3nf_parts(deps - first_deps, n - split, rng);
  const std::size_t first_schemas = first.schemas.size();
  const std::size_t second_schemas = second.schemas.size();

  std::vector<AttrSet> schemas = std::move(first.schemas);
  for (AttrSet& s : second.schemas) {
    shift(s, split);
    schemas.push_back(std::move(s));
  }
  std::vector<Dep> listed = std::move(first.listed);
  listed.reserve(static_cast<std::size_t>(deps));
  for (Dep& d : second.listed) {
    shift(d.lhs, split);
    shift(d.rhs, split);
    listed.push_back(std::move(d));
  }
  rng.shuffle(schemas);
  rng.shuffle(listed);

  // With no dependency across the halves and none with an empty left side,
  // a chase row of one half never gains a distinguished value on the other:
  // the join is lossy. Each half is preserving on its own, so the whole is.
  std::size_t seen[2] = {0, 0};
  for (const AttrSet& s : schemas) {
    const int h = half_of(s, split);
    require(h >= 0, "sub-schema within one half");
    ++seen[h];
  }
  require(seen[0] == first_schemas && seen[1] == second_schemas, "sub-schemas of both halves");
  for (const Dep& d : listed) {
    require(!d.lhs.empty(), "no empty left side");
    const int h = half_of(d.lhs, split);
    require(h >= 0 && half_of(d.rhs, split) == h, "dependency within one half");
  }

  Generated g;
  g.instance = make_instance(n, std::move(schemas), std::move(listed));
  g.notes = "halves=a1..a" + std::to_string(split) + "|a" + std::to_string(split + 1) + "..a" +
            std::to_string(n) + " subschemas_per_half=" + std::to_string(first_schemas) + "+" +
            std::to_string(second_schemas) + " join=lossy checked=halves+cover+implication";
  return g;
}
