// Building blocks of the benchmark input generator: a seeded random source
// with portable distributions, attribute closure, minimal cover, the
// polynomial dependency-preservation test, reading and writing input files,
// and the four input families.
//
// Attributes are dense integers 0..n-1; the file name of attribute i is
// "a" followed by i + 1.

#ifndef FDPRESERVE_BENCH_GEN_CORE_H_
#define FDPRESERVE_BENCH_GEN_CORE_H_

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

using AttrSet = std::vector<int>;

struct Dep {
  AttrSet lhs;
  AttrSet rhs;
  friend bool operator==(const Dep&, const Dep&) = default;
};

// std::mt19937_64 produces the same numbers everywhere, but the standard
// distributions do not, so every distribution used here is written out with
// integer arithmetic.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : engine_(seed) {}

  // Uniform in [0, bound); bound must be positive. Rejecting the lowest
  // (2^64 mod bound) values keeps the result unbiased.
  std::uint64_t below(std::uint64_t bound) {
    const std::uint64_t threshold = (0 - bound) % bound;
    for (;;) {
      const std::uint64_t x = engine_();
      if (x >= threshold) return x % bound;
    }
  }

  // True with probability num / den.
  bool chance(std::uint64_t num, std::uint64_t den) { return below(den) < num; }

  // 1 + k with probability percent[k] / 100 (the percentages add up to 100).
  int draw_size(const std::vector<int>& percent);

  template <class T>
  void shuffle(std::vector<T>& v) {
    for (std::size_t i = v.size(); i > 1; --i)
      std::swap(v[i - 1], v[below(i)]);
  }

 private:
  std::mt19937_64 engine_;
};

// Picks an index with probability proportional to its integer weight.
class WeightedPicker {
 public:
  explicit WeightedPicker(const std::vector<std::uint64_t>& weights);
  int pick(Rng& rng) const;

 private:
  std::vector<std::uint64_t> cumulative_;
};

// Attribute closure by the counting method: every dependency waits for as
// many left-side attributes as it has, so a closure costs time linear in the
// part of the dependency set it reaches. One closure "session" at a time:
// start(), add() the start attributes, run(); add() and run() may alternate to
// grow a closure step by step.
class ClosureIndex {
 public:
  ClosureIndex(int num_attrs, std::vector<Dep> deps);

  int num_attrs() const { return num_attrs_; }
  const std::vector<Dep>& deps() const { return deps_; }
  bool active(int dep) const { return active_[dep] != 0; }
  // An inactive dependency never fires.
  void set_active(int dep, bool active) { active_[dep] = active ? 1 : 0; }
  // Removes one attribute from a left side (used while reducing left sides;
  // not during a session).
  void erase_lhs(int dep, int attr);

  void start();
  // Adds an attribute to the closure; false if it was already in.
  bool add(int attr) {
    if (mark_[attr] == stamp_) return false;
    mark_[attr] = stamp_;
    reached_.push_back(attr);
    return true;
  }
  bool contains(int attr) const { return mark_[attr] == stamp_; }
  // Everything in the closure so far: the added attributes, then the derived
  // ones in the order they were found.
  const std::vector<int>& reached() const { return reached_; }

  // Propagates until nothing more follows. on_reach(attr) is called for every
  // derived attribute; returning false stops at once (the session is then
  // unfinished and must not be continued). Dependency `skip` is left out.
  // Returns false if stopped.
  template <class OnReach>
  bool run(OnReach&& on_reach, int skip = -1) {
    if (!fired_empty_) {
      fired_empty_ = true;
      for (int d : empty_lhs_) {
        if (d == skip || !active_[d]) continue;
        for (int b : deps_[d].rhs) {
          if (add(b) && !on_reach(b)) return false;
        }
      }
    }
    while (head_ < reached_.size()) {
      const int a = reached_[head_++];
      for (int d : occurs_[a]) {
        if (d == skip || !active_[d]) continue;
        if (dep_stamp_[d] != stamp_) {
          dep_stamp_[d] = stamp_;
          missing_[d] = static_cast<int>(deps_[d].lhs.size());
        }
        if (--missing_[d] != 0) continue;
        for (int b : deps_[d].rhs) {
          if (add(b) && !on_reach(b)) return false;
        }
      }
    }
    return true;
  }
  bool run(int skip = -1) {
    return run([](int) { return true; }, skip);
  }

