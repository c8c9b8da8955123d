/*
 * Assembles a family's schemas and dependencies into a named instance and supplies the self-check
 * and number formats. Attribute indices start at 0 and names at a1, so index 0 prints as a1.
 * Coverage is checked once the instance is filled, because the error message takes the attribute's
 * name from it.
 */
#include "gen/families/generated.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

namespace {

std::vector<std::string> attribute_names(int n) {
  std::vector<std::string> names(n);
  for (int i = 0; i < n; ++i) {
    names[i] = 'a';
    names[i] += std::to_string(i + 1);
  }
  return names;
}

// Every name the dependencies use must sit in some sub-schema.
void check_coverage(const Instance& inst) {
  // A name that no dependency uses may stay uncovered, since only the two sides of each dependency
  // are looked up.
  std::vector<char> covered(inst.names.size(), 0);
  for (const AttrSet& s : inst.schemas) {
    for (int a : s)
      covered[a] = 1;
  }
  for (const Dep& d : inst.deps) {
    for (const AttrSet* side : {&d.lhs, &d.rhs}) {
      for (int a : *side) {
        if (!covered[a]) throw std::logic_error("attribute " + inst.names[a] + " in no sub-schema");
      }
    }
  }
}

}  // namespace

Instance make_instance(int n, std::vector<AttrSet> schemas, std::vector<Dep> deps) {
  Instance inst;
  inst.names = attribute_names(n);
  inst.schemas = std::move(schemas);
  inst.deps = std::move(deps);
  check_coverage(inst);
  return inst;
}

void require(bool ok, const std::string& what) {
  if (!ok) throw std::logic_error("self-check failed: " + what);
}

std::string percent_text(std::int64_t part, std::int64_t whole) {
  char buf[32];
  // 1 of 8 gives "12.50%"; a zero whole would otherwise divide by zero.
  const double percent =
      whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
  std::snprintf(buf, sizeof buf, "%.2f%%", percent);
  return buf;
}

std::string fixed_text(double value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", value);
  return buf;
}
