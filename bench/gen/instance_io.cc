/*
 * Converts between an Instance and its text form. Writing looks names up by attribute number,
 * while reading hands out numbers as names first appear, so a reread instance may number its
 * attributes differently and still render to the same text. Reading is one pass over the lines,
 * with the first empty line switching from sub-schemas to dependencies.
 */
#include "gen/instance_io.h"

#include <cstddef>
#include <unordered_map>
#include <utility>

std::string render_instance(const Instance& instance) {
  // Just a reservation, at 8 bytes per name with its separator; longer names make the string grow.
  std::size_t estimate = 0;
  for (const AttrSet& s : instance.schemas)
    estimate += 8 * s.size() + 1;
  for (const Dep& d : instance.deps)
    estimate += 8 * (d.lhs.size() + d.rhs.size()) + 3;
  std::string out;
  out.reserve(estimate + 1);
  auto list = [&](const AttrSet& set) {
    for (std::size_t i = 0; i < set.size(); ++i) {
      if (i > 0) out += ',';
      out += instance.names[set[i]];
    }
  };
  for (const AttrSet& s : instance.schemas) {
    list(s);
    out += '\n';
  }
  out += '\n';
  for (const Dep& d : instance.deps) {
    list(d.lhs);
    out += "->";
    list(d.rhs);
    out += '\n';
  }
  return out;
}

bool parse_instance(std::string_view text, Instance* out, std::string* error) {
  *out = Instance{};
  std::unordered_map<std::string, int> ids;
  // Fails on an empty name, so "a,,b", a trailing comma and an empty dependency side are all
  // refused. Spaces are kept as part of a name.
  auto list = [&](std::string_view s, AttrSet* set) {
    std::size_t start = 0;
    for (;;) {
      const std::size_t comma = s.find(',', start);
      const std::string name(
          s.substr(start, comma == std::string_view::npos ? s.npos : comma - start));
      if (name.empty()) return false;
      // A known name keeps its number: "a,b" followed by "b,c" gives a = 0, b = 1, c = 2.
      auto [it, inserted] = ids.emplace(name, static_cast<int>(out->names.size()));
      if (inserted) out->names.push_back(name);
      if (!has(*set, it->second)) set->push_back(it->second);
      if (comma == std::string_view::npos) return true;
      start = comma + 1;
    }
  };
  bool in_deps = false;
  std::size_t line_no = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++line_no;
    // Must precede the empty-line test, or a separator line ending in CR LF would be taken for a
    // list.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) {
      if (in_deps) break;  // the dependencies end at an empty line
      in_deps = true;
      continue;
    }
    bool ok = true;
    if (!in_deps) {
      out->schemas.emplace_back();
      ok = list(line, &out->schemas.back());
    } else {
      // The first arrow splits the line; any later one stays in a right-side name.
      const std::size_t arrow = line.find("->");
      Dep dep;
      ok = arrow != std::string_view::npos && list(line.substr(0, arrow), &dep.lhs) &&
           list(line.substr(arrow + 2), &dep.rhs);
      out->deps.push_back(std::move(dep));
    }
    // On failure *out keeps what was read so far, including the entry of the failing line.
    if (!ok) {
      *error = "line " + std::to_string(line_no) + ": not a list of names";
      return false;
    }
  }
  return true;
}
