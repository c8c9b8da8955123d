/*
 * Pushes a table of differing verdicts into one store and checks that they come back equal, first
 * by index and then by iteration. Since all share the flat lists, a miscounted list in one would
 * shift what the later ones read.
 */
#include "analysis/forms/form_verdicts.h"

#include <gtest/gtest.h>

#include <vector>

namespace fdpreserve::core {

namespace {

FormVerdict verdict(NormalForm form, bool decided, std::vector<std::vector<AttributeId>> keys,
                    bool complete, std::vector<AttributeId> prime,
                    std::vector<AttributeId> undecided) {
  FormVerdict v;
  v.form = form;
  v.decided = decided;
  v.keys.keys = std::move(keys);
  v.keys.complete = complete;
  v.keys.prime = std::move(prime);
  v.keys.prime_undecided = std::move(undecided);
  return v;
}

void expect_same(const FormVerdict& got, const FormVerdict& want) {
  EXPECT_EQ(got.form, want.form);
  EXPECT_EQ(got.decided, want.decided);
  EXPECT_EQ(got.keys.keys, want.keys.keys);
  EXPECT_EQ(got.keys.complete, want.keys.complete);
  EXPECT_EQ(got.keys.prime, want.keys.prime);
  EXPECT_EQ(got.keys.prime_undecided, want.keys.prime_undecided);
  // Stops here on a mismatch, so that the lines below do not read a violation that is absent.
  ASSERT_EQ(got.violation.has_value(), want.violation.has_value());
  if (want.violation) {
    EXPECT_EQ(got.violation->lhs, want.violation->lhs);
    EXPECT_EQ(got.violation->rhs, want.violation->rhs);
    EXPECT_EQ(got.violation->key, want.violation->key);
  }
}

// Every part of a verdict comes back as it went in, whatever the others
// hold: no keys, several, empty lists, violations with and without a key.
TEST(FormVerdicts, GiveBackEachVerdictAsPushed) {
  std::vector<FormVerdict> table;
  table.push_back(verdict(NormalForm::boyce_codd, true, {{0}}, true, {0}, {}));
  // With no keys, the first list of this verdict is already its prime names.
  table.push_back(verdict(NormalForm::first, false, {}, false, {}, {3, 4, 9}));
  // Takes seven lists: three keys, prime, undecided, and the violation's left side and key. They
  // follow the five of the first two verdicts, so the next one starts at list 12.
  FormVerdict third =
      verdict(NormalForm::second, true, {{1, 2}, {2, 5}, {7}}, true, {1, 2, 5, 7}, {});
  third.violation = FormViolation{{2}, 8, {1, 2}};
  table.push_back(third);
  FormVerdict fourth = verdict(NormalForm::third, true, {{4}}, false, {4}, {6});
  // A right side of 0 and an empty key are valid contents; the violation's presence must come from
  // its flag.
  fourth.violation = FormViolation{{5, 6}, 0, {}};
  table.push_back(fourth);
  // One key that is empty, unlike no keys at all: the count is 1 and its list has no names.
  FormVerdict fifth = verdict(NormalForm::first, true, {{}}, true, {}, {});
  fifth.violation = FormViolation{{}, 3, {}};
  table.push_back(fifth);

  FormVerdicts verdicts;
  EXPECT_TRUE(verdicts.empty());
  for (const FormVerdict& v : table)
    verdicts.push_back(v);
  verdicts.shrink_to_fit();
  ASSERT_EQ(verdicts.size(), table.size());
  for (std::size_t s = 0; s < table.size(); ++s) {
    SCOPED_TRACE(s);
    expect_same(verdicts[s], table[s]);
  }
  std::size_t s = 0;
  for (const FormVerdict& v : verdicts)
    expect_same(v, table[s++]);
  // Catches an iteration that ends early, which the comparisons in the loop would miss.
  EXPECT_EQ(s, table.size());
}

}  // namespace

}  // namespace fdpreserve::core
