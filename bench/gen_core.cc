#include "gen_core.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace {

bool has(const AttrSet& set, int attr) {
  return std::find(set.begin(), set.end(), attr) != set.end();
}

AttrSet sorted(AttrSet set) {
  std::sort(set.begin(), set.end());
  set.erase(std::unique(set.begin(), set.end()), set.end());
  return set;
}

bool sorted_includes(const AttrSet& outer, const AttrSet& inner) {
  for (int a : inner) {
    if (!std::binary_search(outer.begin(), outer.end(), a)) return false;
  }
  return true;
}

std::string percent_text(std::int64_t part, std::int64_t whole) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f%%", whole == 0 ? 0.0 : 100.0 * part / whole);
  return buf;
}

std::string fixed_text(double value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", value);
  return buf;
}

}  // namespace

int Rng::draw_size(const std::vector<int>& percent) {
  int x = static_cast<int>(below(100));
  for (std::size_t k = 0; k < percent.size(); ++k) {
    if (x < percent[k]) return static_cast<int>(k) + 1;
    x -= percent[k];
  }
  return static_cast<int>(percent.size());
}

WeightedPicker::WeightedPicker(const std::vector<std::uint64_t>& weights) {
  cumulative_.reserve(weights.size());
  std::uint64_t total = 0;
  for (std::uint64_t w : weights)
    cumulative_.push_back(total += w);
}

int WeightedPicker::pick(Rng& rng) const {
  const std::uint64_t x = rng.below(cumulative_.back());
  return static_cast<int>(std::upper_bound(cumulative_.begin(), cumulative_.end(), x) -
                          cumulative_.begin());
}

// ---------------------------------------------------------------------------
// Closure

ClosureIndex::ClosureIndex(int num_attrs, std::vector<Dep> deps)
    : num_attrs_(num_attrs),
      deps_(std::move(deps)),
      active_(deps_.size(), 1),
      occurs_(num_attrs),
      mark_(num_attrs, 0),
      target_mark_(num_attrs, 0),
      dep_stamp_(deps_.size(), 0),
      missing_(deps_.size(), 0) {
  for (std::size_t d = 0; d < deps_.size(); ++d) {
    // A repeated left-side name would be waited for twice.
    deps_[d].lhs = sorted(deps_[d].lhs);
    if (deps_[d].lhs.empty()) empty_lhs_.push_back(static_cast<int>(d));
    for (int a : deps_[d].lhs)
      occurs_[a].push_back(static_cast<int>(d));
  }
}

void ClosureIndex::erase_lhs(int dep, int attr) {
  AttrSet& lhs = deps_[dep].lhs;
  lhs.erase(std::find(lhs.begin(), lhs.end(), attr));
  std::vector<int>& occ = occurs_[attr];
  occ.erase(std::find(occ.begin(), occ.end(), dep));
  if (lhs.empty()) empty_lhs_.push_back(dep);
}

void ClosureIndex::start() {
  if (++stamp_ == 0) {
    // After 2^32 sessions the stamps wrap; start the marks afresh.
    std::fill(mark_.begin(), mark_.end(), 0);
    std::fill(dep_stamp_.begin(), dep_stamp_.end(), 0);
    stamp_ = 1;
  }
  reached_.clear();
  head_ = 0;
  fired_empty_ = false;
}

const std::vector<int>& ClosureIndex::closure(const AttrSet& from, int skip) {
  start();
  for (int a : from)
    add(a);
  run(skip);
  return reached_;
}

bool ClosureIndex::implies(const AttrSet& from, const AttrSet& target, int skip) {
  start();
  for (int a : from)
    add(a);
  const std::uint32_t tstamp = stamp_;
  std::int64_t left = 0;
  for (int a : target) {
    if (target_mark_[a] == tstamp) continue;
    target_mark_[a] = tstamp;
    if (!contains(a)) ++left;
  }
  if (left == 0) return true;
  run(
      [&](int b) {
        if (target_mark_[b] == tstamp && --left == 0) return false;
        return true;
      },
      skip);
  return left == 0;
}

// ---------------------------------------------------------------------------
// Minimal cover

namespace {

bool dep_less(const Dep& x, const Dep& y) {
  if (x.lhs != y.lhs) return x.lhs < y.lhs;
  return x.rhs < y.rhs;
}

std::vector<Dep> sorted_unique(std::vector<Dep> deps) {
  std::sort(deps.begin(), deps.end(), dep_less);
  deps.erase(std::unique(deps.begin(), deps.end()), deps.end());
  return deps;
}

// Drops, in order, every dependency that follows from the ones still kept.
std::vector<Dep> drop_redundant(int num_attrs, std::vector<Dep> deps) {
  ClosureIndex index(num_attrs, std::move(deps));
  const int count = static_cast<int>(index.deps().size());
  for (int d = 0; d < count; ++d) {
    if (index.implies(index.deps()[d].lhs, index.deps()[d].rhs, d)) index.set_active(d, false);
  }
  std::vector<Dep> kept;
  for (int d = 0; d < count; ++d) {
    if (index.active(d)) kept.push_back(index.deps()[d]);
  }
  return kept;
}

}  // namespace

