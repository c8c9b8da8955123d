// Text written to a stream through a large buffer, with the first write
// error remembered rather than checked after every piece.
#ifndef FDPRESERVE_FORMATS_OUTPUT_H_
#define FDPRESERVE_FORMATS_OUTPUT_H_

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fdpreserve::formats {
using namespace core;

class Output {
 public:
  explicit Output(std::ostream& out) : out_(out) {}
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
    if (!buffer_.empty()) out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
    out_.flush();
    if (out_.fail()) failed_ = true;
    return !failed_;
  }

 private:
  static constexpr std::size_t kFlushAt = std::size_t{1} << 16;

  std::ostream& out_;
  std::string buffer_;
  bool failed_ = false;
};

// `ids` as the report shows them, `shown` holding each attribute's text by
// id: "A, B, C".
inline void write_names(Output& out, const std::vector<std::string>& shown,
                        std::span<const std::uint32_t> ids) {
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i > 0) out << ", ";
    out << std::string_view(shown[ids[i]]);
  }
}

}  // namespace fdpreserve::formats

#endif  // FDPRESERVE_FORMATS_OUTPUT_H_
