// A cover of the dependencies for the preservation search: a part of them
// that implies all of them, with the few members that need the full search
// picked out.
#ifndef FDPRESERVE_ANALYSIS_COVER_H_
#define FDPRESERVE_ANALYSIS_COVER_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/closure/closure_engine.h"
#include "analysis/closure/dependency_forms.h"
#include "analysis/closure/stop_request.h"
#include "analysis/preservation/reach_search.h"

namespace fdpreserve::core {

struct Cover {
  DependencyIndex index;  // the members: they imply `local` and `open`
  // The positions in `open` of the members from there, the ones whose
  // preservation is in question.
  std::vector<std::uint32_t> open_members;
};

// Dependencies that imply all of `dependencies`: each joins, those with the
// fewest left-side attributes first, unless those that joined before imply
// it, and then with only the part of its right side they do not imply.
// Closures under them are the same as under `dependencies`, and cheaper.
// `stop` is polled between the dependencies' closures.
DependencyIndex implying_subset(const DependencyLists& dependencies, std::size_t attribute_count,
                                StopFlag stop = nullptr);

// The same for all the dependencies of `input`, merged by left side first.
DependencyIndex implying_subset(const InternedInput& input, StopFlag stop = nullptr);

// `local`: dependencies that hold within a sub-schema, merged by left side;
// `open`: the others, merged by left side. The local dependencies, then the
// open ones, each with the fewest left-side attributes first, join the cover
// unless what has joined implies them already. Left sides of several
// attributes are first checked against the closures of their single
// attributes; the classes of `search` answer some checks at once.
Cover build_cover(const DependencyLists& local, const DependencyLists& open,
                  const ReachSearch& search, std::size_t attribute_count);

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_COVER_H_
