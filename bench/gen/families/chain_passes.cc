#include "gen/families/chain_passes.h"

#include <algorithm>
#include <limits>
#include <utility>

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
