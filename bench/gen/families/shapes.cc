// The shape families (see families.h): decompositions into many small
// sub-schemas as real designs have them, and one wide relation.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "gen/attribute_sets.h"
#include "gen/closure_index.h"
#include "gen/families/families.h"

namespace {

// One sub-schema per dependency, holding both its sides: every dependency
// holds within a sub-schema, so the decomposition preserves them.
struct Pieces {
  std::vector<AttrSet> schemas;
  std::vector<Dep> deps;

  void add(AttrSet lhs, AttrSet rhs) {
    AttrSet schema = lhs;
    schema.insert(schema.end(), rhs.begin(), rhs.end());
    schemas.push_back(std::move(schema));
    deps.push_back({std::move(lhs), std::move(rhs)});
  }
};

int count_of(std::int64_t n, const char* family) {
  if (n < 1 || n > 50'000'000) {
    throw std::invalid_argument(std::string(family) + " needs 1 to 5*10^7 sub-schemas (DEPS)");
  }
  return static_cast<int>(n);
}

// Checks that every dependency lies within the sub-schema of its position
// (or the one sub-schema) and that the closure of `start`, the names of one
// sub-schema, covers all `n` names: its row of the chase becomes whole, so
// the join is lossless.
Generated finish(int n, Pieces pieces, const AttrSet& start, const std::string& notes) {
  for (std::size_t d = 0; d < pieces.deps.size(); ++d) {
    const AttrSet& schema = sorted(pieces.schemas[pieces.schemas.size() == 1 ? 0 : d]);
    require(sorted_includes(schema, sorted(pieces.deps[d].lhs)) &&
                sorted_includes(schema, sorted(pieces.deps[d].rhs)),
            "every dependency within its sub-schema");
  }
  ClosureIndex index(n, pieces.deps);
  require(index.closure(start).size() == static_cast<std::size_t>(n),
          "one sub-schema's closure covers every name");
  Generated g;
  g.instance = make_instance(n, std::move(pieces.schemas), std::move(pieces.deps));
  g.notes = "join=lossless " + notes;
  return g;
}

}  // namespace

Generated generate_star(std::int64_t deps, Rng&) {
  const int n = count_of(deps, "star");
  Pieces pieces;
  for (int i = 1; i <= n; ++i)
    pieces.add({0}, {i});
  const AttrSet start = pieces.schemas.front();
  return finish(n + 1, std::move(pieces), start, "shape=star");
}

Generated generate_pathchain(std::int64_t deps, bool reversed, Rng&) {
  const int n = count_of(deps, reversed ? "revchain" : "pathchain");
  Pieces pieces;
  for (int i = 0; i < n; ++i) {
    if (reversed) {
      pieces.add({i + 1}, {i});
    } else {
      pieces.add({i}, {i + 1});
    }
  }
  // The end that no dependency leads to determines everything.
  const AttrSet start = reversed ? pieces.schemas.back() : pieces.schemas.front();
  return finish(n + 1, std::move(pieces), start, reversed ? "shape=revchain" : "shape=pathchain");
}

Generated generate_tree(std::int64_t deps, Rng& rng) {
  const int n = count_of(deps, "tree");
  Pieces pieces;
  int depth = 0;
  std::vector<int> depth_of(static_cast<std::size_t>(n) + 1, 0);
  for (int i = 1; i <= n; ++i) {
    const int parent = static_cast<int>(rng.below(i));
    depth_of[i] = depth_of[parent] + 1;
    depth = std::max(depth, depth_of[i]);
    pieces.add({parent}, {i});
  }
  AttrSet start;
  for (std::size_t s = 0; s < pieces.schemas.size() && start.empty(); ++s) {
    if (pieces.deps[s].lhs.front() == 0) start = pieces.schemas[s];
  }
  return finish(n + 1, std::move(pieces), start, "shape=tree depth=" + std::to_string(depth));
}

Generated generate_vpartition(std::int64_t deps, Rng&) {
  const int n = count_of(deps, "vpartition");
  const int pairs = std::max(1, n / 2);
  // Names: K1 = 0, K2 = 1, X_i = 2i, W_i = 2i + 1.
  Pieces pieces;
  for (int i = 1; i <= pairs; ++i) {
    pieces.add({0, 1}, {2 * i});
    pieces.add({2 * i}, {2 * i + 1});
  }
  const AttrSet start = pieces.schemas.front();
  return finish(2 * pairs + 2, std::move(pieces), start, "shape=vpartition");
}

Generated generate_lossychain(std::int64_t deps, Rng& rng) {
  const int n = count_of(deps, "lossychain");
  Pieces pieces;
  for (int i = 0; i < n; ++i)
    pieces.add({i}, {i + 1});
  // Names of their own, one sub-schema each, at places drawn at random; no
  // dependency names them, so no closure of another sub-schema reaches them
  // and no row of the chase becomes whole.
  const int singles = std::max(1, n / 100);
  std::vector<AttrSet> schemas = std::move(pieces.schemas);
  for (int j = 0; j < singles; ++j) {
    const auto at = static_cast<std::ptrdiff_t>(rng.below(static_cast<int>(schemas.size()) + 1));
    schemas.insert(schemas.begin() + at, AttrSet{n + 1 + j});
  }
  const std::vector<char> named = named_by(pieces.deps, n + 1 + singles);
  for (int j = 0; j < singles; ++j)
    require(!named[static_cast<std::size_t>(n + 1 + j)], "no dependency names a single name");
  ClosureIndex index(n + 1 + singles, pieces.deps);
  require(index.closure({0}).size() == static_cast<std::size_t>(n + 1),
          "the chain's closure covers the chain");
  Generated g;
  g.instance = make_instance(n + 1 + singles, std::move(schemas), std::move(pieces.deps));
  g.notes = "join=lossy shape=lossychain singles=" + std::to_string(singles);
  return g;
}

Generated generate_widerel(std::int64_t deps, Rng&) {
  const int n = count_of(deps, "widerel");
  Pieces pieces;
  AttrSet all = {0};
  for (int i = 1; i <= n; ++i) {
    all.push_back(i);
    pieces.deps.push_back({{0}, {i}});
  }
  pieces.schemas.push_back(all);
  return finish(n + 1, std::move(pieces), all, "shape=widerel");
}
