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

// The work of the checks in implying_subset, per id of the dependencies'
// sides and per name: a check costs the closure it takes, and when long
// closures follow one another (a long chain and a dependency with an empty
// left side, say) their sum grows with the square of the input.
inline constexpr std::uint64_t kImplyingWorkPerId = 64;

// Dependencies that imply all of `dependencies`: each joins, those with the
// fewest left-side attributes first, unless those that joined before imply
// it, and then with only the part of its right side they do not imply.
// Closures under them are the same as under `dependencies`, and cheaper.
// The checks share `work_per_id` units per id of the sides and per name (one
// unit per closure begun, name arrived or dependency fired or looked at);
// once these are used, the check at hand ends where it is and the rest join
// without one. The count misses a left side's other names arriving through
// the engine's waiting lists, so long left sides can still cost more than
// the bound. Past the bound the subset may keep a dependency that the ones
// before it imply: it still implies them all, but it need not be the same
// as the unbounded subset, nor what a minimal cover built on it picks.
// `stop` is polled between the dependencies' closures.
DependencyIndex implying_subset(const DependencyLists& dependencies, std::size_t attribute_count,
                                StopFlag stop = nullptr,
                                std::uint64_t work_per_id = kImplyingWorkPerId);

// The same for all the dependencies of `input`, merged by left side first.
DependencyIndex implying_subset(const InternedInput& input, StopFlag stop = nullptr,
                                std::uint64_t work_per_id = kImplyingWorkPerId);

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
