// Input files for fdpreserve as the generator writes and reads them: one
// sub-schema per line, an empty line, one dependency per line.
#ifndef FDPRESERVE_BENCH_GEN_INSTANCE_IO_H_
#define FDPRESERVE_BENCH_GEN_INSTANCE_IO_H_

#include <string>
#include <string_view>
#include <vector>

#include "gen/attribute_sets.h"

// An input file: names, sub-schemas and dependencies in file order.
struct Instance {
  std::vector<std::string> names;
  std::vector<AttrSet> schemas;
  std::vector<Dep> deps;
};

// The file text: each list joined by commas, "->" between the two sides, LF
// line ends.
std::string render_instance(const Instance& instance);

// Reads the format render_instance writes (CR before LF is tolerated). Names are
// numbered in order of first appearance; repeated names in one list count once.
// Reading stops at the empty line after the dependencies. False, with the line
// in *error, where a line is not a list of names.
bool parse_instance(std::string_view text, Instance* out, std::string* error);

#endif  // FDPRESERVE_BENCH_GEN_INSTANCE_IO_H_
