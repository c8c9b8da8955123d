// A BCNF decomposition of R: a sub-schema S that is not in BCNF is split on a
// dependency X -> A that breaks it (X within S, A in S outside X, X no
// superkey of S) into X ∪ (cl(X) ∩ S) and S without the names X reaches; the
// two share X, which reaches all of the first, so every split, and the whole
// decomposition, has a lossless join. Sub-schemas that another holds are left
// out at the end.
//
// Breaking dependencies are looked for in this order, each search only when
// the ones before found none, all but the third of polynomial work:
// - a left side of the cover of R within S whose closure holds more of S but
//   not all of it;
// - a proof that S is in BCNF when the dependencies touch it only from
//   within (bcnf_from_within.h);
// - a name b of S that the rest of S reaches: S \ {b} -> b, its left side
//   reduced to a minimal one, breaks BCNF unless that is a superkey; with no
//   such name S is in BCNF;
// - the normal-form search (normal_forms.h) under its budget;
// - when that budget runs out: when no pair A, B of S has A in
//   cl(S \ {A, B}), S is in BCNF; a pair whose set reaches A but not B gives
//   a breaking dependency; otherwise names are taken out of a copy Y of S
//   while such a pair remains, which leaves Y in BCNF with Y \ {A} -> A, and
//   S splits into Y and S \ {A}, lossless too.
#ifndef FDPRESERVE_ANALYSIS_BCNF_DECOMPOSITION_H_
#define FDPRESERVE_ANALYSIS_BCNF_DECOMPOSITION_H_

#include <cstdint>
#include <span>

#include "analysis/closure/closure_engine.h"
#include "analysis/closure/dependency_forms.h"
#include "analysis/closure/stop_request.h"
#include "model/id_lists.h"

namespace fdpreserve::core {

// `cover` a minimal cover of the dependencies on `relation` (sorted, each id
// once); `closure` runs under all the input's dependencies. `budget` is the
// work of the normal-form search for each sub-schema. The sub-schemas come
// sorted, in the order they were found to be in BCNF. `stop` is polled
// through the budget of each search.
IdLists decompose_into_bcnf(const DependencyLists& cover, std::span<const AttributeId> relation,
                            ClosureComputer& closure, std::uint64_t budget,
                            StopFlag stop = nullptr);

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_BCNF_DECOMPOSITION_H_