  // The whole closure of `from`.
  const std::vector<int>& closure(const AttrSet& from, int skip = -1);
  // Whether the closure of `from` holds all of `target`; stops as soon as it
  // is known.
  bool implies(const AttrSet& from, const AttrSet& target, int skip = -1);

 private:
  int num_attrs_;
  std::vector<Dep> deps_;
  std::vector<char> active_;
  std::vector<std::vector<int>> occurs_;  // attribute -> deps with it on the left
  std::vector<int> empty_lhs_;
  std::vector<std::uint32_t> mark_;
  std::vector<std::uint32_t> target_mark_;
  std::vector<std::uint32_t> dep_stamp_;
  std::vector<int> missing_;
  std::vector<int> reached_;
  std::size_t head_ = 0;
  std::uint32_t stamp_ = 0;
  bool fired_empty_ = false;
};

// A minimal cover: single right sides, no extraneous left-side attribute, no
// redundant dependency. Sorted by (left side, right side).
std::vector<Dep> minimal_cover(int num_attrs, const std::vector<Dep>& deps);

// The polynomial preservation test: X -> Y is preserved by the decomposition
// iff Y lies in the fixpoint of Z := Z ∪ ((Z ∩ R)+ ∩ R) over all sub-schemas
// R, started from Z = X. The closure is taken under `closure`, which must be
// equivalent to the dependency set. A work list revisits a sub-schema only
// when Z ∩ R grew, and the test stops once Y is reached.
//
// With cache_closures, every closure (Z ∩ R)+ is computed in full once and
// kept, keyed by Z ∩ R: worth it when closures are costly (a big dependency
// set) and the same parts recur, as they do across the dependencies of one
// file.
class PreservationCheck {
 public:
  PreservationCheck(int num_attrs, const std::vector<AttrSet>& schemas, ClosureIndex* closure,
                    bool cache_closures = false);
  bool preserved(const AttrSet& lhs, const AttrSet& rhs);

 private:
  void add_to_z(int attr);
  const std::vector<int>& cached_closure(const std::vector<int>& part);

  ClosureIndex* closure_;
  std::vector<AttrSet> schemas_;
  std::vector<std::vector<int>> containing_;  // attribute -> sub-schemas
  std::vector<int> from_nothing_;             // (∅)+ ∩ (union of the sub-schemas)
  std::vector<std::uint32_t> z_mark_;
  std::vector<std::uint32_t> y_mark_;
  std::vector<std::vector<int>> part_;  // Z ∩ R per sub-schema
  std::vector<std::uint32_t> part_stamp_;
  std::vector<std::uint32_t> queued_;
  std::vector<int> queue_;
  std::vector<int> scratch_;
  std::uint32_t stamp_ = 0;
  std::int64_t y_left_ = 0;
  bool cache_closures_;
  std::unordered_map<std::string, std::vector<int>> cache_;
  std::size_t cached_ints_ = 0;
};

// An input file: names, sub-schemas and dependencies in file order.
struct Instance {
  std::vector<std::string> names;
  std::vector<AttrSet> schemas;
  std::vector<Dep> deps;
};

std::string render_instance(const Instance& instance);
// Reads the format render_instance writes (CR before LF is tolerated). Names are
// numbered in order of first appearance; repeated names in one list count once.
bool parse_instance(std::string_view text, Instance* out, std::string* error);

// Passes of the in-place loop "for every sub-schema in file order: Z := Z ∪
// ((Z ∩ R)+ ∩ R)" on the chain decomposition, where edge k = {k, k+1 mod n}
// sits at file position edge_pos[k] and every attribute determines all others.
struct ChainPasses {
  int to_reach;      // passes until `to` is in Z (a test that stops early)
  int to_stabilize;  // passes until a pass changes nothing
};
ChainPasses count_chain_passes(const std::vector<int>& edge_pos, int from, int to);

struct Generated {
  Instance instance;
  bool preserving = true;
  std::int64_t first_lost = 0;  // 1-based file position of the first lost dependency
  std::string notes;            // family-specific facts for the summary line
};

// Families: "synth3nf", "lossy", "chain", "wide". Throws std::invalid_argument
// on an unknown family or unusable sizes.
Generated generate_family(const std::string& family, std::int64_t deps, int attrs,
                          std::uint64_t seed);

#endif  // FDPRESERVE_BENCH_GEN_CORE_H_
