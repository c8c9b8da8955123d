/*
 * Turns names and ready fragments into LaTeX or HTML, with style_ picking the spelling inside each
 * piece so that callers can write one text for both. Raw text is escaped once, in text() or
 * name(); the other methods insert their arguments as they are, so those must be marked up
 * already, and escaping them again would print the markup itself. Sets and dependencies build on
 * name(), symbols on math(). The methods return new strings and change no state, but input_ is a
 * reference, so the input must outlive the Markup.
 */
#include "exercise/markup.h"

namespace fdpreserve::exercise {
using namespace core;

namespace {

// Characters LaTeX treats specially, or that T1 fonts join into ligatures
// ("--", ",,", "<<", "!`"), written so that each prints as itself.
std::string latex_text(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '\\':
        // The empty group ends the command's name. Without it a following letter would join the
        // name and a following space would be swallowed.
        out += "\\textbackslash{}";
        break;
      case '{':
        out += "\\{";
        break;
      case '}':
        out += "\\}";
        break;
      case '$':
        out += "\\$";
        break;
      case '&':
        out += "\\&";
        break;
      case '#':
        out += "\\#";
        break;
      case '_':
        out += "\\_";
        break;
      case '%':
        out += "\\%";
        break;
      case '~':
        out += "\\textasciitilde{}";
        break;
      case '^':
        out += "\\textasciicircum{}";
        break;
      case '<':
        out += "\\textless{}";
        break;
      case '>':
        out += "\\textgreater{}";
        break;
      case '|':
        out += "\\textbar{}";
        break;
      case '"':
        out += "\\textquotedbl{}";
        break;
      case '\'':
        out += "\\textquotesingle{}";
        break;
      case '`':
        out += "\\textasciigrave{}";
        break;
      case '-':
        // The group after each hyphen keeps neighbours apart: "--" becomes "-{}-{}" and prints two
        // hyphens, not a dash. Comma, exclamation mark and question mark below get the same
        // treatment.
        out += "-{}";
        break;
      case ',':
        out += ",{}";
        break;
      case '!':
        out += "!{}";
        break;
      case '?':
        out += "?{}";
        break;
      case '\t':
      case '\n':
      case '\r':
        // Line ends become spaces because two in a row would make a blank line, which ends a
        // paragraph in LaTeX and is an error inside many command arguments.
        out += ' ';
        break;
      default:
        // Bytes of multi-byte UTF-8 characters land here unchanged: they are all above 0x7F, so
        // none can match a case above, and going byte by byte cannot split an accented letter.
        out += c;
    }
  }
  return out;
}

// open + middle + close, appended in place (GCC 12 warns falsely about
// overlapping copies in `"x" + std::string(...) + "y"`).
std::string wrap(std::string_view open, std::string_view middle, std::string_view close) {
  std::string out;
  out.reserve(open.size() + middle.size() + close.size());
  out.append(open).append(middle).append(close);
  return out;
}

}  // namespace

// The apostrophe is left alone, so the result fits element text and attribute values in double
// quotes, but not values in single quotes.
std::string html_text(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string Markup::text(std::string_view utf8) const {
  return style_ == MarkupStyle::latex ? latex_text(utf8) : html_text(utf8);
}

std::string Markup::name(AttributeId id) const {
  return text(input_.name(id));
}

std::string Markup::names(std::span<const AttributeId> ids) const {
  // An empty list would otherwise give an empty string, and the reader would see a gap in the
  // sentence.
  if (ids.empty()) return math("\\emptyset", "∅");
  std::string out;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // This separator is not escaped, so in LaTeX it differs from a comma inside a name, and the
    // line can break after it.
    if (i > 0) out += ", ";
    out += name(ids[i]);
  }
  return out;
}

std::string Markup::set(std::span<const AttributeId> ids) const {
  return style_ == MarkupStyle::latex ? wrap("\\{", names(ids), "\\}") : wrap("{", names(ids), "}");
}

std::string Markup::dependency(std::span<const AttributeId> lhs,
                               std::span<const AttributeId> rhs) const {
  return side(lhs) + " " + arrow() + " " + side(rhs);
}

std::string Markup::side(std::span<const AttributeId> ids) const {
  // A single name goes without braces, two or more with them: {A} gives "A" and {A, B} gives "{A,
  // B}".
  return ids.size() == 1 ? name(ids[0]) : set(ids);
}

std::string Markup::relation(std::size_t index) const {
  // Zero means no subscript, so callers with zero-based positions must add one: position 0 is
  // relation(1).
  if (index == 0) return math("R", "<i>R</i>");
  return relation(std::to_string(index));
}

std::string Markup::relation(std::string_view subscript) const {
  // The braces hold a subscript of several characters together: "R_{12}" lowers both digits, where
  // "R_12" would lower only the 1.
  return math(wrap("R_{", subscript, "}"), wrap("<i>R</i><sub>", subscript, "</sub>"));
}

