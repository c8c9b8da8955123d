// The pieces of a sheet in LaTeX or in HTML: names escaped, sets, arrows,
// paragraphs, lists and tables. The worked solution is written once in these
// pieces (solution.h) and comes out right in both.
#ifndef FDPRESERVE_EXERCISE_MARKUP_H_
#define FDPRESERVE_EXERCISE_MARKUP_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/interned.h"

namespace fdpreserve::exercise {
using namespace core;

// UTF-8 text with &, <, > and " escaped, for HTML and for XML alike.
std::string html_text(std::string_view utf8);

enum class MarkupStyle : std::uint8_t { latex, html };

class Markup {
 public:
  Markup(MarkupStyle style, const InternedInput& input) : style_(style), input_(input) {}

  MarkupStyle style() const { return style_; }

  // UTF-8 text escaped: every character stands for itself.
  std::string text(std::string_view utf8) const;
  // Attribute `id`'s name, escaped.
  std::string name(AttributeId id) const;
  // "A, B, C"; "∅" for none.
  std::string names(std::span<const AttributeId> ids) const;
  // "{A, B, C}".
  std::string set(std::span<const AttributeId> ids) const;
  // "{A, B} → C": a side of several names in braces, so that dependencies
  // listed with ", " between them (as Moodle lists the right options) read
  // apart: "{A, B} → D, C → {D, E}".
  std::string dependency(std::span<const AttributeId> lhs, std::span<const AttributeId> rhs) const;
  // One side of a dependency: "A", or "{A, B}".
  std::string side(std::span<const AttributeId> ids) const;
  // "R" with subscript `index` (1-based); R alone with index 0.
  std::string relation(std::size_t index = 0) const;
  // "R" with the subscript `subscript` (plain letters or digits).
  std::string relation(std::string_view subscript) const;
  // A one-letter symbol of the text (R, F, X), in math italics.
  std::string symbol(std::string_view letter) const;
  // The closure mark, "⁺", after a set.
  std::string closure_mark() const;
  std::string arrow() const;    // →
  std::string implies() const;  // ⇒
  std::string cap() const;      // ∩
  // Table cells of the chase: the distinguished value a, and row k's own b_k.
  std::string a_value() const;
  std::string b_value(std::size_t row) const;
  std::string b_value(std::string_view subscript) const;

  // `marked` kept on one line.
  std::string unbreakable(std::string_view marked) const;
  std::string emphasis(std::string_view marked) const;
  std::string strong(std::string_view marked) const;
  std::string paragraph(std::string_view marked) const;
  std::string heading(std::string_view marked) const;
  std::string list(const std::vector<std::string>& items) const;
  // A table with a header row; every cell already marked up. Wide tables are
  // scaled down to the line in LaTeX.
  std::string table(const std::vector<std::string>& header,
                    const std::vector<std::vector<std::string>>& rows) const;

 private:
  std::string math(std::string_view latex, std::string_view html) const;

  MarkupStyle style_;
  const InternedInput& input_;
};

}  // namespace fdpreserve::exercise

#endif  // FDPRESERVE_EXERCISE_MARKUP_H_
