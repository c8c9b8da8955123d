// Names are bytes; shown to a person or written as JSON they are decoded as
// UTF-8 or as code page 1250, the code page of Central European Windows.
#ifndef FDPRESERVE_FORMATS_TEXT_ENCODING_H_
#define FDPRESERVE_FORMATS_TEXT_ENCODING_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace fdpreserve::formats {

enum class NameEncoding { utf8, cp1250 };

// Whether `text` is well-formed UTF-8: no overlong forms, no surrogates,
// nothing above U+10FFFF, no cut-off sequence.
bool is_valid_utf8(std::string_view text);

// UTF-8 when `text` is valid UTF-8, else code page 1250.
NameEncoding detect_encoding(std::string_view text);

// `bytes` decoded and written as UTF-8. Bytes that the encoding does not
// define (the five gaps of code page 1250, or what is not well-formed UTF-8,
// one replacement per byte) become U+FFFD.
std::string to_utf8(std::string_view bytes, NameEncoding encoding);

// Whether decoding `bytes` replaces anything by U+FFFD.
bool has_undecodable_bytes(std::string_view bytes, NameEncoding encoding);

// The number of characters of UTF-8 `text`, for lining up columns.
std::size_t display_width(std::string_view utf8);

}  // namespace fdpreserve::formats

#endif  // FDPRESERVE_FORMATS_TEXT_ENCODING_H_
