// Dependency statements: AB -> C; A -> B, C -> D; F = {A -> B, ...}.
#include "formats/letters_parser.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <utility>

namespace fdpreserve::formats::letters {
using namespace core;

// Needs a span with an arrow, which run() has checked. Only a name, its '=' and the outer braces
// are dropped here, so `arrows` is never empty and arrows.front() is valid.
Failure Parser::dependency_statement(TokenSpan span, LettersInput& input) {
  auto [first, last] = span;
  if (last - first >= 2 && is(first, TokenKind::word) && is(first + 1, TokenKind::equals))
    first += 2;
  if (first < last && is(first, TokenKind::open_brace)) {
    const std::size_t close = closing(first);
    // The brace opened at the start must close at the very end of the statement; in {A -> B} C the
    // error stands at C.
    if (close + 1 != last) return error_at(end_token(close + 1), LettersProblem::expected_end);
    ++first;
    --last;
  }
  // From here on only words, arrows and separators remain. split_between() depends on this: its
  // loop would not move past a token of another kind.
  for (std::size_t i = first; i < last; ++i) {
    if (!is(i, TokenKind::word) && !is(i, TokenKind::arrow) && !is_separator(i))
      return error_at(at(i), LettersProblem::expected_attribute);
  }
  std::vector<std::size_t> arrows;
  for (std::size_t i = first; i < last; ++i) {
    if (is(i, TokenKind::arrow)) arrows.push_back(i);
  }
  // Each dependency's left side begins where the separator before it ends.
  std::vector<std::size_t> begins;
  std::size_t lhs_begin = first;
  if (Failure failure = left_side_start(first, arrows.front(), lhs_begin)) return failure;
  begins.push_back(lhs_begin);
  for (std::size_t k = 1; k < arrows.size(); ++k) {
    std::size_t next = 0;
    if (Failure failure = split_between(arrows[k - 1], arrows[k], next)) return failure;
    begins.push_back(next);
  }
  for (std::size_t k = 0; k < arrows.size(); ++k) {
    // For A -> B, C -> D the tokens are numbered 0 to 6 and `begins` is 0 and 4. The first right
    // side is then [2, 4), which includes the comma; side() skips it.
    const std::size_t rhs_end = k + 1 < arrows.size() ? begins[k + 1] : last;
    // A multivalued dependency is read as a functional one, then moved.
    FunctionalDependency dependency;
    if (Failure failure = side(begins[k], arrows[k], dependency.lhs)) return failure;
    if (dependency.lhs.empty()) return error_at(at(arrows[k]), LettersProblem::expected_left_side);
    std::size_t end = rhs_end;
    if (k + 1 == arrows.size()) {
      // Only the last right side has no following left side to bound it, so its end is searched
      // for separately.
      if (Failure failure = last_right_side_end(arrows[k] + 1, last, end)) return failure;
    }
    if (Failure failure = side(arrows[k] + 1, end, dependency.rhs)) return failure;
    if (dependency.rhs.empty()) {
      return error_at(end_token(k + 1 < arrows.size() ? arrows[k + 1] : arrows[k] + 1),
                      LettersProblem::expected_right_side);
    }
    // A left side may have a stray comma before it, so the line is taken from its first word. The
    // loop ends because the left side was found not to be empty.
    std::size_t word = begins[k];
    while (!is(word, TokenKind::word))
      ++word;
    // Each kind goes to its own list together with its line, which keeps the dependencies and
    // their lines at equal indexes.
    if (is_multivalued_arrow(at(arrows[k]).text)) {
      input.multivalued.push_back(
          MultivaluedDependency{std::move(dependency.lhs), std::move(dependency.rhs)});
      input.multivalued_lines.push_back(at(word).line);
      continue;
    }
    input.dependencies.push_back(std::move(dependency));
    input.dependency_lines.push_back(at(word).line);
  }
  return std::nullopt;
}

Failure Parser::side_words(const std::vector<Token>& tokens, std::size_t first, std::size_t last,
                           AttributeList& attributes) {
  for (std::size_t i = first; i < last; ++i) {
    if (tokens[i].kind != TokenKind::word) continue;
    if (Failure failure = split_attributes(tokens[i], attributes)) return failure;
  }
  return std::nullopt;
}

Failure Parser::side(std::size_t first, std::size_t last, AttributeList& attributes) const {
  return side_words(tokens_, first, last, attributes);
}

// Each ';' or line end moves `begin` past itself, so ; A -> B starts at A. In A; B -> C a word was
// already seen when the ';' comes, and A is the error.
Failure Parser::left_side_start(std::size_t first, std::size_t arrow, std::size_t& begin) const {
  begin = first;
  std::optional<std::size_t> first_word;
  for (std::size_t i = first; i < arrow; ++i) {
    if (is_hard_separator(i)) {
      begin = i + 1;
      if (first_word) return error_at(at(*first_word), LettersProblem::no_arrow);
    } else if (is(i, TokenKind::word) && !first_word) {
      first_word = i;
    }
  }
  return std::nullopt;
}

// Commas do not end the side: A -> B, C has both B and C on the right. A -> B; is accepted, while
// A -> B; C fails at C.
Failure Parser::last_right_side_end(std::size_t first, std::size_t last, std::size_t& end) const {
  end = first;
  while (end < last && !is_hard_separator(end))
    ++end;
  for (std::size_t j = end; j < last; ++j) {
    if (is(j, TokenKind::word)) return error_at(at(j), LettersProblem::no_arrow);
  }
  return std::nullopt;
}

// A ';' or line end decides the split whenever there is one, and commas then belong to the sides:
// A -> B, C; D -> E splits before D. Only without one does a comma count as the separator.
Failure Parser::split_between(std::size_t arrow, std::size_t next_arrow, std::size_t& begin) const {
  std::vector<TokenSpan> hard_runs;
  std::vector<TokenSpan> comma_runs;  // between two words
  std::optional<std::size_t> previous_word;
  std::size_t words = 0;
  for (std::size_t i = arrow + 1; i < next_arrow;) {
    if (is(i, TokenKind::word)) {
      previous_word = i;
      ++words;
      ++i;
      continue;
    }
    std::size_t run_end = i;
    bool hard = false;
    // Neighbouring separators form one run, and a single ';' or line end makes the whole run hard,
    // so ", ;" separates as ';' does.
    while (run_end < next_arrow && is_separator(run_end)) {
      hard = hard || is_hard_separator(run_end);
      ++run_end;
    }
    if (hard) {
      // A comma run before the first word or right before the next arrow cannot split two sides
      // and is not counted.
      hard_runs.emplace_back(i, run_end);
    } else if (previous_word && run_end < next_arrow) {
      comma_runs.emplace_back(i, run_end);
    }
    i = run_end;
  }
  if (words == 0) return error_at(at(next_arrow), LettersProblem::expected_right_side);
  if (!hard_runs.empty()) {
    // A -> ; B -> C has a word between the arrows, but none before the ';', so the first right
    // side is missing.
    const bool right_side =
        std::any_of(tokens_.begin() + static_cast<std::ptrdiff_t>(arrow + 1),
                    tokens_.begin() + static_cast<std::ptrdiff_t>(hard_runs.front().first),
                    [](const Token& t) { return t.kind == TokenKind::word; });
    if (!right_side)
      return error_at(at(hard_runs.front().first), LettersProblem::expected_right_side);
    // In A -> B; C; D -> E, C stands between the first and the last hard run and has no arrow of
    // its own.
    for (std::size_t i = hard_runs.front().second; i < hard_runs.back().first; ++i) {
      if (is(i, TokenKind::word)) return error_at(at(i), LettersProblem::no_arrow);
    }
    // When nothing follows the last run, as in A -> B; -> C, `begin` is the next arrow itself.
    // dependency_statement() then finds the empty left side and reports it.
    begin = hard_runs.back().second;
    return std::nullopt;
  }
  // A -> B, C, D -> E could be split at either comma; the error stands at the second.
  if (comma_runs.size() > 1)
    return error_at(at(comma_runs[1].first), LettersProblem::ambiguous_comma);
  if (comma_runs.empty()) {
    // The second word of the segment, or the next arrow.
    std::size_t second = next_arrow;
    std::size_t seen = 0;
    for (std::size_t i = arrow + 1; i < next_arrow; ++i) {
      if (is(i, TokenKind::word) && ++seen == 2) {
        second = i;
        break;
      }
    }
    // A -> B C -> D is reported at C, A -> B -> C at the second arrow.
    return error_at(at(second), LettersProblem::expected_separator);
  }
  begin = comma_runs.front().second;
  return std::nullopt;
}

}  // namespace fdpreserve::formats::letters
