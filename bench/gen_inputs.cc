// fdpreserve_gen: writes seeded benchmark inputs for fdpreserve and checks
// their verdict.
//
//   fdpreserve_gen FAMILY DEPS ATTRS SEED OUTFILE
//   fdpreserve_gen --check FILE [--expect preserving|lost]
//
// FAMILY is one of
//   synth3nf  DEPS dependencies over up to ATTRS attributes, left sides of 1 to
//             4 names and right sides of 1 to 3, names used with Zipf
//             frequencies; the decomposition is the 3NF synthesis of a minimal
//             cover, so it preserves the dependencies. DEPS >= 2.
//   lossy     as synth3nf with one attribute taken out of one sub-schema; the
//             first lost dependency lies in the last 4% of the list.
//   chain     a1 -> a2 -> ... -> aATTRS -> a1 over the pairs {ai, ai+1}, plus
//             DEPS dependencies ai -> aj that hold only through the chain;
//             listed so that the in-place pass loop needs many passes.
//             ATTRS >= 4.
//   wide      4 to 8 overlapping sub-schemas over ATTRS attributes and DEPS
//             dependencies, most of which need several sub-schemas; preserving.
//             ATTRS >= 32.
//   lossyjoin two synth3nf instances over the halves a1..a(ATTRS/2) and the
//             rest, DEPS/2 dependencies each, sub-schemas and dependencies
//             mixed; preserving, but the join of the sub-schemas is lossy (no
//             dependency links the halves). ATTRS >= 4, DEPS >= 4.
//   star, pathchain, revchain, tree, vpartition, lossychain, widerel
//             the shapes of real decompositions, DEPS sub-schemas of one
//             dependency each (widerel: one relation of DEPS + 1 names);
//             ATTRS is not used. See gen/families/families.h.
// The same arguments always give the same file. A summary line goes to
// standard error: sizes, the verdict found by the generator's own
// preservation test, for lossy the position of the first lost dependency, and
// for lossyjoin join=lossy.
//
// --check reads any input file and runs the preservation test on every
// dependency in file order, stopping at the first lost one (slow for big
// files). With --expect the exit code says whether the verdict matched.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "gen/attribute_sets.h"
#include "gen/closure_index.h"
#include "gen/families/families.h"
#include "gen/families/generated.h"
#include "gen/instance_io.h"
#include "gen/preservation_check.h"

namespace {

const char kUsage[] =
    "usage: fdpreserve_gen FAMILY DEPS ATTRS SEED OUTFILE\n"
    "       fdpreserve_gen --check FILE [--expect preserving|lost]\n"
    "\n"
    "Writes a seeded benchmark input for fdpreserve to OUTFILE and prints a\n"
    "summary line to standard error. FAMILY is one of:\n"
    "  synth3nf  3NF synthesis of a Zipf-shaped dependency set (preserving)\n"
    "  lossy     synth3nf with one sub-schema broken; the first lost\n"
    "            dependency comes in the last 4% of the list\n"
    "  chain     cycle a1 -> ... -> aATTRS -> a1 over pair sub-schemas, plus\n"
    "            DEPS dependencies ai -> aj that hold only through the chain\n"
    "  wide      4 to 8 wide overlapping sub-schemas, dependencies that need\n"
    "            several of them (preserving)\n"
    "  lossyjoin two synth3nf instances over disjoint halves of the names, mixed:\n"
    "            preserving, but the join is lossy\n"
    "  star, pathchain, revchain, tree, vpartition, lossychain, widerel\n"
    "            shapes of DEPS small sub-schemas (widerel: one relation of DEPS + 1\n"
    "            names), each holding its dependency; ATTRS is not used\n"
    "The same arguments always give the same file.\n"
    "\n"
    "--check runs the preservation test on every dependency of FILE, in file\n"
    "order, up to the first lost one; --expect sets the exit code to 0 only\n"
    "if the verdict matches.\n";

bool parse_number(const char* text, long long min, long long max, long long* out) {
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || value < min || value > max) return false;
  *out = value;
  return true;
}

int check_file(int argc, char** argv) {
  if (argc != 3 && argc != 5) {
    std::cerr << kUsage;
    return 2;
  }
  std::string expect;
  if (argc == 5) {
    expect = argv[4];
    if (std::string(argv[3]) != "--expect" || (expect != "preserving" && expect != "lost")) {
      std::cerr << kUsage;
      return 2;
    }
  }
  std::ifstream in(argv[2], std::ios::binary);
  if (!in) {
    std::cerr << "fdpreserve_gen: cannot read " << argv[2] << "\n";
    return 2;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Instance inst;
  std::string error;
  if (!parse_instance(text, &inst, &error)) {
    std::cerr << "fdpreserve_gen: " << argv[2] << ": " << error << "\n";
    return 2;
  }
  const int n = static_cast<int>(inst.names.size());
  ClosureIndex index(n, inst.deps);
  PreservationCheck test(n, inst.schemas, &index, /*cache_closures=*/true);
  long long first_lost = 0;
  for (std::size_t i = 0; i < inst.deps.size() && first_lost == 0; ++i) {
    if (!test.preserved(inst.deps[i].lhs, inst.deps[i].rhs)) {
      first_lost = static_cast<long long>(i) + 1;
    }
  }
  const bool preserving = first_lost == 0;
  std::cerr << "check: deps=" << inst.deps.size() << " attrs=" << n
            << " subschemas=" << inst.schemas.size()
            << " verdict=" << (preserving ? "preserving" : "not-preserving");
  if (!preserving) std::cerr << " first_lost=" << first_lost;
  std::cerr << "\n";
  if (expect.empty()) return 0;
  return (expect == "preserving") == preserving ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  try {
    if (argc >= 2 && std::string(argv[1]) == "--check") return check_file(argc, argv);
    if (argc != 6) {
      std::cerr << kUsage;
      return 2;
    }
    const std::string family = argv[1];
    long long deps = 0, attrs = 0, seed = 0;
    if (!parse_number(argv[2], 0, 100'000'000, &deps) ||
        !parse_number(argv[3], 1, 10'000'000, &attrs) ||
        !parse_number(argv[4], 0, LLONG_MAX, &seed)) {
      std::cerr << "fdpreserve_gen: DEPS, ATTRS and SEED must be non-negative integers"
                   " (ATTRS at least 1)\n";
      return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const Generated g =
        generate_family(family, deps, static_cast<int>(attrs), static_cast<std::uint64_t>(seed));
    const std::string text = render_instance(g.instance);
    std::ofstream out(argv[5], std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) {
      std::cerr << "fdpreserve_gen: cannot write " << argv[5] << "\n";
      return 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const std::vector<char> named =
        named_by(g.instance.deps, static_cast<int>(g.instance.names.size()));
    const long long used = std::count(named.begin(), named.end(), 1);
    std::ostringstream line;
    line << "fdpreserve_gen: family=" << family << " seed=" << seed
         << " deps=" << g.instance.deps.size() << " attrs=" << used
         << " subschemas=" << g.instance.schemas.size() << " bytes=" << text.size()
         << " verdict=" << (g.preserving ? "preserving" : "not-preserving");
    if (!g.preserving) {
      line << " first_lost=" << g.first_lost << " ("
           << percent_text(g.first_lost, static_cast<std::int64_t>(g.instance.deps.size()))
           << " of the list)";
    }
    line << " " << g.notes;
    char secs[32];
    std::snprintf(secs, sizeof secs, "%.2f", seconds);
    line << " seconds=" << secs << "\n";
    std::cerr << line.str();
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "fdpreserve_gen: " << e.what() << "\n";
    return 1;
  }
}