std::vector<Dep> minimal_cover(int num_attrs, const std::vector<Dep>& deps) {
  std::vector<Dep> split;
  for (const Dep& d : deps) {
    const AttrSet lhs = sorted(d.lhs);
    for (int a : sorted(d.rhs)) {
      if (!std::binary_search(lhs.begin(), lhs.end(), a)) split.push_back({lhs, {a}});
    }
  }
  // Dropping redundant dependencies first is not needed for correctness, but
  // it shrinks the set before the costlier left-side reduction.
  std::vector<Dep> work = drop_redundant(num_attrs, sorted_unique(std::move(split)));

  ClosureIndex index(num_attrs, std::move(work));
  const int count = static_cast<int>(index.deps().size());
  for (int d = 0; d < count; ++d) {
    const AttrSet lhs = index.deps()[d].lhs;
    if (lhs.size() < 2) continue;
    for (int b : lhs) {
      AttrSet rest = index.deps()[d].lhs;
      if (rest.size() < 2) break;
      rest.erase(std::find(rest.begin(), rest.end(), b));
      // (X - b) -> A follows from the current set: replacing X -> A by it
      // keeps the set equivalent.
      if (index.implies(rest, index.deps()[d].rhs)) index.erase_lhs(d, b);
    }
  }
  // Reduced left sides can make dependencies equal or newly redundant. An
  // attribute kept above stays needed: the closure of a smaller left side is
  // no larger, and the closures do not change while the set stays equivalent.
  return drop_redundant(num_attrs, sorted_unique(index.deps()));
}

// ---------------------------------------------------------------------------
// Preservation test

PreservationCheck::PreservationCheck(int num_attrs, const std::vector<AttrSet>& schemas,
                                     ClosureIndex* closure, bool cache_closures)
    : closure_(closure),
      containing_(num_attrs),
      z_mark_(num_attrs, 0),
      y_mark_(num_attrs, 0),
      part_(schemas.size()),
      part_stamp_(schemas.size(), 0),
      queued_(schemas.size(), 0),
      cache_closures_(cache_closures) {
  schemas_.reserve(schemas.size());
  for (std::size_t r = 0; r < schemas.size(); ++r) {
    schemas_.push_back(sorted(schemas[r]));
    for (int a : schemas_.back())
      containing_[a].push_back(static_cast<int>(r));
  }
  // ∅ ⊆ Z ∩ R always, so whatever dependencies with an empty left side
  // derive inside some sub-schema is in Z from the start.
  for (int a : closure_->closure({})) {
    if (!containing_[a].empty()) from_nothing_.push_back(a);
  }
}

void PreservationCheck::add_to_z(int attr) {
  z_mark_[attr] = stamp_;
  if (y_mark_[attr] == stamp_) --y_left_;
  for (int r : containing_[attr]) {
    if (part_stamp_[r] != stamp_) {
      part_stamp_[r] = stamp_;
      part_[r].clear();
    }
    part_[r].push_back(attr);
    if (queued_[r] != stamp_) {
      queued_[r] = stamp_;
      queue_.push_back(r);
    }
  }
}

const std::vector<int>& PreservationCheck::cached_closure(const std::vector<int>& part) {
  scratch_ = part;
  std::sort(scratch_.begin(), scratch_.end());
  std::string key(reinterpret_cast<const char*>(scratch_.data()), scratch_.size() * sizeof(int));
  auto it = cache_.find(key);
  if (it != cache_.end()) return it->second;
  std::vector<int> closure = closure_->closure(scratch_);
  // Bounded at about 256 MB of attributes; past that, start over.
  if (cached_ints_ + closure.size() > (std::size_t{64} << 20)) {
    cache_.clear();
    cached_ints_ = 0;
  }
  cached_ints_ += closure.size() + key.size() / sizeof(int);
  return cache_.emplace(std::move(key), std::move(closure)).first->second;
}