std::string Markup::symbol(std::string_view letter) const {
  return math(letter, wrap("<i>", letter, "</i>"));
}

std::string Markup::closure_mark() const {
  return math("^{+}", "<sup>+</sup>");
}

std::string Markup::arrow() const {
  return math("\\rightarrow", "→");
}

std::string Markup::implies() const {
  return math("\\Rightarrow", "⇒");
}

std::string Markup::cap() const {
  return math("\\cap", "∩");
}

std::string Markup::a_value() const {
  return math("a", "<i>a</i>");
}

std::string Markup::b_value(std::size_t row) const {
  return b_value(std::to_string(row));
}

std::string Markup::b_value(std::string_view subscript) const {
  return math(wrap("b_{", subscript, "}"), wrap("<i>b</i><sub>", subscript, "</sub>"));
}

std::string Markup::unbreakable(std::string_view marked) const {
  // Neither form changes the content, but \mbox cannot hold a paragraph break, so this is for
  // short inline pieces and not for the result of paragraph() or list().
  return style_ == MarkupStyle::latex
             ? wrap("\\mbox{", marked, "}")
             : wrap("<span style=\"white-space: nowrap\">", marked, "</span>");
}

std::string Markup::emphasis(std::string_view marked) const {
  return style_ == MarkupStyle::latex ? wrap("\\emph{", marked, "}")
                                      : wrap("<em>", marked, "</em>");
}

std::string Markup::strong(std::string_view marked) const {
  return style_ == MarkupStyle::latex ? wrap("\\textbf{", marked, "}")
                                      : wrap("<strong>", marked, "</strong>");
}

std::string Markup::paragraph(std::string_view marked) const {
  // In LaTeX the blank line after the text is what ends the paragraph; without it the next piece
  // would run on in the same one.
  return style_ == MarkupStyle::latex ? wrap("", marked, "\n\n") : wrap("<p>", marked, "</p>\n");
}

std::string Markup::heading(std::string_view marked) const {
  return style_ == MarkupStyle::latex ? wrap("\\subsubsection*{", marked, "}\n")
                                      : wrap("<h4>", marked, "</h4>\n");
}

std::string Markup::list(const std::vector<std::string>& items) const {
  // LaTeX stops with an error at an itemize without an \item, so an empty list prints nothing in
  // either style.
  if (items.empty()) return {};
  std::string out = style_ == MarkupStyle::latex ? "\\begin{itemize}\n" : "<ul>\n";
  for (const std::string& item : items) {
    out +=
        style_ == MarkupStyle::latex ? wrap("\\item ", item, "\n") : wrap("<li>", item, "</li>\n");
  }
  out += style_ == MarkupStyle::latex ? "\\end{itemize}\n" : "</ul>\n";
  return out;
}

std::string Markup::table(const std::vector<std::string>& header,
                          const std::vector<std::vector<std::string>>& rows) const {
  std::string out;
  if (style_ == MarkupStyle::latex) {
    // Scaled down only when wider than the line.
    out +=
        "\\par\\noindent\\resizebox{\\ifdim\\width>\\linewidth\\linewidth\\else\\width\\fi}{!}{%\n";
    // The first column holds row labels, left-aligned and ruled off, and the rest are centred:
    // four headers give "l|ccc". The header needs at least one cell, since the size is reduced by
    // one, and a row longer than the header would have more cells than the columns declared here.
    out += "\\begin{tabular}{l|" + std::string(header.size() - 1, 'c') + "}\n";
    auto row_line = [&out](const std::vector<std::string>& cells) {
      for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out += " & ";
        out += cells[i];
      }
      out += " \\\\\n";
    };
    row_line(header);
    out += "\\hline\n";
    for (const std::vector<std::string>& row : rows)
      row_line(row);
    // The brace after \end{tabular} closes the \resizebox argument opened above, so the two
    // strings must be edited as a pair.
    out += "\\end{tabular}}\n\\par\\medskip\n\n";
    return out;
  }
  out += "<table border=\"1\" cellpadding=\"3\">\n<tr>";
  for (const std::string& cell : header)
    out += wrap("<th>", cell, "</th>");
  out += "</tr>\n";
  for (const std::vector<std::string>& row : rows) {
    out += "<tr>";
    // The first cell of each row is its label and becomes a header cell, the counterpart of the
    // ruled-off first column in LaTeX.
    for (std::size_t i = 0; i < row.size(); ++i)
      out += i == 0 ? wrap("<th>", row[i], "</th>") : wrap("<td>", row[i], "</td>");
    out += "</tr>\n";
  }
  out += "</table>\n";
  return out;
}

// The LaTeX argument comes without dollar signs, which are added here. A result must therefore not
// be passed back in as the LaTeX argument, as the inner dollars would end math mode early.
std::string Markup::math(std::string_view latex, std::string_view html) const {
  return style_ == MarkupStyle::latex ? wrap("$", latex, "$") : std::string(html);
}

}  // namespace fdpreserve::exercise
