#include "analysis/analysis.h"

Analysis analyse_decomposition(const InternedInput& input, bool derived_steps) {
  Analysis analysis;
  analysis.preservation = explain_preservation(input, derived_steps);
  analysis.lossless = explain_lossless_join(input, analysis.preservation);
  return analysis;
}