bool PreservationCheck::preserved(const AttrSet& lhs, const AttrSet& rhs) {
  if (++stamp_ == 0) {
    std::fill(z_mark_.begin(), z_mark_.end(), 0);
    std::fill(y_mark_.begin(), y_mark_.end(), 0);
    std::fill(part_stamp_.begin(), part_stamp_.end(), 0);
    std::fill(queued_.begin(), queued_.end(), 0);
    stamp_ = 1;
  }
  queue_.clear();
  y_left_ = 0;
  for (int a : rhs) {
    if (y_mark_[a] != stamp_) {
      y_mark_[a] = stamp_;
      ++y_left_;
    }
  }
  for (int a : lhs) {
    if (z_mark_[a] != stamp_) add_to_z(a);
  }
  for (int a : from_nothing_) {
    if (z_mark_[a] != stamp_) add_to_z(a);
  }
  if (y_left_ == 0) return true;
  // Sub-schemas holding more of X go first: for a dependency that sits
  // inside one sub-schema, that one settles it.
  std::stable_sort(queue_.begin(), queue_.end(),
                   [&](int x, int y) { return part_[x].size() > part_[y].size(); });

  for (std::size_t head = 0; head < queue_.size(); ++head) {
    const int r = queue_[head];
    const AttrSet& schema = schemas_[r];
    const std::vector<int>& part = part_[r];
    if (part.size() < schema.size() && cache_closures_) {
      for (int b : cached_closure(part)) {
        if (z_mark_[b] == stamp_ || !std::binary_search(schema.begin(), schema.end(), b)) continue;
        add_to_z(b);
        if (y_left_ == 0) return true;
        if (part.size() == schema.size()) break;
      }
    } else if (part.size() < schema.size()) {
      scratch_ = part;
      closure_->start();
      for (int a : scratch_)
        closure_->add(a);
      bool done = false;
      closure_->run([&](int b) {
        if (z_mark_[b] == stamp_ || !std::binary_search(schema.begin(), schema.end(), b)) {
          return true;
        }
        // b is in (Z ∩ R)+ ∩ R: it joins Z now, which is what the loop would
        // do at the end of this step anyway. R stays marked as queued, so its
        // own growth does not queue it again: the closure of the grown part
        // is the one being computed.
        add_to_z(b);
        if (y_left_ == 0) {
          done = true;
          return false;
        }
        return part.size() < schema.size();
      });
      if (done) return true;
    }
    queued_[r] = 0;
  }
  return y_left_ == 0;
}

// ---------------------------------------------------------------------------
// Files

std::string render_instance(const Instance& instance) {
  std::size_t estimate = 0;
  for (const AttrSet& s : instance.schemas)
    estimate += 8 * s.size() + 1;
  for (const Dep& d : instance.deps)
    estimate += 8 * (d.lhs.size() + d.rhs.size()) + 3;
  std::string out;
  out.reserve(estimate + 1);
  auto list = [&](const AttrSet& set) {
    for (std::size_t i = 0; i < set.size(); ++i) {
      if (i > 0) out += ',';
      out += instance.names[set[i]];
    }
  };
  for (const AttrSet& s : instance.schemas) {
    list(s);
    out += '\n';
  }
  out += '\n';
  for (const Dep& d : instance.deps) {
    list(d.lhs);
    out += "->";
    list(d.rhs);
    out += '\n';
  }
  return out;
}

