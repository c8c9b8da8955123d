// libFuzzer target: large decompositions of the shapes that real ones have,
// built from a few bytes, so that every bound of the analysis is crossed
// under the sanitizers: the closures kept for reuse (the quick tests', the
// chase's and the normal forms' shortcuts'), the work budgets (the
// searches' and the implied dependencies' checks'), and the cells up to
// which the chase gives its tableau.
//
// The bytes choose up to four pieces (stars, chains, reversed chains, trees,
// vertical partitions, lossy chains, wide relations and rows that grow
// through many closures, each up to thousands of sub-schemas), whether each
// has names of its own or shares them with the others, random dependencies
// and sub-schemas spread in, and the limits: budgets, cells, kept ids.
//
// Checks: a piece alone is decided as it was built; every decision under
// any limits is the one under the defaults; a whole row's closure covers R
// and the tableau has its shape; keys reach what they key; and for small
// inputs, the verdict is the literal chase's.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/lossless/chase.h"
#include "analysis/lossless/quick_join.h"
#include "analysis/preservation/cover.h"
#include "analysis/reference/brute_force.h"
#include "analysis/reference/shapes.h"

using namespace fdpreserve::core;

namespace {

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "shapes_fuzzer: %s\n", what);
  std::abort();
}

void check(bool ok, const char* what) {
  if (!ok) fail(what);
}

// Sub-schemas over all pieces; the row chain's work grows with the square
// of its length, so it is drawn shorter.
constexpr int kMostSubSchemas = 8000;
constexpr int kMostRowChain = 1200;
// The most work for the keys and form of one sub-schema. A search that uses
// the programs' default of 20 million units takes seconds, and many times
// that under the sanitizers; this much still decides the small sub-schemas
// and runs out on the large ones.
constexpr std::uint64_t kMostFormsBudget = 50'000;
// The most tableau cells asked for. A chase that gives its tableau runs over
// all of it, about 5 s in a release build for 11 million cells, and many
// times that under the sanitizers; the programs give at most a million.
constexpr std::size_t kMostCells = 500'000;
// The sub-schemas whose keys are checked, about.
constexpr std::size_t kCheckedSchemas = 256;
// Inputs up to this many rows and cells are also chased literally.
constexpr std::size_t kLiteralRows = 10;
constexpr std::size_t kLiteralCells = 120;

struct Drawn {
  Decomposition decomposition;
  DependencySet dependencies;
  int pieces = 0;
  bool extras = false;
  bool lossless = false;  // of the last piece, as built
};

AttributeList renamed(const AttributeList& names, const std::string& prefix) {
  AttributeList out;
  out.reserve(names.size());
  for (const Attribute& a : names)
    out.push_back(prefix + a);
  return out;
}

Drawn draw(FuzzedDataProvider& data) {
  Drawn drawn;
  std::mt19937 random(data.ConsumeIntegral<std::uint32_t>());
  const int pieces = data.ConsumeIntegralInRange(1, 4);
  int left = kMostSubSchemas;
  for (int p = 0; p < pieces && left > 0; ++p) {
    const auto kind = data.ConsumeIntegralInRange<std::size_t>(0, std::size(kShapes));
    // Mostly small, now and then up to the most left.
    const int scale = data.ConsumeIntegralInRange(0, 3);
    const int most = std::min(left, scale == 0 ? 12 : scale == 1 ? 300 : left);
    const int n = data.ConsumeIntegralInRange(1, std::max(1, most));
    const ShapeInput shape = kind < std::size(kShapes)
                                 ? shape_input(kShapes[kind], n, random)
                                 : row_chain_input(std::min(n, kMostRowChain));
    // Names of its own, or the names the shapes share ("H", "X1", ...).
    const std::string prefix = data.ConsumeBool() ? "p" + std::to_string(p) + "." : "";
    for (const AttributeList& schema : shape.decomposition)
      drawn.decomposition.push_back(renamed(schema, prefix));
    for (const FunctionalDependency& d : shape.dependencies)
      drawn.dependencies.push_back({renamed(d.lhs, prefix), renamed(d.rhs, prefix), 0});
    left -= static_cast<int>(shape.decomposition.size());
    drawn.lossless = shape.lossless;
    ++drawn.pieces;
  }
  // Dependencies and sub-schemas spread in, over the names so far and a few
  // names of no sub-schema.
  AttributeList names;
  for (const AttributeList& schema : drawn.decomposition)
    names.insert(names.end(), schema.begin(), schema.end());
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  for (int i = 0; i < 4; ++i)
    names.push_back("outside" + std::to_string(i));
  auto pick = [&](int most) {
    AttributeList list(data.ConsumeIntegralInRange(0, most));
    for (Attribute& a : list)
      a = names[random() % names.size()];
    return list;
  };
  const int dependencies = data.ConsumeIntegralInRange(0, 300);
  for (int i = 0; i < dependencies; ++i) {
    const auto at = static_cast<std::ptrdiff_t>(random() % (drawn.dependencies.size() + 1));
    drawn.dependencies.insert(drawn.dependencies.begin() + at,
                              FunctionalDependency{pick(3), pick(2), 0});
  }
  const int schemas = data.ConsumeIntegralInRange(0, 30);
  for (int i = 0; i < schemas; ++i) {
    const auto at = static_cast<std::ptrdiff_t>(random() % (drawn.decomposition.size() + 1));
    drawn.decomposition.insert(drawn.decomposition.begin() + at, pick(5));
  }
  drawn.extras = dependencies + schemas > 0;
  return drawn;
}

