// Long library calls from Python: the work runs on a worker thread while the
// calling thread waits without the GIL, so other Python threads go on, and
// wakes every 50 ms to let Python run its signal handlers. When a handler
// raises (KeyboardInterrupt on Ctrl-C), the work is told to stop through its
// flag, unwinds, and the handler's exception is raised in its place.
#ifndef FDPRESERVE_PYTHON_INTERRUPTIBLE_H_
#define FDPRESERVE_PYTHON_INTERRUPTIBLE_H_

#include <pybind11/pybind11.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <thread>
#include <utility>

namespace fdpreserve_python {

// `work(stop)` with the flag `stop` to poll. It runs on a thread of its own
// that never holds the GIL (the caller's thread has released it), so it must
// not touch Python objects: it works on C++ values only. Its exceptions pass
// through (std::bad_alloc becomes MemoryError); once the flag is set, the
// handler's exception is raised instead of whatever the work ends with.
template <class Work>
auto run_interruptibly(Work&& work) {
  namespace py = pybind11;
  using Result = decltype(work(static_cast<const std::atomic<bool>*>(nullptr)));
  std::atomic<bool> stop{false};
  std::packaged_task<Result()> task([&] { return work(&stop); });
  std::future<Result> done = task.get_future();
  std::optional<py::error_already_set> raised;
  {
    py::gil_scoped_release release;
    std::thread worker(std::move(task));
    while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
      py::gil_scoped_acquire acquire;
      if (PyErr_CheckSignals() != 0) {
        raised.emplace();
        stop = true;
        break;
      }
    }
    worker.join();
  }
  if (raised) throw std::move(*raised);
  return done.get();
}

}  // namespace fdpreserve_python

#endif  // FDPRESERVE_PYTHON_INTERRUPTIBLE_H_
