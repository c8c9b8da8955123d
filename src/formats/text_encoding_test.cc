/*
 * Checks validation, detection and decoding on hand-written byte strings, then on Linux compares
 * the code page table with iconv, byte by byte. The expected values are spelled as byte escapes,
 * so they do not depend on how the compiler encodes string literals.
 */
#include "formats/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

#if defined(__linux__)
#include <iconv.h>
#endif

namespace fdpreserve::formats {

namespace {

using namespace std::string_literals;

TEST(IsValidUtf8, Cases) {
  // The s suffix on the NUL case keeps the bytes behind the NUL; a plain literal converted to
  // std::string would stop there.
  const std::pair<std::string, bool> cases[] = {
      {"", true},
      {"plain ASCII, NUL \0 too"s, true},
      {"f\xC3\xBCgg\xC5\x91s\xC3\xA9g\xC5\x91rz\xC5\x91", true},  // függőségőrző
      {"\xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF", true},   // €, an emoji, U+10FFFF
      {"\xC0\xAF", false},                                        // overlong '/'
      {"\xE0\x80\xAF", false},                                    // overlong
      {"\xF0\x80\x80\xAF", false},                                // overlong
      {"\xED\xA0\x80", false},                                    // a surrogate
      {"\xF4\x90\x80\x80", false},                                // above U+10FFFF
      {"\xC3", false},                                            // cut off
      {"\xE2\x82", false},                                        // cut off
      {"\x80", false},                                            // lone continuation
      {"\xFC\xF5", false},                                        // code page 1250 "üő"
  };
  for (const auto& [text, valid] : cases) {
    EXPECT_EQ(is_valid_utf8(text), valid) << text;
    EXPECT_EQ(detect_encoding(text), valid ? NameEncoding::utf8 : NameEncoding::cp1250) << text;
  }
}

TEST(ToUtf8, Cp1250AndReplacements) {
  EXPECT_EQ(to_utf8("nem f\xFCgg\xF5s\xE9g\xF5rz\xF5", NameEncoding::cp1250),
            "nem f\xC3\xBCgg\xC5\x91s\xC3\xA9g\xC5\x91rz\xC5\x91");
  // 0x80 and 0xFF are the first and last entries of the table, so a shifted index shows up here.
  EXPECT_EQ(to_utf8("\x80\x8A\xFF", NameEncoding::cp1250), "\xE2\x82\xAC\xC5\xA0\xCB\x99");
  // The five bytes the code page leaves undefined.
  EXPECT_EQ(to_utf8("a\x81\x83\x88\x90\x98", NameEncoding::cp1250),
            "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_TRUE(has_undecodable_bytes("a\x98", NameEncoding::cp1250));
  EXPECT_FALSE(has_undecodable_bytes("a\x99", NameEncoding::cp1250));
  // Well-formed UTF-8 passes unchanged; each byte of what is not becomes U+FFFD.
  EXPECT_EQ(to_utf8("\xC5\x91", NameEncoding::utf8), "\xC5\x91");
  // 0xC3 needs a continuation byte but meets "(", so it alone is replaced and "(" stays. The
  // surrogate's three bytes are then rejected one at a time, which gives three more replacements.
  EXPECT_EQ(to_utf8("a\xC3(\xED\xA0\x80", NameEncoding::utf8),
            "a\xEF\xBF\xBD(\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_TRUE(has_undecodable_bytes("\xC3", NameEncoding::utf8));
  EXPECT_FALSE(has_undecodable_bytes("\xC3\xA1", NameEncoding::utf8));
}

#if defined(__linux__)
// Every defined byte of the code page against the C library's converter.
TEST(ToUtf8, Cp1250MatchesIconv) {
  iconv_t converter = iconv_open("UTF-8", "CP1250");
  // Fatal, because the loop must not run on an invalid descriptor.
  ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1));
  int compared = 0;
  for (int b = 0x20; b < 0x100; ++b) {
    char in[1] = {static_cast<char>(b)};
    char out[8];
    char* in_ptr = in;
    char* out_ptr = out;
    std::size_t in_left = 1;
    std::size_t out_left = sizeof out;
    // Null buffers reset the converter to its initial state, so a failed byte cannot affect the
    // next.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<std::size_t>(-1)) {
      // A byte that iconv rejects must be one that the table marks as undefined.
      EXPECT_TRUE(has_undecodable_bytes(std::string(1, in[0]), NameEncoding::cp1250)) << b;
      continue;
    }
    EXPECT_EQ(to_utf8(std::string(1, in[0]), NameEncoding::cp1250), std::string(out, out_ptr)) << b;
    ++compared;
  }
  iconv_close(converter);
  // 0x20 to 0xFF are 224 bytes, and without the five undefined ones 219 remain. A converter that
  // rejected more would otherwise leave the loop comparing too little.
  EXPECT_GE(compared, 219);
}
#endif

}  // namespace

}  // namespace fdpreserve::formats
