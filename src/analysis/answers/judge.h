// Judging a student's answers about a decomposition by the definitions,
// never by comparing with one model answer: any minimal cover, any 3NF or
// BCNF decomposition, keys in any order. A wrong answer comes with one
// finding: what is wrong and its proof (a closure, a reached set, the
// chase's tableau, a form's witness).
#ifndef FDPRESERVE_ANALYSIS_ANSWERS_JUDGE_H_
#define FDPRESERVE_ANALYSIS_ANSWERS_JUDGE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/answer_kinds.h"
#include "analysis/closure/stop_request.h"
#include "analysis/forms/normal_forms.h"
#include "model/interned.h"

namespace fdpreserve::core {

// A dependency as an answer gives it: both sides sorted, each id once.
struct IdDependency {
  std::vector<AttributeId> lhs;
  std::vector<AttributeId> rhs;

  bool operator==(const IdDependency&) const = default;
  // Written out: the page's C++ library has no three-way comparison of vectors.
  bool operator<(const IdDependency& other) const {
    return lhs != other.lhs ? lhs < other.lhs : rhs < other.rhs;
  }
};

enum class FindingKind : std::uint8_t {
  unanswered,          // the empty answer where one is owed
  undecided,           // the work budget left the truth open
  lost_dependency,     // dependency `index` is lost: `set` reached, `other` missing
  nothing_lost,        // every dependency is preserved
  not_in_input,        // `lhs` -> `rhs` is no dependency of the input
  not_lost,            // dependency `index` is not lost: `status` (local: in sub-schema `part`)
  lossy,               // no row of the chase becomes whole: `tableau` over `set`, rows `rows`
  lossless_row,        // row `index` of the chase becomes whole
  missing_key,         // `set` is a key the answer lacks
  not_minimal_key,     // `set` holds the key `other`
  no_key,              // `set` is no superkey: its closure `other`
  form_too_high,       // sub-schema `index` is in `form` and no higher: `violation`
  form_too_low,        // sub-schema `index` is in `form`
  not_implied,         // the input's `lhs` -> `rhs` does not follow from the cover: closure `set`
  not_following,       // the cover's `lhs` -> `rhs` does not follow from the input: closure `set`
  redundant,           // the cover's `lhs` -> `rhs` follows from the rest: closure `set`
  extraneous,          // name `other[0]` of the left side of `lhs` -> `rhs`: closure `set`
  left_side_repeated,  // left side `lhs` more than once, some right side of several names
  uncovered,           // names `set` of R in no part
  outside,             // names `set` of the parts outside R
  part_form,           // part `index` is in `form`, below `goal`: `violation`
};

struct Finding {
  FindingKind kind = FindingKind::unanswered;
  std::size_t index = 0;
  std::size_t part = 0;
  std::vector<AttributeId> lhs;
  std::vector<AttributeId> rhs;
  std::vector<AttributeId> set;
  std::vector<AttributeId> other;
  DependencyStatus status = DependencyStatus::trivial;
  NormalForm form = NormalForm::first;
  NormalForm goal = NormalForm::first;
  std::optional<FormViolation> violation;
  std::vector<std::vector<AttributeId>> rows;  // lossy: the sub-schemas or parts
  std::vector<std::uint32_t> tableau;          // lossy: row by row, as ChaseResult's; may be empty
};

// The verdict on one answer: right, or wrong with its finding.
struct Judgement {
  std::optional<Finding> wrong;
  bool right() const { return !wrong; }
};

// Judges answers on `input` with its analysis (analyse_decomposition, the
// steps of derived dependencies not needed). `budget` and `stop` as there:
// a design answer is analysed as a decomposition of its own.
class Judge {
 public:
  Judge(const InternedInput& input, const Analysis& analysis, std::uint64_t budget,
        StopFlag stop = nullptr);

  // R: the names of the sub-schemas, sorted, each once.
  const std::vector<AttributeId>& relation() const { return relation_; }

  Judgement preserving(bool yes) const;
  Judgement lossless(bool yes) const;
  // Exactly the lost dependencies, each matched with the input's by its sides
  // as sets.
  Judgement lost(std::span<const IdDependency> listed) const;
  // Exactly the keys of R.
  Judgement keys(std::span<const std::vector<AttributeId>> sets) const;
  // The highest form of sub-schema `schema`.
  Judgement form(std::size_t schema, NormalForm form) const;
  // Equivalent to the input's dependencies and minimal: one name on each
  // right side, or right sides merged by left side that split to a minimal
  // cover.
  Judgement cover(std::span<const IdDependency> cover) const;
  // `goal` third: the parts cover R, join losslessly, preserve the
  // dependencies and are each in 3NF; boyce_codd: the same, each in BCNF,
  // preservation not asked.
  Judgement design(std::span<const std::vector<AttributeId>> parts, NormalForm goal) const;

 private:
  const InternedInput& input_;
  const Analysis& analysis_;
  std::uint64_t budget_;
  StopFlag stop_;
  std::vector<AttributeId> relation_;
};

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_ANSWERS_JUDGE_H_
