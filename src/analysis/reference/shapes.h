// The shapes that real decompositions have, at any size: a star (one wide
// table split vertically), a chain and the chain reversed, a random tree,
// a vertical partition, a lossy chain, and one wide relation. For the tests
// that compare the quick tests and the shortcuts with the definitions.
#ifndef FDPRESERVE_ANALYSIS_SHAPES_H_
#define FDPRESERVE_ANALYSIS_SHAPES_H_

#include <cstdint>
#include <random>
#include <vector>

#include "model/types.h"

namespace fdpreserve::core {

enum class Shape : std::uint8_t {
  star,            // (H, X_i), H -> X_i
  chain,           // (A_i, A_i+1), A_i -> A_i+1
  reversed_chain,  // (A_i, A_i+1), A_i+1 -> A_i
  tree,            // (N_parent, N_child), N_parent -> N_child, parents drawn at random
  vertical,        // (K1, K2, X_i), K1, K2 -> X_i, and (X_i, W_i), X_i -> W_i
  lossy_chain,     // the chain with single-name sub-schemas of new names, one per 100 or so
  wide,            // one relation (H, X_1..X_n), H -> X_i
};

inline constexpr Shape kShapes[] = {Shape::star, Shape::chain,    Shape::reversed_chain,
                                    Shape::tree, Shape::vertical, Shape::lossy_chain,
                                    Shape::wide};

const char* shape_name(Shape shape);

struct ShapeInput {
  Decomposition decomposition;
  DependencySet dependencies;
  bool lossless = true;  // what the shape has by construction
};

// About `n` sub-schemas (`n` names for the wide relation); the tree and the
// places of the lossy chain's single names are drawn from `random`.
ShapeInput shape_input(Shape shape, int n, std::mt19937& random);

// One row that grows through `m` closures, each over a larger part of one
// sub-schema: (D_0, ..., D_m-1, X_0), (X_1, ..., X_m, Z), and for k = 1..m
// (X_k-1, D_m-k, X_k) with X_k-1, D_m-k -> X_k, and X_m -> Z. Lossless: the
// first row, the only one that holds every D when m > 1, becomes whole.
ShapeInput row_chain_input(int m);

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_SHAPES_H_
