// A request to give up long work, made from another thread: a user who
// pressed Ctrl-C while a library call runs, say. The caller owns the flag and
// hands the work a pointer to it; the work polls it at its long loops and,
// once the flag is set, throws WorkStopped, which unwinds out of the work and
// leaves nothing half-built behind. A null StopFlag never stops anything.
#ifndef FDPRESERVE_ANALYSIS_CLOSURE_STOP_REQUEST_H_
#define FDPRESERVE_ANALYSIS_CLOSURE_STOP_REQUEST_H_

#include <atomic>
#include <exception>

namespace fdpreserve::core {

struct WorkStopped : std::exception {
  const char* what() const noexcept override { return "the work was stopped on request"; }
};

using StopFlag = const std::atomic<bool>*;

// Throws WorkStopped once the flag is set.
inline void poll_stop(StopFlag stop) {
  if (stop != nullptr && stop->load(std::memory_order_relaxed)) throw WorkStopped();
}

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_CLOSURE_STOP_REQUEST_H_
