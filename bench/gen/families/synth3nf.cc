// The synth3nf family (see families.h).

#include "gen/families/synth3nf.h"

#include "gen/families/families.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gen/attribute_sets.h"
#include "gen/closure_index.h"
#include "gen/families/base_set.h"
#include "gen/families/synthesis.h"
#include "gen/preservation_check.h"
#include "gen/random_source.h"

// Adding drawn dependencies to the base set gives the listed one, and the checks then tie base,
// cover and sub-schemas together before anything is returned. A failed check stops at `require`,
// so callers such as the lossyjoin family rely on these properties without testing them again.
Synth3nfParts synth3nf_parts(std::int64_t deps, int n, Rng& rng) {
  Synthesis s = synthesize_3nf(n, deps, rng);
  ClosureIndex cover_index(n, s.cover);
  ExtraDeps extras(s.base, cover_index);

  // A copy, because the base dependencies are still needed for `base_index` and for the count in
  // the notes.
  std::vector<Dep> listed = s.base.deps;
  listed.reserve(static_cast<std::size_t>(deps));
  while (static_cast<std::int64_t>(listed.size()) < deps) {
    listed.push_back(extras.draw(rng));
  }
  rng.shuffle(listed);

  // `listed` contains the base, so the cover follows from it too; with the next loop this makes
  // the two sets equivalent.
  ClosureIndex base_index(n, s.base.deps);
  for (const Dep& d : s.cover)
    require(base_index.implies(d.lhs, d.rhs), "cover follows from base");
  for (const Dep& d : listed)
    require(cover_index.implies(d.lhs, d.rhs), "listed follows from cover");
  // Testing the cover is enough: what preserves the cover preserves every dependency that follows
  // from it.
  PreservationCheck test(n, s.schemas, &cover_index);
  for (const Dep& d : s.cover)
    require(test.preserved(d.lhs, d.rhs), "cover preserved");

  Synth3nfParts parts;
  parts.schemas = std::move(s.schemas);
  parts.listed = std::move(listed);
  parts.notes = "base=" + std::to_string(s.base.deps.size()) +
                " cover=" + std::to_string(s.cover.size()) + " key_subschema=" +
                (s.added_key.empty() ? std::string("none") : std::to_string(s.added_key.size())) +
                " checked=cover+implication";
  return parts;
}

Generated generate_synth3nf(std::int64_t deps, int n, Rng& rng) {
  Synth3nfParts parts = synth3nf_parts(deps, n, rng);
  Generated g;
  g.instance = make_instance(n, std::move(parts.schemas), std::move(parts.listed));
  g.notes = std::move(parts.notes);
  return g;
}
