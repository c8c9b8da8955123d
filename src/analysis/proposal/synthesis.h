// The 3NF synthesis: from a minimal cover of the dependencies on R, one
// sub-schema per left side, holding it and all its right sides; then a key
// of R as a sub-schema of its own when no sub-schema is a superkey of R; and
// last, every sub-schema that another holds left out. The result preserves
// the dependencies on R (each cover member lies within a sub-schema), its
// join is lossless (some sub-schema is a superkey of R), and every
// sub-schema is in 3NF.
#ifndef FDPRESERVE_ANALYSIS_SYNTHESIS_H_
#define FDPRESERVE_ANALYSIS_SYNTHESIS_H_

#include <span>

#include "analysis/closure/closure_engine.h"
#include "analysis/closure/dependency_forms.h"
#include "model/id_lists.h"

namespace fdpreserve::core {

struct Synthesis {
  IdLists schemas;  // each sorted; in the order of the cover's left sides
  // The last sub-schema is a key of R added. With a cover cut short, names
  // of R that no member names join it too.
  bool key_added = false;
};

// `cover` sorted by left side, as minimal_cover gives it; `relation` sorted,
// each id once; `closure` runs under all the input's dependencies (names
// outside R may take part) and `on_some_right_side` is brought_in() of its
// index.
Synthesis synthesize_third_normal_form(const DependencyLists& cover,
                                       std::span<const AttributeId> relation,
                                       ClosureComputer& closure,
                                       std::span<const char> on_some_right_side);

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_SYNTHESIS_H_
