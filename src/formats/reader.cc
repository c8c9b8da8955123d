#include "formats/reader.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <memory>

namespace fdpreserve::formats {
using namespace core;

namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

std::string_view without_blanks(std::string_view text) {
  while (!text.empty() && is_blank(text.back()))
    text.remove_suffix(1);
  while (!text.empty() && is_blank(text.front()))
    text.remove_prefix(1);
  return text;
}

// The text seen through a one-byte look-ahead and a line buffer, both views
// into the text. Once a read meets the end of the text the end-reached flag
// stays set and no read takes anything any more: the look-ahead and the line
// keep their last values.
struct TextReader {
  std::string_view text;
  std::size_t position = 0;
  bool at_end = false;
  char look_ahead = '\0';
  std::string_view line;

  void read_char() {
    if (position < text.size()) {
      look_ahead = text[position++];
    } else {
      at_end = true;
    }
  }

  // A line that ends with a line feed leaves the flag clear even when nothing
  // follows; the next read then yields an empty line and sets it.
  void read_line() {
    if (at_end) return;
    std::size_t newline = text.find('\n', position);
    if (newline == std::string_view::npos) {
      line = text.substr(position);
      position = text.size();
      at_end = true;
    } else {
      line = text.substr(position, newline - position);
      position = newline + 1;
    }
  }
};

// Names separated by commas, each handed to `add` without its blanks. A
// comma at the end adds nothing; a comma at the start or two in a row add an
// empty name.
template <class Add>
void split_names(std::string_view line, Add&& add) {
  std::size_t index = 0;
  while (index < line.size()) {
    std::size_t end = line.find(',', index);
    if (end == std::string_view::npos) end = line.size();
    add(without_blanks(line.substr(index, end - index)));
    index = end + 1;
  }
}

// "lhs->rhs". Left-side names end at a comma, '-' or '>'; the left side ends
// at an item that starts with '-' or '>'. Then commas, spaces, '-' and '>'
// are passed over, and the right side is split at commas only.
template <class AddLhs, class AddRhs>
void split_dependency(std::string_view line, AddLhs&& add_lhs, AddRhs&& add_rhs) {
  std::size_t index = 0;
  std::size_t rhs_begin = line.size();
  while (index < line.size() && line[index] != '-' && line[index] != '>') {
    std::size_t end = line.find_first_of(",->", index);
    if (end == std::string_view::npos) end = line.size();
    add_lhs(without_blanks(line.substr(index, end - index)));
    index = end + 1;
  }
  if (index < line.size()) {
    // A tab is not passed over here; it is trimmed from the first name.
    while (index < line.size() &&
           (line[index] == ',' || line[index] == ' ' || line[index] == '-' || line[index] == '>')) {
      ++index;
    }
    rhs_begin = index;
  }
  split_names(line.substr(std::min(rhs_begin, line.size())), add_rhs);
}

// Where the right side of a multivalued dependency begins in `line`, past
// its arrow; npos when the line holds a functional one.
std::size_t multivalued_rhs_begin(std::string_view line) {
  const std::size_t arrow = line.find_first_of("->");
  const std::size_t double_arrow = line.find(kMultivaluedArrow);
  if (double_arrow != std::string_view::npos &&
      (arrow == std::string_view::npos || double_arrow < arrow)) {
    return double_arrow + kMultivaluedArrow.size();
  }
  if (arrow != std::string_view::npos && line.substr(arrow, 3) == "->>" &&
      (arrow + 3 == line.size() || line[arrow + 3] != '>')) {
    return arrow + 3;
  }
  return std::string_view::npos;
}

// A multivalued dependency's sides: the left side's names, before the
// arrow, end at commas; after it commas, spaces, '-' and '>' are passed
// over, as after a functional one's arrow.
template <class AddLhs, class AddRhs>
void split_multivalued(std::string_view line, std::size_t rhs_begin, AddLhs&& add_lhs,
                       AddRhs&& add_rhs) {
  const std::size_t lhs_end = std::min(line.find_first_of("->"), line.find(kMultivaluedArrow));
  split_names(line.substr(0, lhs_end), add_lhs);
  std::size_t index = rhs_begin;
  while (index < line.size() &&
         (line[index] == ',' || line[index] == ' ' || line[index] == '-' || line[index] == '>')) {
    ++index;
  }
  split_names(line.substr(index), add_rhs);
}

class InputBuilder {
  // Interns each name it is handed into the list being built of `lists`.
  struct Adder {
    NameInterner& interner;
    IdLists& lists;
    void operator()(std::string_view name) const { lists.ids.push_back(interner.id_of(name)); }
  };

 public:
  void add_schema(std::string_view line) {
    split_names(line, Adder{interner_, input_.schemas});
    input_.schemas.end_list();
  }

  // `line_number` 0 notes none.
  void add_dependency(std::string_view line, std::size_t line_number, DependencyKinds kinds) {
    if (kinds == DependencyKinds::with_multivalued) {
      const std::size_t rhs_begin = multivalued_rhs_begin(line);
      if (rhs_begin != std::string_view::npos) {
        if (line_number != 0) input_.mvd_lines.push_back(line_number);
        split_multivalued(line, rhs_begin, Adder{interner_, input_.mvd_lhs},
                          Adder{interner_, input_.mvd_rhs});
        input_.mvd_lhs.end_list();
        input_.mvd_rhs.end_list();
        return;
      }
    }
    if (line_number != 0) input_.dependency_lines.push_back(line_number);
    split_dependency(line, Adder{interner_, input_.lhs}, Adder{interner_, input_.rhs});
    input_.lhs.end_list();
    input_.rhs.end_list();
  }

