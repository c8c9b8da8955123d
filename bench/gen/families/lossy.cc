// The lossy family (see families.h).

#include "gen/families/families.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "gen/attribute_sets.h"
#include "gen/closure_index.h"
#include "gen/families/base_set.h"
#include "gen/families/synthesis.h"
#include "gen/preservation_check.h"
#include "gen/random_source.h"

Generated generate_lossy(std::int64_t deps, int n, Rng& rng) {
  Synthesis s = synthesize_3nf(n, deps, rng);
  ClosureIndex cover_index(n, s.cover);
  const std::int64_t tail = std::max<std::int64_t>(1, deps / 25);

  const std::vector<std::vector<int>> containing = sets_holding(s.schemas, n);
  auto containers = [&](const Dep& d, int* only) {
    int count = 0;
    for (int r : containing[d.rhs[0]]) {
      if (sorted_includes(s.schemas[r], d.lhs)) {
        ++count;
        *only = r;
      }
    }
    return count;
  };
  // The closure index of the cover dependencies not marked lost.
  auto kept_index = [&](const std::vector<char>& lost) {
    std::vector<Dep> kept;
    for (std::size_t i = 0; i < s.cover.size(); ++i) {
      if (!lost[i]) kept.push_back(s.cover[i]);
    }
    return ClosureIndex(n, std::move(kept));
  };
  // Candidate breaks: take A out of R where X -> A lies in R only and A
  // stays in some other sub-schema. Rare attributes first: fewer listed
  // dependencies lean on them.
  struct Break {
    int schema;
    int attr;
  };
  std::vector<Break> candidates;
  for (const Dep& d : s.cover) {
    int only = -1;
    const int a = d.rhs[0];
    if (containers(d, &only) == 1 && containing[a].size() > 1 && s.schemas[only].size() > 2) {
      candidates.push_back({only, a});
    }
  }
  rng.shuffle(candidates);
  std::stable_sort(candidates.begin(), candidates.end(), [&](const Break& x, const Break& y) {
    return s.base.weight[x.attr] < s.base.weight[y.attr];
  });

  std::vector<AttrSet> broken;
  std::vector<char> lost_cover;
  std::int64_t best_failing = std::numeric_limits<std::int64_t>::max();
  Break chosen{-1, -1};
  for (std::size_t c = 0; c < candidates.size() && c < 64; ++c) {
    const Break& br = candidates[c];
    std::vector<AttrSet> trial = s.schemas;
    AttrSet& r = trial[br.schema];
    r.erase(std::find(r.begin(), r.end(), br.attr));
    // Only cover dependencies that lay in the broken sub-schema alone and
    // used the attribute can be lost; every other one still lies inside a
    // sub-schema.
    PreservationCheck test(n, trial, &cover_index);
    std::vector<char> lost(s.cover.size(), 0);
    bool any = false;
    for (std::size_t i = 0; i < s.cover.size(); ++i) {
      const Dep& d = s.cover[i];
      int only = -1;
      if (d.rhs[0] != br.attr && !has(d.lhs, br.attr)) continue;
      if (containers(d, &only) != 1 || only != br.schema) continue;
      if (!test.preserved(d.lhs, d.rhs)) {
        lost[i] = 1;
        any = true;
      }
    }
    if (!any) continue;
    ClosureIndex kept = kept_index(lost);
    std::int64_t failing = 0;
    for (const Dep& d : s.base.deps)
      failing += kept.implies(d.lhs, d.rhs) ? 0 : 1;
    if (failing < best_failing) {
      best_failing = failing;
      chosen = br;
      broken = std::move(trial);
      lost_cover = std::move(lost);
    }
    if (2 * failing <= tail) break;
  }
  if (chosen.schema < 0) throw std::runtime_error("lossy: no sub-schema could be broken");
  if (best_failing > tail) throw std::runtime_error("lossy: too many dependencies would be lost");

  ClosureIndex kept = kept_index(lost_cover);
  std::vector<Dep> head;
  std::vector<Dep> late;
  for (const Dep& d : s.base.deps)
    (kept.implies(d.lhs, d.rhs) ? head : late).push_back(d);
  // Extras that might be lost may fill up to half the tail room left.
  const std::int64_t late_room =
      static_cast<std::int64_t>(late.size()) + (tail - static_cast<std::int64_t>(late.size())) / 2;
  ExtraDeps extras(s.base, cover_index);
  std::int64_t redrawn = 0;
  while (static_cast<std::int64_t>(head.size() + late.size()) < deps) {
    Dep d = extras.draw(rng);
    if (kept.implies(d.lhs, d.rhs)) {
      head.push_back(std::move(d));
    } else if (static_cast<std::int64_t>(late.size()) < late_room) {
      late.push_back(std::move(d));
    } else {
      ++redrawn;
    }
  }
  const std::size_t doubtful = late.size();
  rng.shuffle(head);
  // The tail: the doubtful ones mixed with sure ones from the end of head.
  const std::int64_t fill = std::min<std::int64_t>(tail - static_cast<std::int64_t>(late.size()),
                                                   static_cast<std::int64_t>(head.size()));
  for (std::int64_t i = 0; i < fill; ++i) {
    late.push_back(std::move(head.back()));
    head.pop_back();
  }
  rng.shuffle(late);
  const std::int64_t late_start = static_cast<std::int64_t>(head.size());
  std::vector<Dep> listed = std::move(head);
  for (Dep& d : late)
    listed.push_back(std::move(d));

  // Everything before late_start follows from dependencies the broken
  // decomposition preserves; the full test finds the first lost one after.
  PreservationCheck test(n, broken, &cover_index);
  std::int64_t first_lost = 0;
  for (std::int64_t i = late_start; i < static_cast<std::int64_t>(listed.size()) && first_lost == 0;
       ++i) {
    if (!test.preserved(listed[i].lhs, listed[i].rhs)) first_lost = i + 1;
  }
  require(first_lost > 0, "a lost dependency exists");

  Generated g;
  g.instance = make_instance(n, std::move(broken), std::move(listed));
  g.preserving = false;
  g.first_lost = first_lost;
  g.notes =
      "base=" + std::to_string(s.base.deps.size()) + " cover=" + std::to_string(s.cover.size()) +
      " broken=" + g.instance.names[chosen.attr] + " tail_from=" + std::to_string(late_start + 1) +
      " doubtful=" + std::to_string(doubtful) + " redrawn=" + std::to_string(redrawn);
  return g;
}
