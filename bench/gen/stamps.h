// Marks that are cleared all at once: an entry is set when it equals the
// current stamp, so moving to the next stamp clears every mark without
// touching them.
#ifndef FDPRESERVE_BENCH_GEN_STAMPS_H_
#define FDPRESERVE_BENCH_GEN_STAMPS_H_

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

// Moves `stamp` on to the next value. When it wraps around after 2^32 steps,
// the marks of `marks` are zeroed and the stamp starts again at 1, so that no
// old mark can equal it.
inline void next_stamp(std::uint32_t& stamp,
                       std::initializer_list<std::vector<std::uint32_t>*> marks) {
  if (++stamp != 0) return;
  for (std::vector<std::uint32_t>* m : marks)
    std::fill(m->begin(), m->end(), 0);
  stamp = 1;
}

#endif  // FDPRESERVE_BENCH_GEN_STAMPS_H_