  InternedInput finish() {
    interner_.finish(input_);
    return std::move(input_);
  }

 private:
  InternedInput input_;
  NameInterner interner_;
};

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::vector<std::string_view> split_schema_line(std::string_view line) {
  std::vector<std::string_view> names;
  split_names(without_blanks(line), [&](std::string_view name) { names.push_back(name); });
  return names;
}

void split_dependency_line(std::string_view line, std::vector<std::string_view>& lhs,
                           std::vector<std::string_view>& rhs) {
  split_dependency(
      without_blanks(line), [&](std::string_view name) { lhs.push_back(name); },
      [&](std::string_view name) { rhs.push_back(name); });
}

bool split_multivalued_line(std::string_view line, std::vector<std::string_view>& lhs,
                            std::vector<std::string_view>& rhs) {
  const std::string_view kept = without_blanks(line);
  const std::size_t rhs_begin = multivalued_rhs_begin(kept);
  if (rhs_begin == std::string_view::npos) return false;
  split_multivalued(
      kept, rhs_begin, [&](std::string_view name) { lhs.push_back(name); },
      [&](std::string_view name) { rhs.push_back(name); });
  return true;
}

void trim_blanks(std::string& text) {
  std::string_view kept = without_blanks(text);
  text.assign(kept.begin(), kept.end());
}

FunctionalDependency make_dependency(AttributeList lhs, AttributeList rhs) {
  return FunctionalDependency{std::move(lhs), std::move(rhs), 0};
}

void text_from_file_bytes(std::string& bytes) {
  std::size_t end = bytes.find('\x1A');
  if (end == std::string::npos) end = bytes.size();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < end; ++i) {
    if (bytes[i] == '\r' && i + 1 < end && bytes[i + 1] == '\n') continue;
    bytes[kept++] = bytes[i];
  }
  bytes.resize(kept);
}

InternedInput parse_input(std::string_view text, bool note_lines, StopFlag stop,
                          DependencyKinds kinds) {
  InputBuilder builder;
  // With no text at all there is no first character to start the first line.
  if (text.empty()) return builder.finish();
  TextReader reader;
  reader.text = text;

  // Blanks before the first schema line are skipped; the first other byte
  // has already been read and starts the first line. It stands in the text
  // right before the rest of that line, so the line stays one view. When the
  // text is all blanks, the line is the last of them.
  reader.read_char();
  while (is_blank(reader.look_ahead) && !reader.at_end)
    reader.read_char();
  if (reader.at_end) {
    reader.line = text.substr(text.size() - 1);
  } else {
    std::size_t first = reader.position - 1;
    reader.read_line();
    reader.line = text.substr(first, reader.line.size() + 1);
  }

  // The section ends at an empty line. A last line without a line feed is not
  // taken here: it stays in the buffer and becomes a dependency line.
  // Polled every 4096 lines, so that the flag costs nothing per line.
  std::size_t lines_read = 0;
  auto poll = [&] {
    if ((++lines_read & 4095) == 0) poll_stop(stop);
  };
  while (!reader.at_end && !reader.line.empty()) {
    poll();
    builder.add_schema(without_blanks(reader.line));
    reader.read_line();
  }

  // Line numbers count the line feeds before a line's first byte.
  std::size_t line_number = 1;
  std::size_t counted_to = 0;
  auto number_of = [&](std::string_view line) {
    auto begin = static_cast<std::size_t>(line.data() - text.data());
    line_number += static_cast<std::size_t>(
        std::count(text.begin() + static_cast<std::ptrdiff_t>(counted_to),
                   text.begin() + static_cast<std::ptrdiff_t>(begin), '\n'));
    counted_to = begin;
    return line_number;
  };
  reader.read_line();
  while (!reader.line.empty()) {
    poll();
    builder.add_dependency(without_blanks(reader.line), note_lines ? number_of(reader.line) : 0,
                           kinds);
    if (reader.at_end) break;
    reader.read_line();
  }
  return builder.finish();
}

void parse_input(std::string_view text, Decomposition& decomposition, DependencySet& dependencies) {
  to_model(parse_input(text), decomposition, dependencies);
}

bool read_file(const std::string& path, std::string& bytes) {
  // Binary mode, with the text conversion done by the caller, reads alike on
  // every platform.
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  constexpr std::size_t kBlock = std::size_t{1} << 20;
  bytes.clear();
  std::size_t size = 0;
  for (;;) {
    bytes.resize(size + kBlock);
    std::size_t got = std::fread(bytes.data() + size, 1, kBlock, file.get());
    size += got;
    if (got < kBlock) break;
  }
  // A directory opens on some systems and then fails to read; a verdict on a
  // partly read file would be a lie either way.
  if (std::ferror(file.get())) return false;
  // The text is kept while the analysis runs: not the rest of the last block.
  bytes.resize(size);
  bytes.shrink_to_fit();
  return true;
}

}  // namespace fdpreserve::formats
