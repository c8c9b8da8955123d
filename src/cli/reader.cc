#include "cli/reader.h"

#include <cstddef>
#include <cstdio>
#include <memory>
#include <utility>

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

Attribute item(std::string_view line, std::size_t begin, std::size_t end) {
  return Attribute(without_blanks(line.substr(begin, end - begin)));
}

// The text seen through a one-byte look-ahead and a line buffer. Once a read
// meets the end of the text the end-reached flag stays set and no read takes
// anything any more: the look-ahead and the line keep their last values.
struct TextReader {
  std::string_view text;
  std::size_t position = 0;
  bool at_end = false;
  char look_ahead = '\0';
  std::string line;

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
      line.assign(text.substr(position));
      position = text.size();
      at_end = true;
    } else {
      line.assign(text.substr(position, newline - position));
      position = newline + 1;
    }
  }
};

// Names separated by commas. A comma at the end adds nothing; a comma at the
// start or two in a row add an empty name.
AttributeList split_schema(std::string_view line) {
  AttributeList names;
  std::size_t index = 0;
  while (index < line.size()) {
    std::size_t end = line.find(',', index);
    if (end == std::string_view::npos) end = line.size();
    names.push_back(item(line, index, end));
    index = end + 1;
  }
  return names;
}

// "lhs->rhs". Left-side names end at a comma, '-' or '>'; the left side ends
// at an item that starts with '-' or '>'. Then commas, spaces, '-' and '>' are
// passed over, and the right side is split at commas only.
std::pair<AttributeList, AttributeList> split_dependency(std::string_view line) {
  AttributeList lhs;
  AttributeList rhs;
  std::size_t index = 0;
  if (line.empty()) return {lhs, rhs};
  while (line[index] != '-' && line[index] != '>') {
    std::size_t end = line.find_first_of(",->", index);
    if (end == std::string_view::npos) end = line.size();
    lhs.push_back(item(line, index, end));
    index = end + 1;
    if (index >= line.size()) return {lhs, rhs};
  }
  // A tab is not passed over here; it is trimmed from the first right-side name.
  while (line[index] == ',' || line[index] == ' ' || line[index] == '-' || line[index] == '>') {
    if (++index >= line.size()) return {lhs, rhs};
  }
  rhs = split_schema(line.substr(index));
  return {lhs, rhs};
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

void report_bad_input() {
  std::fputs("Hibas filenev.\n", stdout);
  std::fflush(stdout);
}

}  // namespace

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

void parse_input(std::string_view text, Decomposition& decomposition, DependencySet& dependencies) {
  // With no text at all there is no first character to start the first line.
  if (text.empty()) return;
  TextReader reader;
  reader.text = text;

  // Blanks before the first schema line are skipped; the first other byte
  // has already been read and starts the first line.
  reader.read_char();
  while (is_blank(reader.look_ahead) && !reader.at_end)
    reader.read_char();
  reader.read_line();
  reader.line.insert(reader.line.begin(), reader.look_ahead);

  // The section ends at an empty line. A last line without a line feed is not
  // taken here: it stays in the buffer and becomes a dependency line.
  while (!reader.at_end && !reader.line.empty()) {
    trim_blanks(reader.line);
    decomposition.push_back(split_schema(reader.line));
    reader.read_line();
  }

  reader.read_line();
  while (!reader.line.empty()) {
    trim_blanks(reader.line);
    auto [lhs, rhs] = split_dependency(reader.line);
    dependencies.push_back(make_dependency(std::move(lhs), std::move(rhs)));
    if (reader.at_end) break;
    reader.read_line();
  }
}

bool read_input(const std::string& path, Decomposition& decomposition,
                DependencySet& dependencies) {
  // Binary mode, with the text conversion done here, reads alike on every
  // platform.
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    report_bad_input();
    return false;
  }
  constexpr std::size_t kBlock = std::size_t{1} << 20;
  std::string bytes;
  std::size_t size = 0;
  for (;;) {
    bytes.resize(size + kBlock);
    std::size_t got = std::fread(bytes.data() + size, 1, kBlock, file.get());
    size += got;
    if (got < kBlock) break;
  }
  // A directory opens on some systems and then fails to read; a verdict on a
  // partly read file would be a lie either way.
  if (std::ferror(file.get())) {
    report_bad_input();
    return false;
  }
  file.reset();
  bytes.resize(size);
  text_from_file_bytes(bytes);
  parse_input(bytes, decomposition, dependencies);
  return true;
}
