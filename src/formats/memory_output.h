// The writers write to a std::FILE*; the library and the page hand what
// they write back as a string, through a stream into memory (a temporary
// file where the C library has no memory streams).
#ifndef FDPRESERVE_FORMATS_MEMORY_OUTPUT_H_
#define FDPRESERVE_FORMATS_MEMORY_OUTPUT_H_

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

namespace fdpreserve::formats {

// What `write(stream)` writes. Throws std::bad_alloc when the stream cannot
// hold it.
template <class Write>
std::string written_to_string(Write&& write) {
  std::string text;
#if defined(_WIN32)
  std::FILE* out = std::tmpfile();
  if (out == nullptr) throw std::bad_alloc();
  bool written = write(out) && std::fflush(out) == 0 && std::fseek(out, 0, SEEK_SET) == 0;
  char chunk[1 << 16];
  std::size_t got = 0;
  while (written && (got = std::fread(chunk, 1, sizeof chunk, out)) > 0)
    text.append(chunk, got);
  written = written && std::ferror(out) == 0;
  std::fclose(out);
#else
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  if (out == nullptr) throw std::bad_alloc();
  bool written = false;
  try {
    written = write(out);
  } catch (...) {
    std::fclose(out);
    std::free(buffer);
    throw;
  }
  // The buffer and its size are final only after the close.
  written = std::fclose(out) == 0 && written;
  if (written) text.assign(buffer, size);
  std::free(buffer);
#endif
  if (!written) throw std::bad_alloc();
  return text;
}

}  // namespace fdpreserve::formats

#endif  // FDPRESERVE_FORMATS_MEMORY_OUTPUT_H_
