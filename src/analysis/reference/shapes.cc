/*
 * Builds test inputs whose losslessness is known from how they are made, so the analysis can be
 * held against it. Most shapes grow by one helper call per step, which adds a sub-schema together
 * with the dependency that lies inside it. Names are a prefix and a number, so equal numbers link
 * the pieces. Only the tree and the lossy chain draw from the generator.
 */
#include "analysis/reference/shapes.h"

#include <algorithm>
#include <string>

namespace fdpreserve::core {

namespace {

Attribute named(const char* prefix, int i) {
  Attribute name(prefix);
  name += std::to_string(i);
  return name;
}

void add(ShapeInput& input, AttributeList schema, AttributeList lhs, AttributeList rhs) {
  input.decomposition.push_back(std::move(schema));
  input.dependencies.push_back({std::move(lhs), std::move(rhs), 0});
}

}  // namespace

const char* shape_name(Shape shape) {
  switch (shape) {
    case Shape::star:
      return "star";
    case Shape::chain:
      return "chain";
    case Shape::reversed_chain:
      return "reversed chain";
    case Shape::tree:
      return "tree";
    case Shape::vertical:
      return "vertical partition";
    case Shape::lossy_chain:
      return "lossy chain";
    case Shape::wide:
      return "wide relation";
  }
  // Reached only by a value outside the enumerators.
  return "";
}

ShapeInput shape_input(Shape shape, int n, std::mt19937& random) {
  ShapeInput input;
  switch (shape) {
    case Shape::star:
      for (int i = 1; i <= n; ++i)
        add(input, {"H", named("X", i)}, {"H"}, {named("X", i)});
      break;
    case Shape::chain:
    case Shape::lossy_chain:
      for (int i = 0; i < n; ++i)
        add(input, {named("A", i), named("A", i + 1)}, {named("A", i)}, {named("A", i + 1)});
      if (shape == Shape::lossy_chain) {
        // One more single than n / 100: n = 250 inserts Z0, Z1 and Z2. No dependency mentions a Z,
        // so the chase cannot spread them to other rows.
        for (int j = 0; j <= n / 100; ++j) {
          // The size is read again for each draw because the list grows; the + 1 allows a place at
          // the end.
          const auto at = static_cast<std::ptrdiff_t>(random() % (input.decomposition.size() + 1));
          input.decomposition.insert(input.decomposition.begin() + at, {named("Z", j)});
        }
        input.lossless = false;
      }
      break;
    case Shape::reversed_chain:
      for (int i = 0; i < n; ++i)
        add(input, {named("A", i), named("A", i + 1)}, {named("A", i + 1)}, {named("A", i)});
      break;
    case Shape::tree:
      for (int i = 1; i <= n; ++i) {
        // The parent is one of 0..i-1, a node that already exists, so the tree stays connected; i
        // = 1 must take N0.
        const auto parent = static_cast<int>(random() % static_cast<unsigned>(i));
        add(input, {named("N", parent), named("N", i)}, {named("N", parent)}, {named("N", i)});
      }
      break;
    case Shape::vertical:
      // Each round adds two sub-schemas, so n = 7 gives six; n = 1 still gives one pair.
      for (int i = 1; i <= std::max(1, n / 2); ++i) {
        add(input, {"K1", "K2", named("X", i)}, {"K1", "K2"}, {named("X", i)});
        add(input, {named("X", i), named("W", i)}, {named("X", i)}, {named("W", i)});
      }
      break;
    case Shape::wide: {
      AttributeList all = {"H"};
      for (int i = 1; i <= n; ++i) {
        all.push_back(named("X", i));
        input.dependencies.push_back({{"H"}, {named("X", i)}, 0});
      }
      input.decomposition.push_back(std::move(all));
      break;
    }
  }
  return input;
}

ShapeInput row_chain_input(int m) {
  ShapeInput input;
  AttributeList first;
  for (int i = 0; i < m; ++i)
    first.push_back(named("D", i));
  first.push_back(named("X", 0));
  AttributeList second;
  for (int i = 1; i <= m; ++i)
    second.push_back(named("X", i));
  second.emplace_back("Z");
  input.decomposition = {std::move(first), std::move(second)};
  for (int k = 1; k <= m; ++k) {
    // The D names are used from the last to the first: with m = 3, X0,D2 -> X1, then X1,D1 -> X2,
    // then X2,D0 -> X3.
    add(input, {named("X", k - 1), named("D", m - k), named("X", k)},
        {named("X", k - 1), named("D", m - k)}, {named("X", k)});
  }
  input.dependencies.push_back({{named("X", m)}, {"Z"}, 0});
  return input;
}

}  // namespace fdpreserve::core
