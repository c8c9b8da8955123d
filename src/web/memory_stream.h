// The core's writers write to a std::FILE*; the page gets what they write as
// a string, through a stream into memory.
#ifndef FDPRESERVE_WEB_MEMORY_STREAM_H_
#define FDPRESERVE_WEB_MEMORY_STREAM_H_

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

namespace fdpreserve::web {

// What `write(stream)` writes, as a string. `write` returns false when a
// write failed, which a memory stream does only when it cannot grow: that
// throws std::bad_alloc.
template <class Write>
std::string written_to_memory(Write write) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  if (out == nullptr) throw std::bad_alloc();
  bool written = write(out);
  // The buffer and its size are final only after the close.
  written = std::fclose(out) == 0 && written;
  std::string text;
  if (written) text.assign(buffer, size);
  std::free(buffer);
  if (!written) throw std::bad_alloc();
  return text;
}

}  // namespace fdpreserve::web

#endif  // FDPRESERVE_WEB_MEMORY_STREAM_H_
