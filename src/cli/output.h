// Text written to a stream through a large buffer, with the first write
// error remembered rather than checked after every piece.
#ifndef FDPRESERVE_CLI_OUTPUT_H_
#define FDPRESERVE_CLI_OUTPUT_H_

#include <cstdio>
#include <string>
#include <string_view>

class Output {
 public:
  explicit Output(std::FILE* out) : out_(out) {}
  ~Output() { flush(); }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  Output& operator<<(std::string_view text) {
    buffer_ += text;
    if (buffer_.size() >= kFlushAt) flush();
    return *this;
  }
  Output& operator<<(char c) {
    buffer_ += c;
    return *this;
  }
  Output& operator<<(std::size_t number) {
    return *this << std::string_view(std::to_string(number));
  }

  // Hands the buffer to the stream and flushes it. False once any write failed.
  bool flush() {
    if (!buffer_.empty() &&
        std::fwrite(buffer_.data(), 1, buffer_.size(), out_) != buffer_.size()) {
      failed_ = true;
    }
    buffer_.clear();
    if (std::fflush(out_) != 0) failed_ = true;
    return !failed_;
  }

 private:
  static constexpr std::size_t kFlushAt = std::size_t{1} << 16;

  std::FILE* out_;
  std::string buffer_;
  bool failed_ = false;
};

#endif  // FDPRESERVE_CLI_OUTPUT_H_
