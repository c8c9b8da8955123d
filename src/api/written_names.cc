/*
 * Refuses names that the input format would not give back unchanged. check_written_name asks for
 * the first reason against a name at its place; if there is one, it throws with the quoted name,
 * the place in words and that reason, and otherwise it returns quietly. A name with several
 * troubles is therefore reported for one only. Nothing is kept between calls.
 */
#include "api/written_names.h"

#include <stdexcept>
#include <string>

namespace fdpreserve::detail {

namespace {

// `name` in double quotes, control bytes escaped, for a message.
std::string quoted(std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "\"";
  for (char c : name) {
    // Where char is signed, a byte such as 0xE9 is negative: it would pass for a control byte
    // below 0x20 and index kHex out of range. As unsigned it is copied unchanged, while 0x1A
    // becomes \x1A.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out + '"';
}

const char* place_name(NamePlace place) {
  switch (place) {
    case NamePlace::schema:
      return "in a sub-schema";
    case NamePlace::lhs:
      return "on a left side";
    case NamePlace::rhs:
      return "on a right side";
  }
  return "";
}

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

// Why the text cannot hold `name` at `place`, or null when it can.
const char* unwritable_because(std::string_view name, NamePlace place) {
  // This test must stay first, since front() and back() below need at least one character.
  if (name.empty()) return "an empty name does not read back (a comma at a line's end adds none)";
  if (name.find(',') != std::string_view::npos) return "a comma separates names";
  if (name.find('\n') != std::string_view::npos) return "a line feed ends the line";
  if (name.find('\r') != std::string_view::npos) {
    return "a carriage return before a line feed is dropped";
  }
  if (name.find('\x1A') != std::string_view::npos) return "a byte 0x1A ends the text";
  if (is_blank(name.front()) || is_blank(name.back())) {
    return "blanks at either end of a name are trimmed";
  }
  // find_first_of looks for either character, not for the pair, so "A-B" is refused on a left
  // side. On a right side only the first character matters, and "a-b>c" passes.
  if (place == NamePlace::lhs && name.find_first_of("->") != std::string_view::npos) {
    return "'-' and '>' end a name on a left side, as they begin the arrow";
  }
  if (place == NamePlace::lhs && name.find("\xE2\x86\xA0") != std::string_view::npos) {
    return "'\xE2\x86\xA0' ends a name on a left side, as it is the arrow of a multivalued "
           "dependency";
  }
  if (place == NamePlace::rhs && (name.front() == '-' || name.front() == '>')) {
    return "a '-' or '>' that begins a right side is read as part of the arrow";
  }
  return nullptr;
}

}  // namespace

void check_written_name(std::string_view name, NamePlace place) {
  if (const char* why = unwritable_because(name, place)) {
    throw std::invalid_argument("the name " + quoted(name) + " " + place_name(place) +
                                " cannot be written in the input format: " + why);
  }
}

}  // namespace fdpreserve::detail
