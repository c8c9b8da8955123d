/*
 * Decodes byte strings as UTF-8 or code page 1250 and writes them out as UTF-8. One sequence
 * checker decides what is well formed, and validation, detection and the UTF-8 side of decoding
 * all step through the text by the length it returns, so they agree on which bytes are bad. The
 * upper half of the code page goes through a table instead. Nothing is kept between calls, and the
 * decoder takes the encoding from its caller rather than detecting it.
 */
#include "formats/text_encoding.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace fdpreserve::formats {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Code points of the bytes 0x80 to 0xFF; U+FFFD marks the five the code page
// leaves undefined.
constexpr char16_t kCp1250High[128] = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0xFFFD, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  //
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0xFFFD, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  //
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  //
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  //
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  //
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  //
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  //
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  //
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  //
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  //
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  //
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  //
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  //
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  //
};

// The length of the well-formed UTF-8 sequence at text[i], or 0.
std::size_t utf8_sequence_length(std::string_view text, std::size_t i) {
  // Where char is signed, 0xC3 would be negative and fail the range checks below, hence the cast.
  auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
  std::uint8_t lead = byte(i);
  if (lead < 0x80) return 1;
  std::size_t length;
  std::uint8_t low = 0x80;  // the bounds of the second byte
  std::uint8_t high = 0xBF;
  // 0xC0 and 0xC1 could only begin overlong forms of ASCII, so they end in the last branch and
  // give 0, as do stray continuation bytes.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    return 0;
  }
  // Must precede the reads below, which reach i + length - 1. The subtraction cannot wrap as long
  // as i is inside the text.
  if (text.size() - i < length) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  }
  return length;
}

// Example: U+0151 gives 0xC0 | 5 and 0x80 | 0x11, the bytes C5 91.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    // Code page 1250 and the replacement character stay below U+10000.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = utf8_sequence_length(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

// Code page text that happens to form valid UTF-8 is taken for UTF-8; pure ASCII and empty text
// are too.
NameEncoding detect_encoding(std::string_view text) {
  return is_valid_utf8(text) ? NameEncoding::utf8 : NameEncoding::cp1250;
}

std::string to_utf8(std::string_view bytes, NameEncoding encoding) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    auto byte = static_cast<std::uint8_t>(bytes[i]);
    if (byte < 0x80) {
      out += bytes[i++];
    } else if (encoding == NameEncoding::cp1250) {
      append_utf8(out, kCp1250High[byte - 0x80]);
      ++i;
    } else if (std::size_t length = utf8_sequence_length(bytes, i)) {
      out.append(bytes.substr(i, length));
      i += length;
    } else {
      append_utf8(out, kReplacement);
      // Skipping a single byte lets decoding resume at the next one, so the "(" in "\xC3("
      // survives.
      ++i;
    }
  }
  return out;
}

bool has_undecodable_bytes(std::string_view bytes, NameEncoding encoding) {
  if (encoding == NameEncoding::utf8) return !is_valid_utf8(bytes);
  for (char c : bytes) {
    auto byte = static_cast<std::uint8_t>(c);
    if (byte >= 0x80 && kCp1250High[byte - 0x80] == kReplacement) return true;
  }
  return false;
}

std::size_t display_width(std::string_view utf8) {
  // Counts the bytes that are not continuation bytes (10xxxxxx), so the two bytes of "ő" count
  // once. A combining mark counts as a character of its own.
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace fdpreserve::formats
