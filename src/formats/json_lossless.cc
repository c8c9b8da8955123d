/*
 * Streams the attribute names and the outcome of the lossless join test, with tableau, steps and
 * repair, through the JsonWriter. The two small functions turn the repair's result into JSON
 * literals, which keeps other writers of these members in agreement.
 */
#include "formats/json_lossless.h"

namespace fdpreserve::formats {
using namespace core;

const char* repair_holds_json(const LosslessExplanation& lossless) {
  // The basis is tested first: with the theorem standing in, the flag is not reported, whatever it
  // holds.
  if (lossless.repair_basis == RepairBasis::theorem) return "null";
  return lossless.repair_holds ? "true" : "false";
}

const char* repair_basis_json(RepairBasis basis) {
  return basis == RepairBasis::theorem ? "\"theorem\"" : "\"checked\"";
}

void write_lossless_json(JsonWriter& json, const LosslessExplanation& lossless) {
  const ChaseResult& chase = lossless.chase;
  Output& o = json.out();
  o << ",\n \"attributes\": ";
  json.names(chase.attributes);
  o << ",\n \"lossless\": {\"holds\": "
    << (chase.lossless ? (*chase.lossless ? "true" : "false") : "null")
    << ", \"decided\": " << json_boolean(chase.decided) << ", \"row\": ";
  if (chase.whole_row) {
    // Stored rows count from 0, written ones from 1.
    o << std::size_t{*chase.whole_row} + 1;
  } else {
    o << "null";
  }
  o << ", \"decided_by\": "
    << (!chase.lossless        ? "null"
        : chase.by_quick_tests ? "\"quick\""
                               : "\"chase\"");
  o << ", \"counterexample\": ";
  // A lossy join has columns: with none, every row is whole.
  if (chase.lossless == false && !chase.tableau.empty()) {
    const std::size_t width = chase.attributes.size();
    o << '[';
    for (std::size_t i = 0; i < chase.tableau.size(); ++i) {
      // Cells lie row by row. With width 2, cell 0 opens the first row, cell 2 closes it and opens
      // the second, and cells 1 and 3 take a comma.
      if (i % width == 0) {
        o << (i == 0 ? "[" : "], [");
      } else {
        o << ", ";
      }
      o << std::size_t{chase.tableau[i]};
    }
    o << "]]";
  } else {
    o << "null";
  }
  o << ",\n  \"steps\": [";
  // Steps keep their stored order; no steps give [].
  for (std::size_t s = 0; s < chase.steps.size(); ++s) {
    const ChaseStep& step = chase.steps[s];
    o << (s > 0 ? ", " : "") << "{\"rows\": [" << std::size_t{step.first_row} + 1 << ", "
      << std::size_t{step.second_row} + 1 << "], \"agree\": ";
    json.names(step.agree);
    o << ", \"equated\": ";
    json.names(step.equated);
    o << '}';
  }
  o << "], \"steps_complete\": " << (chase.steps_complete ? "true" : "false") << ",\n  \"key\": ";
  json.names(lossless.key);
  o << ", \"repair\": ";
  json.name_lists(lossless.repair);
  o << ", \"repair_holds\": " << repair_holds_json(lossless)
    << ", \"repair_basis\": " << repair_basis_json(lossless.repair_basis) << '}';
}

}  // namespace fdpreserve::formats