std::vector<AttributeId> sorted_ids(std::span<const AttributeId> ids) {
  std::vector<AttributeId> out(ids.begin(), ids.end());
  keep_distinct_sorted(out);
  return out;
}

// Whether the closure of `start` holds every id of `target` (sorted, each
// once). The closure stops once it does: run to its end, the closures of
// the sub-schemas' keys along a long chain would sum to its square.
bool reaches_all(ClosureComputer& closure, std::span<const AttributeId> start,
                 std::span<const AttributeId> target) {
  closure.start();
  for (AttributeId a : start)
    closure.add(a);
  auto missing = static_cast<std::size_t>(std::count_if(
      target.begin(), target.end(), [&](AttributeId a) { return !closure.holds(a); }));
  if (missing > 0) {
    closure.drain([](std::uint32_t) {},
                  [&](AttributeId a) {
                    if (std::binary_search(target.begin(), target.end(), a)) --missing;
                    return missing > 0;
                  });
  }
  return std::all_of(target.begin(), target.end(), [&](AttributeId a) { return closure.holds(a); });
}

// The join under `limits`: its tableau's shape, a whole row's closure, and
// agreement with `full`, the join under the default limits, when both
// decided.
void check_chase(const InternedInput& input, const DependencyIndex& index, const ChaseResult& full,
                 const ChaseLimits& limits, ClosureComputer& closure) {
  const ChaseResult c = chase(input.schemas, index, input.attribute_count(), limits);
  if (input.schemas.size() == 0) {
    check(!c.lossless, "a join without sub-schemas was tested");
    return;
  }
  if (!c.decided) {
    check(!c.lossless && c.steps.empty() && c.tableau.empty(), "an open join has a verdict");
    return;
  }
  check(c.lossless.has_value(), "a decided join without a verdict");
  check(!full.decided || full.lossless == c.lossless, "the limits change the lossless verdict");
  check(c.whole_row.has_value() == *c.lossless, "a whole row without a lossless join");
  check(c.steps.size() <= limits.max_steps, "more steps than asked for");
  if (c.whole_row) {
    check(*c.whole_row < input.schemas.size(), "the whole row is no row");
    check(reaches_all(closure, sorted_ids(input.schemas[*c.whole_row]), c.attributes),
          "the whole row's closure misses part of R");
  }
  if (c.tableau.empty()) return;
  const std::size_t rows = input.schemas.size();
  const std::size_t width = c.attributes.size();
  check(rows * width <= limits.max_cells, "a tableau beyond the cells asked for");
  check(c.tableau.size() == rows * width, "the tableau has the wrong size");
  for (std::size_t r = 0; r < rows; ++r) {
    const std::vector<AttributeId> own = sorted_ids(input.schemas[r]);
    bool whole = true;
    for (std::size_t col = 0; col < width; ++col) {
      const std::uint32_t value = c.tableau[r * width + col];
      check(value <= r + 1, "a value is not named by its first row");
      check(value == 0 || !std::binary_search(own.begin(), own.end(), c.attributes[col]),
            "a row lacks the distinguished value on its sub-schema");
      whole = whole && value == 0;
    }
    check(!whole || *c.lossless, "a lossy tableau has a whole row");
    check(c.whole_row != r || whole, "the whole row is not whole");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  const Drawn drawn = draw(data);
  const InternedInput input = intern(drawn.decomposition, drawn.dependencies);

  // The limits: budgets from one unit up, cells about the tableau's own, and
  // bounds on the kept closures from none up.
  ChaseLimits limits;
  const std::uint64_t budgets[] = {1, 50, 5000, 500000, kDefaultWorkBudget};
  limits.work = budgets[data.ConsumeIntegralInRange<std::size_t>(0, std::size(budgets) - 1)];
  limits.max_steps = data.ConsumeIntegralInRange<std::size_t>(0, 2000);
  const std::size_t cells = input.schemas.size() * (input.attribute_count() + 1);
  const std::size_t cells_choice[] = {0, cells / 2, cells, cells + 1, ChaseLimits{}.max_cells};
  limits.max_cells = std::min(
      cells_choice[data.ConsumeIntegralInRange<std::size_t>(0, std::size(cells_choice) - 1)],
      kMostCells);
  limits.kept_closure_ids =
      data.ConsumeBool() ? data.ConsumeIntegralInRange<std::size_t>(0, 5000) : kKeptClosureIds;
  const std::uint64_t forms_budget =
      std::min(data.ConsumeBool() ? limits.work : kDefaultWorkBudget, kMostFormsBudget);
  // The work of the checks that leave implied dependencies out of the index
  // every closure runs under: the default, or so little that they stop
  // early or never start.
  const std::uint64_t per_id[] = {kImplyingWorkPerId, 0, 1};
  const DependencyIndex index = implying_subset(
      input, nullptr, per_id[data.ConsumeIntegralInRange<std::size_t>(0, std::size(per_id) - 1)]);
  ClosureComputer closure(index, input.attribute_count());

  // The whole analysis, as the programs run it, under the default limits
  // for the join and the drawn budget for the keys and forms.
  const Analysis analysis =
      analyse_decomposition(input, DerivedSteps::none, forms_budget, DependencyIndex(index));
  const ChaseResult& full = analysis.lossless.chase;
  if (drawn.pieces == 1 && !drawn.extras && full.decided) {
    check(full.lossless == drawn.lossless, "a shape's join is not as it was built");
  }
  const std::vector<AttributeId> relation = sorted_ids(input.schemas.ids);
  if (input.schemas.size() > 0) {
    check(reaches_all(closure, analysis.lossless.key, relation), "the key does not reach R");
  }
  for (const std::vector<AttributeId>& key : analysis.forms.keys_of_r.keys)
    check(reaches_all(closure, key, relation), "a key of R does not reach R");
  check(analysis.forms.forms.size() == input.schemas.size(), "one form per sub-schema");
  // The keys of sub-schemas spread over the whole list: under the whole
  // index a closure from a star's hub fires every spoke before it reaches
  // its own, so checking every sub-schema would cost the square of the star.
  const std::size_t stride = std::max<std::size_t>(1, input.schemas.size() / kCheckedSchemas);
  for (std::size_t s = 0; s < input.schemas.size(); s += stride) {
    const std::vector<AttributeId> set = sorted_ids(input.schemas[s]);
    for (const std::vector<AttributeId>& key : analysis.forms.forms[s].keys.keys)
      check(reaches_all(closure, key, set), "a key of a sub-schema does not reach it");
  }

  // The join under the drawn limits, and the quick tests alone under the
  // drawn bound on kept closures.
  check_chase(input, index, full, limits, closure);
  if (input.schemas.size() > 0) {
    const IdLists members = distinct_sorted(input.schemas);
    WorkBudget work{limits.work};
    const QuickJoin quick =
        quick_join_test(members, relation, closure, work, limits.kept_closure_ids);
    check(!quick.lossless || !full.decided || quick.lossless == full.lossless,
          "the quick tests decide otherwise than the chase");
  }

  // Small inputs: the literal chase.
  if (full.decided && input.schemas.size() > 0 && input.schemas.size() <= kLiteralRows &&
      input.schemas.size() * relation.size() <= kLiteralCells) {
    Decomposition decomposition;
    DependencySet dependencies;
    to_model(input, decomposition, dependencies);
    check(full.lossless == lossless_by_definition(decomposition, dependencies),
          "the verdict differs from the literal chase");
  }
  return 0;
}