bool parse_instance(std::string_view text, Instance* out, std::string* error) {
  *out = Instance{};
  std::unordered_map<std::string, int> ids;
  auto list = [&](std::string_view s, AttrSet* set) {
    std::size_t start = 0;
    for (;;) {
      const std::size_t comma = s.find(',', start);
      const std::string name(
          s.substr(start, comma == std::string_view::npos ? s.npos : comma - start));
      if (name.empty()) return false;
      auto [it, inserted] = ids.emplace(name, static_cast<int>(out->names.size()));
      if (inserted) out->names.push_back(name);
      if (!has(*set, it->second)) set->push_back(it->second);
      if (comma == std::string_view::npos) return true;
      start = comma + 1;
    }
  };
  bool in_deps = false;
  std::size_t line_no = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++line_no;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) {
      if (in_deps) break;  // the dependencies end at an empty line
      in_deps = true;
      continue;
    }
    bool ok = true;
    if (!in_deps) {
      out->schemas.emplace_back();
      ok = list(line, &out->schemas.back());
    } else {
      const std::size_t arrow = line.find("->");
      Dep dep;
      ok = arrow != std::string_view::npos && list(line.substr(0, arrow), &dep.lhs) &&
           list(line.substr(arrow + 2), &dep.rhs);
      out->deps.push_back(std::move(dep));
    }
    if (!ok) {
      *error = "line " + std::to_string(line_no) + ": not a list of names";
      return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------
// Chain passes

ChainPasses count_chain_passes(const std::vector<int>& edge_pos, int from, int to) {
  // Edge k joins attributes k and k+1. Starting from `from`, Z is an arc that
  // grows at both ends. Within one pass an end keeps moving while the next
  // edge comes later in the file than the last one used; otherwise it waits
  // for the next pass. The two ends move independently until they meet, and
  // an attribute joins at the earlier of the two (pass, position) times.
  const int n = static_cast<int>(edge_pos.size());
  using Time = std::pair<int, int>;
  std::vector<Time> when(n, {std::numeric_limits<int>::max(), 0});
  when[from] = {0, -1};
  Time t{1, -1};
  for (int step = 1, v = from; step < n; ++step) {
    const int q = edge_pos[v];
    t = {q > t.second ? t.first : t.first + 1, q};
    v = (v + 1) % n;
    when[v] = std::min(when[v], t);
  }
  t = {1, -1};
  for (int step = 1, v = from; step < n; ++step) {
    const int e = (v + n - 1) % n;
    const int q = edge_pos[e];
    t = {q > t.second ? t.first : t.first + 1, q};
    v = e;
    when[v] = std::min(when[v], t);
  }
  int last = 0;
  for (const Time& w : when)
    last = std::max(last, w.first);
  return {std::max(when[to].first, 1), last + 1};
}

// ---------------------------------------------------------------------------
// Generators

namespace {

const std::vector<int> kLhsPercent = {35, 30, 20, 15};  // left sides of 1..4 names
const std::vector<int> kRhsPercent = {50, 30, 20};      // right sides of 1..3 names

std::vector<std::string> attribute_names(int n) {
  std::vector<std::string> names(n);
  for (int i = 0; i < n; ++i) {
    names[i] = 'a';
    names[i] += std::to_string(i + 1);
  }
  return names;
}

// Zipf weights (1/rank) over a random ranking of the attributes.
std::vector<std::uint64_t> zipf_weights(int n, Rng& rng) {
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  rng.shuffle(order);
  std::vector<std::uint64_t> w(n);
  for (int r = 0; r < n; ++r)
    w[order[r]] = (std::uint64_t{1} << 40) / static_cast<std::uint64_t>(r + 1);
  return w;
}

// `count` distinct members of `pool` outside `exclude`, each draw weighted.
AttrSet pick_weighted(const std::vector<int>& pool, const std::vector<std::uint64_t>& w, int count,
                      const AttrSet& exclude, Rng& rng) {
  AttrSet out;
  std::uint64_t total = 0;
  for (int a : pool) {
    if (!has(exclude, a)) total += w[a];
  }
  while (static_cast<int>(out.size()) < count && total > 0) {
    std::uint64_t x = rng.below(total);
    for (int a : pool) {
      if (has(out, a) || has(exclude, a)) continue;
      if (x < w[a]) {
        out.push_back(a);
        total -= w[a];
        break;
      }
      x -= w[a];
    }
  }
  return out;
}

// `count` distinct members of pool[begin..] outside `exclude`, uniformly.
AttrSet pick_uniform(const std::vector<int>& pool, std::size_t begin, int count,
                     const AttrSet& exclude, Rng& rng) {
  AttrSet out;
  const std::size_t span = pool.size() - begin;
  for (int tries = 0; static_cast<int>(out.size()) < count && tries < 8 * count + 16; ++tries) {
    const int a = pool[begin + rng.below(span)];
    if (!has(out, a) && !has(exclude, a)) out.push_back(a);
  }
  return out;
}

// Sub-schemas contained in another one (or repeated) go.
std::vector<AttrSet> drop_contained(std::vector<AttrSet> schemas, int n) {
  std::vector<std::vector<int>> containing(n);
  for (std::size_t r = 0; r < schemas.size(); ++r) {
    for (int a : schemas[r])
      containing[a].push_back(static_cast<int>(r));
  }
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
// attributes on no right side are in every key; others join while the
// closure falls short, and then leave again if they turn out unneeded.
AttrSet find_key(const AttrSet& universe, ClosureIndex& index) {
  std::vector<char> derivable(index.num_attrs(), 0);
  for (const Dep& d : index.deps()) {
    for (int a : d.rhs)
      derivable[a] = 1;
  }
  AttrSet key;
  index.start();
  for (int a : universe) {
    if (!derivable[a]) {
      key.push_back(a);
      index.add(a);
    }
  }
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
    *added_key = find_key(universe, index);
    schemas.push_back(*added_key);
  }
  return drop_contained(std::move(schemas), n);
}

struct BaseSet {
  std::vector<std::uint64_t> weight;
  std::vector<Dep> deps;
  AttrSet universe;
};

// The base set: attributes fall into blocks of 8 to 40 (entities, say); four
// dependencies in five stay inside a block, the rest lead from a block to
// one of the one or two heavier blocks it refers to, so closures stay within
// a few blocks instead of spreading over everything. Blocks are drawn by their total weight and
// names within a block by their own, so names are used with Zipf frequencies. At the end every
// attribute not yet on a right side gets a dependency deriving it, while the
// count allows.
BaseSet make_base(int n, std::int64_t target, std::int64_t cap, Rng& rng) {
  BaseSet base;
  base.weight = zipf_weights(n, rng);
  const std::vector<std::uint64_t>& w = base.weight;

  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  rng.shuffle(order);
  std::vector<std::vector<int>> blocks;
  for (int i = 0; i < n;) {
    int size = 8 + static_cast<int>(rng.below(33));
    if (n - i - size < 8) size = n - i;
    blocks.emplace_back(order.begin() + i, order.begin() + i + size);
    i += size;
  }
  std::vector<int> block_of(n);
  std::vector<std::uint64_t> block_weight(blocks.size(), 0);
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    for (int a : blocks[b]) {
      block_of[a] = static_cast<int>(b);
      block_weight[b] += w[a];
    }
  }
  const WeightedPicker block_picker(block_weight);
  // Each block refers to one or two heavier blocks, drawn by weight (like
  // foreign keys); dependencies between blocks follow these references only.
  std::vector<int> by_weight(blocks.size());
  std::iota(by_weight.begin(), by_weight.end(), 0);
  std::sort(by_weight.begin(), by_weight.end(), [&](int x, int y) {
    return block_weight[x] > block_weight[y] || (block_weight[x] == block_weight[y] && x < y);
  });
  std::vector<std::vector<int>> parents(blocks.size());
  std::vector<std::uint64_t> heavier(by_weight.size() + 1, 0);  // prefix sums in that order
  for (std::size_t i = 0; i < by_weight.size(); ++i) {
    heavier[i + 1] = heavier[i] + block_weight[by_weight[i]];
  }
  for (std::size_t i = 1; i < by_weight.size(); ++i) {
    const int count = 1 + static_cast<int>(rng.below(2));
    for (int p = 0; p < count; ++p) {
      const std::uint64_t x = rng.below(heavier[i]);
      const std::size_t j = static_cast<std::size_t>(
          std::upper_bound(heavier.begin() + 1,
                           heavier.begin() + static_cast<std::ptrdiff_t>(i) + 1, x) -
          (heavier.begin() + 1));
      const int parent = by_weight[j];
      if (!has(parents[by_weight[i]], parent)) parents[by_weight[i]].push_back(parent);
    }
  }

  std::vector<char> on_rhs(n, 0);
  auto emit = [&](AttrSet lhs, AttrSet rhs) {
    for (int a : rhs)
      on_rhs[a] = 1;
    base.deps.push_back({std::move(lhs), std::move(rhs)});
  };
  while (static_cast<std::int64_t>(base.deps.size()) < target) {
    const int from = block_picker.pick(rng);
    int to = from;
    if (!parents[from].empty() && rng.chance(1, 5)) {
      to = parents[from][rng.below(parents[from].size())];
    }
    int left = rng.draw_size(kLhsPercent);
    int right = rng.draw_size(kRhsPercent);
    const int size = static_cast<int>(blocks[from].size());
    if (from == to) {
      left = std::min(left, size - 1);
      right = std::min(right, size - left);
    }
    AttrSet lhs = pick_weighted(blocks[from], w, left, {}, rng);
    AttrSet rhs = pick_weighted(blocks[to], w, right, lhs, rng);
    emit(std::move(lhs), std::move(rhs));
  }
  for (int a = 0; a < n && static_cast<std::int64_t>(base.deps.size()) < cap; ++a) {
    if (on_rhs[a]) continue;
    const std::vector<int>& block = blocks[block_of[a]];
    const int left = std::min(rng.draw_size(kLhsPercent), static_cast<int>(block.size()) - 1);
    emit(pick_weighted(block, w, left, {a}, rng), {a});
  }
  std::vector<char> named(n, 0);
  for (const Dep& d : base.deps) {
    for (int a : d.lhs)
      named[a] = 1;
    for (int a : d.rhs)
      named[a] = 1;
  }
  for (int a = 0; a < n; ++a) {
    if (named[a]) base.universe.push_back(a);
  }
  return base;
}

// Everything the synth3nf and lossy families share.
struct Synthesis {
  BaseSet base;
  std::vector<Dep> cover;
  std::vector<AttrSet> schemas;
  AttrSet added_key;  // empty if some sub-schema already held a key
};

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

// One listed dependency beyond the base set: X starts from a base left side
// no longer than the drawn size and is filled up with Zipf-drawn names; Y is
// drawn (by weight) from what X derives. X+ is cut off at 512 attributes, which
// keeps the cost bounded and Y still follows from X.
Dep extra_dep(const BaseSet& base, const WeightedPicker& zipf, const std::vector<char>& in_universe,
              ClosureIndex& index, Rng& rng) {
  for (;;) {
    const int size = rng.draw_size(kLhsPercent);
    AttrSet x;
    for (int tries = 0; tries < 8; ++tries) {
      const Dep& d = base.deps[rng.below(base.deps.size())];
      if (static_cast<int>(d.lhs.size()) <= size) {
        x = d.lhs;
        break;
      }
    }
    for (int tries = 0; static_cast<int>(x.size()) < size && tries < 64; ++tries) {
      const int a = zipf.pick(rng);
      if (in_universe[a] && !has(x, a)) x.push_back(a);
    }
    if (x.empty()) continue;
    index.start();
    for (int a : x)
      index.add(a);
    index.run([&](int) { return index.reached().size() < 512; });
    const std::vector<int>& reached = index.reached();
    const std::vector<int> derived(reached.begin() + static_cast<std::ptrdiff_t>(x.size()),
                                   reached.end());
    if (derived.empty()) continue;
    AttrSet y = pick_weighted(derived, base.weight, rng.draw_size(kRhsPercent), {}, rng);
    return {std::move(x), std::move(y)};
  }
}

Instance make_instance(int n, std::vector<AttrSet> schemas, std::vector<Dep> deps) {
  Instance inst;
  inst.names = attribute_names(n);
  inst.schemas = std::move(schemas);
  inst.deps = std::move(deps);
  return inst;
}

// Every name the dependencies use must sit in some sub-schema.
void check_coverage(const Instance& inst) {
  std::vector<char> covered(inst.names.size(), 0);
  for (const AttrSet& s : inst.schemas) {
    for (int a : s)
      covered[a] = 1;
  }
  for (const Dep& d : inst.deps) {
    for (const AttrSet* side : {&d.lhs, &d.rhs}) {
      for (int a : *side) {
        if (!covered[a]) throw std::logic_error("attribute " + inst.names[a] + " in no sub-schema");
      }
    }
  }
}

void require(bool ok, const std::string& what) {
  if (!ok) throw std::logic_error("self-check failed: " + what);
}

// synth3nf: preserving by construction. Checked: the cover and the base set
// imply each other, every listed dependency follows from the cover, and the
// test passes every cover dependency (enough, as the listed set is equivalent).
Generated generate_synth3nf(std::int64_t deps, int n, Rng& rng) {
  Synthesis s = synthesize_3nf(n, deps, rng);
  ClosureIndex cover_index(n, s.cover);
  std::vector<char> in_universe(n, 0);
  for (int a : s.base.universe)
    in_universe[a] = 1;
  const WeightedPicker zipf(s.base.weight);

  std::vector<Dep> listed = s.base.deps;
  listed.reserve(static_cast<std::size_t>(deps));
  while (static_cast<std::int64_t>(listed.size()) < deps) {
    listed.push_back(extra_dep(s.base, zipf, in_universe, cover_index, rng));
  }
  rng.shuffle(listed);

  ClosureIndex base_index(n, s.base.deps);
  for (const Dep& d : s.cover)
    require(base_index.implies(d.lhs, d.rhs), "cover follows from base");
  for (const Dep& d : listed)
    require(cover_index.implies(d.lhs, d.rhs), "listed follows from cover");
  PreservationCheck test(n, s.schemas, &cover_index);
  for (const Dep& d : s.cover)
    require(test.preserved(d.lhs, d.rhs), "cover preserved");

  Generated g;
  g.instance = make_instance(n, std::move(s.schemas), std::move(listed));
  check_coverage(g.instance);
  g.preserving = true;
  g.notes = "base=" + std::to_string(s.base.deps.size()) +
            " cover=" + std::to_string(s.cover.size()) + " key_subschema=" +
            (s.added_key.empty() ? std::string("none") : std::to_string(s.added_key.size())) +
            " checked=cover+implication";
  return g;
}

// lossy: the synth3nf construction with one attribute taken out of one
// sub-schema. Dependencies that still follow from the cover dependencies the
// broken decomposition keeps are preserved for sure; all others, which
// include every lost one, go to the last 4% of the list.
Generated generate_lossy(std::int64_t deps, int n, Rng& rng) {
  Synthesis s = synthesize_3nf(n, deps, rng);
  ClosureIndex cover_index(n, s.cover);
  const std::int64_t tail = std::max<std::int64_t>(1, deps / 25);

  std::vector<std::vector<int>> containing(n);
  for (std::size_t r = 0; r < s.schemas.size(); ++r) {
    for (int a : s.schemas[r])
      containing[a].push_back(static_cast<int>(r));
  }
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
    std::vector<Dep> kept;
    for (std::size_t i = 0; i < s.cover.size(); ++i) {
      if (!lost[i]) kept.push_back(s.cover[i]);
    }
    ClosureIndex kept_index(n, std::move(kept));
    std::int64_t failing = 0;
    for (const Dep& d : s.base.deps)
      failing += kept_index.implies(d.lhs, d.rhs) ? 0 : 1;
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

  std::vector<Dep> kept;
  for (std::size_t i = 0; i < s.cover.size(); ++i) {
    if (!lost_cover[i]) kept.push_back(s.cover[i]);
  }
  ClosureIndex kept_index(n, std::move(kept));
  std::vector<Dep> head;
  std::vector<Dep> late;
  for (const Dep& d : s.base.deps)
    (kept_index.implies(d.lhs, d.rhs) ? head : late).push_back(d);
  // Extras that might be lost may fill up to half the tail room left.
  const std::int64_t late_room =
      static_cast<std::int64_t>(late.size()) + (tail - static_cast<std::int64_t>(late.size())) / 2;
  std::vector<char> in_universe(n, 0);
  for (int a : s.base.universe)
    in_universe[a] = 1;
  const WeightedPicker zipf(s.base.weight);
  std::int64_t redrawn = 0;
  while (static_cast<std::int64_t>(head.size() + late.size()) < deps) {
    Dep d = extra_dep(s.base, zipf, in_universe, cover_index, rng);
    if (kept_index.implies(d.lhs, d.rhs)) {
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
  check_coverage(g.instance);
  g.preserving = false;
  g.first_lost = first_lost;
  g.notes =
      "base=" + std::to_string(s.base.deps.size()) + " cover=" + std::to_string(s.cover.size()) +
      " broken=" + g.instance.names[chosen.attr] + " tail_from=" + std::to_string(late_start + 1) +
      " doubtful=" + std::to_string(doubtful) + " redrawn=" + std::to_string(redrawn);
  return g;
}

// chain: a1 -> a2 -> ... -> an -> a1 over the pairs {ai, ai+1}. As every
// attribute determines all others, (Z ∩ R)+ ∩ R is all of R whenever Z meets
// R, so in a pass Z grows at both ends of an arc. An end moves on within a
// pass only while the next pair comes later in the file. Listing the pairs in
// chain order (or in reverse) lets one end run through the whole chain in a
// single pass; listing the odd pairs first and then the even ones stops each
// end after at most two steps per pass, the fewest any order allows on
// average. The chain dependencies are listed in reverse, so a closure that
// scans the list in order also gains one attribute per scan.
Generated generate_chain(std::int64_t deps, int n, Rng& rng) {
  if (n < 4) throw std::invalid_argument("chain needs at least 4 attributes");
  if (deps < 0) throw std::invalid_argument("chain needs a non-negative dependency count");
  std::vector<int> file_order;  // edge indices in file order; edge k = {k, k+1}
  for (int k = 0; k < n; k += 2)
    file_order.push_back(k);
  for (int k = 1; k < n; k += 2)
    file_order.push_back(k);
  std::vector<int> pos(n);
  std::vector<AttrSet> schemas;
  for (int i = 0; i < n; ++i) {
    const int k = file_order[i];
    pos[k] = i;
    schemas.push_back({k, (k + 1) % n});
  }
  std::vector<Dep> listed;
  for (int k = n - 1; k >= 0; --k)
    listed.push_back({{k}, {(k + 1) % n}});
  std::vector<Dep> chain = listed;
  for (std::int64_t e = 0; e < deps; ++e) {
    const int i = static_cast<int>(rng.below(n));
    const int j = (i + 2 + static_cast<int>(rng.below(n - 3))) % n;  // not i-1, i, i+1
    listed.push_back({{i}, {j}});
  }

  ClosureIndex chain_index(n, chain);
  PreservationCheck test(n, schemas, &chain_index);
  for (const Dep& d : chain)
    require(test.preserved(d.lhs, d.rhs), "chain preserved");
  require(chain_index.closure({0}).size() == static_cast<std::size_t>(n),
          "one attribute derives all");
  for (const Dep& d : listed)
    require(chain_index.implies(d.lhs, d.rhs), "listed follows from chain");
  // The full test on every extra costs about n^2 per dependency.
  const bool check_all = static_cast<std::int64_t>(n) * n * deps <= std::int64_t{2'000'000'000};
  if (check_all) {
    for (const Dep& d : listed)
      require(test.preserved(d.lhs, d.rhs), "listed preserved");
  }

  std::vector<int> reverse_pos(n);
  for (int k = 0; k < n; ++k)
    reverse_pos[k] = n - 1 - k;
  std::int64_t sum = 0, sum_reverse = 0, stabilize = 0;
  int max_passes = 0;
  for (std::int64_t e = n; e < static_cast<std::int64_t>(listed.size()); ++e) {
    const ChainPasses p = count_chain_passes(pos, listed[e].lhs[0], listed[e].rhs[0]);
    sum += p.to_reach;
    stabilize += p.to_stabilize;
    max_passes = std::max(max_passes, p.to_reach);
    sum_reverse += count_chain_passes(reverse_pos, listed[e].lhs[0], listed[e].rhs[0]).to_reach;
  }
  const double extras = static_cast<double>(std::max<std::int64_t>(deps, 1));

  Generated g;
  g.instance = make_instance(n, std::move(schemas), std::move(listed));
  check_coverage(g.instance);
  g.preserving = true;
  g.notes = "passes_to_rhs_mean=" + fixed_text(sum / extras) +
            " max=" + std::to_string(max_passes) +
            " passes_to_fixpoint_mean=" + fixed_text(stabilize / extras) +
            " (reverse_chain_order_mean=" + fixed_text(sum_reverse / extras) + ")" +
            " checked=" + (check_all ? "all" : "chain+implication");
  return g;
}

// wide: 4 to 8 sub-schemas of hundreds of attributes, each attribute in one
// of them and a third of them in a second one. A local base set (every
// dependency inside one sub-schema) makes the decomposition preserving; the
// other listed dependencies are X -> Y with Y drawn from the later half of
// X+ (the longer derivations) and X ∪ Y in no single sub-schema where a few
// draws manage it, so the test has to combine sub-schemas.
Generated generate_wide(std::int64_t deps, int n, Rng& rng) {
  const int k = 4 + static_cast<int>(rng.below(5));
  if (n < 4 * k) throw std::invalid_argument("wide needs at least 32 attributes");
  if (deps < 1) throw std::invalid_argument("wide needs at least 1 dependency");
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  rng.shuffle(order);
  std::vector<AttrSet> schemas(k);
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
      AttrSet x = local[rng.below(local.size())].lhs;
      const int size = std::max(static_cast<int>(x.size()), rng.draw_size(kLhsPercent));
      while (static_cast<int>(x.size()) < size) {
        const int a = static_cast<int>(rng.below(n));
        if (!has(x, a)) x.push_back(a);
      }
      index.start();
      for (int a : x)
        index.add(a);
      index.run([&](int) { return index.reached().size() < 4096; });
      const std::vector<int>& reached = index.reached();
      const std::size_t derived = reached.size() - x.size();
      if (derived == 0) continue;
      AttrSet y =
          pick_uniform(reached, x.size() + derived / 2, rng.draw_size(kRhsPercent), {}, rng);
      best = {std::move(x), std::move(y)};
      if (!inside_one(best.lhs, best.rhs)) break;
    }
    if (best.rhs.empty()) continue;
    if (!inside_one(best.lhs, best.rhs)) ++crossing;
    listed.push_back(std::move(best));
  }
  rng.shuffle(listed);
  rng.shuffle(schemas);

  PreservationCheck test(n, schemas, &index);
  for (const Dep& d : listed)
    require(test.preserved(d.lhs, d.rhs), "listed preserved");

  std::int64_t total_size = 0;
  for (const AttrSet& s : schemas)
    total_size += static_cast<std::int64_t>(s.size());
  Generated g;
  g.instance = make_instance(n, std::move(schemas), std::move(listed));
  check_coverage(g.instance);
  g.preserving = true;
  g.notes = "subschema_mean_size=" + std::to_string(total_size / k) +
            " local=" + std::to_string(local.size()) + " crossing=" + percent_text(crossing, deps) +
            " checked=all";
  return g;
}

}  // namespace

Generated generate_family(const std::string& family, std::int64_t deps, int attrs,
                          std::uint64_t seed) {
  Rng rng(seed);
  if (family == "synth3nf") return generate_synth3nf(deps, attrs, rng);
  if (family == "lossy") return generate_lossy(deps, attrs, rng);
  if (family == "chain") return generate_chain(deps, attrs, rng);
  if (family == "wide") return generate_wide(deps, attrs, rng);
  throw std::invalid_argument("unknown family '" + family + "'");
}
