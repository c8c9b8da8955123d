/*
 * Reads a text of answers, one question to a line, into records that hold the parsed answer or the
 * place and cause of the first thing that could not be read. read_answers splits the text and
 * gives each line that is neither blank nor a comment to its own LineReader, which finds the
 * question before the colon and lets its topic choose the parser for the rest. Sets and
 * dependencies have two grammars, chosen by `letters`. A parser that fails marks the record and
 * returns false at once, so what it had read before may remain there, and the following lines are
 * still read.
 */
#include "formats/answers_reader.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>
#include <utility>

#include "formats/letters_reader.h"

namespace fdpreserve::formats {

namespace {

// The carriage return counts as a blank, so lines ended by CR LF read like those ended by LF.
bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// In UTF-8 every byte of a character after its first has the form 10xxxxxx.
bool is_continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U;
}

// ASCII only, whatever the locale: no byte of an accented character counts as a letter.
bool is_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// `text` in lower case, the accented capitals of Hungarian included, so that
// question words and keywords are read in any case.
std::string folded(std::string_view text) {
  // Changes bytes in place and keeps the length, which question_word needs for its error places.
  // É, the bytes C3 89, becomes C3 A9; Ő, C5 90, becomes C5 91.
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(out[i]);
    if (c >= 'A' && c <= 'Z') {
      out[i] = static_cast<char>(c - 'A' + 'a');
    } else if (i + 1 < out.size()) {
      const auto next = static_cast<unsigned char>(out[i + 1]);
      // U+00C0..U+00DE but U+00D7, and Ő, Ű: their small letter is one above.
      if (c == 0xC3 && next >= 0x80 && next <= 0x9E && next != 0x97) {
        out[i + 1] = static_cast<char>(next + 0x20);
      } else if (c == 0xC5 && (next == 0x90 || next == 0xB0)) {
        out[i + 1] = static_cast<char>(next + 1);
      }
    }
  }
  return out;
}

// The result still points into the caller's text, so its data() can be turned back into a position
// there.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back()))
    text.remove_suffix(1);
  return text;
}

// `text` must be in lower case, since it is compared with folded input.
struct Word {
  const char* text;
  Topic topic;
};

// The words for Topic::form are matched as prefixes with a number behind them, all others as a
// whole.
constexpr std::array<Word, 14> kWords = {{
    {"preserving", Topic::preserving},
    {"függőségőrző", Topic::preserving},
    {"lost", Topic::lost},
    {"elvész", Topic::lost},
    {"lossless", Topic::lossless},
    {"veszteségmentes", Topic::lossless},
    {"keys", Topic::keys},
    {"kulcsok", Topic::keys},
    {"cover", Topic::cover},
    {"fedés", Topic::cover},
    {"3nf", Topic::third},
    {"bcnf", Topic::bcnf},
    {"form", Topic::form},
    {"normálforma", Topic::form},
}};

// One line being read: byte positions into it, columns counted in
// characters.
class LineReader {
 public:
  // The line is kept as a view and `ids` as a reference, so both must outlive the reader. A reader
  // serves one line, because answer_ is filled in place.
  LineReader(std::string_view line, std::size_t number,
             const std::unordered_map<std::string_view, AttributeId>& ids, std::size_t schema_count,
             bool letters)
      : line_(line), ids_(ids), schema_count_(schema_count), letters_(letters) {
    answer_.line = number;
  }

  WrittenAnswer read(std::size_t start);

 private:
  std::size_t column(std::size_t at) const {
    // Counts the characters that begin before `at`, from 1. In "fedés: A" the colon stands at byte
    // offset 6 and in column 6, not 7, since é takes two bytes.
    std::size_t column = 1;
    for (std::size_t i = 0; i < at && i < line_.size(); ++i) {
      if (!is_continuation(line_[i])) ++column;
    }
    return column;
  }
  // Marks the line unreadable at byte `at`; false, for the callers to pass up.
  bool fail(std::size_t at, Unreadable why, std::string_view found = {}) {
    answer_.column = column(at);
    answer_.unreadable = why;
    // Copied, so that the answer does not depend on the line's text.
    answer_.found = std::string(found);
    return false;
  }
  std::size_t skip_blanks(std::size_t at) const {
    while (at < line_.size() && is_blank(line_[at]))
      ++at;
    return at;
  }
  // Whether line_[begin, end), trimmed, is a question; when it is none and
  // `mark`, the line is marked unreadable.
  bool question_word(std::size_t begin, std::size_t end, bool mark);
  bool answer(std::size_t begin);
  bool yes_no(std::size_t begin, std::string_view text);
  bool form(std::size_t begin, std::string_view text);
  // The id of the name line_[begin, end), which is not empty.
  bool name(std::size_t begin, std::size_t end, std::vector<AttributeId>& into);
  bool standard_sets(std::size_t begin);
  bool standard_dependencies(std::size_t begin);
  // Names separated by ',' in line_[begin, end), at least one unless
  // `may_be_empty`.
  bool standard_names(std::size_t begin, std::size_t end, bool may_be_empty,
                      std::vector<AttributeId>& into);
  bool letters_sets(std::size_t begin);
  bool letters_dependencies(std::size_t begin);

  std::string_view line_;
  const std::unordered_map<std::string_view, AttributeId>& ids_;
  std::size_t schema_count_;
  bool letters_;
  WrittenAnswer answer_;
};

// Splits at the first colon; later ones belong to the answer.
WrittenAnswer LineReader::read(std::size_t start) {
  const std::size_t colon = line_.find(':', start);
  if (colon == std::string_view::npos) {
    // A question word is one word or two ("form 2"): when the line begins
    // with one, the longer, before a blank, its colon is missing; otherwise
    // the word is unknown. Only those two prefixes are tried, so a long line
    // costs its length once.
    std::array<std::size_t, 2> ends{};
    std::size_t words = 0;
    // For "form 2 BCNF" the ends are 4 and 6, which give the prefixes "form" and "form 2".
    for (std::size_t at = start; words < ends.size() && at < line_.size();) {
      const std::size_t blank = std::min(line_.find_first_of(" \t", at), line_.size());
      ends[words++] = blank;
      at = std::min(line_.find_first_not_of(" \t", blank), line_.size());
    }
    // In "form 2 BCNF" the longer prefix matches, and the missing colon is reported where BCNF
    // begins, in column 8. In "keys AB" the longer one fails and "keys" matches. A match also
    // stores the question, so the record still tells which one lacks its colon.
    for (std::size_t w = words; w-- > 0;) {
      if (question_word(start, ends[w], false)) {
        fail(skip_blanks(ends[w]), Unreadable::no_colon);
        return answer_;
      }
    }
    // Called for the mark it leaves; the result is not needed.
    question_word(start, line_.size(), true);
    return answer_;
  }
  if (!question_word(start, colon, true)) return answer_;
  answer(colon + 1);
  return answer_;
}

// Compares one stretch of the line with kWords and stores the question on a match. `mark` is false
// while read tries prefixes, so that a failed try leaves no error behind.
bool LineReader::question_word(std::size_t begin, std::size_t end, bool mark) {
  const std::string_view head = trimmed(line_.substr(begin, end - begin));
  const std::string word = folded(head);
  for (const Word& known : kWords) {
    const std::string_view text = known.text;
    if (known.topic != Topic::form) {
      if (word == text) {
        answer_.question = AnswerQuestion{known.topic, 0};
        return true;
      }
      continue;
    }
    // form 2, form R2, normálforma 2: blanks and an R before the number.
    if (word.compare(0, text.size(), text) != 0) continue;
    std::size_t at = text.size();
    while (at < word.size() && is_blank(word[at]))
      ++at;
    if (at < word.size() && word[at] == 'r') ++at;
    const std::size_t digits = at;
    while (at < word.size() && is_digit(word[at]))
      ++at;
    // Without a number up to the end this is no form question: "formal" and a bare "form" end as
    // unknown questions.
    if (at != word.size() || at == digits) continue;
    const std::string_view number = std::string_view(word).substr(digits);
    std::size_t value = 0;
    bool too_big = false;
    // The value stops growing once it is past the schema count, so a long run of digits cannot
    // overflow. With 3 schemas, "12" goes 1, then 12, and is refused below; "999" stays at 9 and
    // is refused as too big.
    for (char c : number) {
      too_big = too_big || value > schema_count_;
      value = too_big ? value : value * 10 + static_cast<std::size_t>(c - '0');
    }
    if (too_big || value == 0 || value > schema_count_) {
      // Folding keeps byte lengths, so `digits` is a place in the line too.
      const std::size_t head_begin = static_cast<std::size_t>(head.data() - line_.data());
      if (mark) fail(head_begin + digits, Unreadable::no_schema, number);
      return false;
    }
    // Written from 1, stored from 0. Zero was refused above, so the subtraction cannot wrap.
    answer_.question = AnswerQuestion{Topic::form, value - 1};
    return true;
  }
  if (mark) {
    const std::size_t at = skip_blanks(begin);
    fail(at, Unreadable::unknown_question, head);
  }
  return false;
}

// Must run after question_word has succeeded, since the switch below reads the question stored
// there.
bool LineReader::answer(std::size_t begin) {
  const std::size_t first = skip_blanks(begin);
  const std::string_view text = trimmed(line_.substr(begin));
  const std::string word = folded(text);
  // Applies to every topic and comes before any name is looked up, so a lone "none" is an empty
  // answer even if an attribute has that name.
  if (text.empty() || word == "none" || word == "nincs") {
    answer_.empty = true;
    return true;
  }
  switch (answer_.question->topic) {
    case Topic::preserving:
    case Topic::lossless:
      return yes_no(first, word);
    case Topic::form:
      return form(first, text);
    case Topic::keys:
    case Topic::third:
    case Topic::bcnf:
      // The list parsers get `begin` and not the trimmed text, because they work with positions in
      // the whole line.
      return letters_ ? letters_sets(begin) : standard_sets(begin);
    case Topic::lost:
    case Topic::cover:
      return letters_ ? letters_dependencies(begin) : standard_dependencies(begin);
  }
  return false;
}

bool LineReader::yes_no(std::size_t begin, std::string_view text) {
  if (text == "yes" || text == "igen" || text == "no" || text == "nem") {
    answer_.yes = text == "yes" || text == "igen";
    return true;
  }
  // `text` is folded, so the quoted piece is taken from the line as it was written.
  return fail(begin, Unreadable::not_yes_no, trimmed(line_.substr(begin)));
}

bool LineReader::form(std::size_t begin, std::string_view text) {
  const std::string word = folded(text);
  // Only the first kFunctionalFormCount entries are accepted as answers. Both sides are folded, so
  // bcnf matches BCNF.
  for (std::size_t f = 0; f < kFunctionalFormCount; ++f) {
    if (word == folded(kNormalForms[f].name)) {
      answer_.form = kNormalForms[f].kind;
      return true;
    }
  }
  return fail(begin, Unreadable::not_a_form, text);
}

// Names must match exactly, case included, unlike question words and keywords: a is not taken for
// A.
bool LineReader::name(std::size_t begin, std::size_t end, std::vector<AttributeId>& into) {
  const std::string_view text = line_.substr(begin, end - begin);
  const auto found = ids_.find(text);
  if (found == ids_.end()) return fail(begin, Unreadable::unknown_name, text);
  into.push_back(found->second);
  return true;
}

bool LineReader::standard_names(std::size_t begin, std::size_t end, bool may_be_empty,
                                std::vector<AttributeId>& into) {
  // The caller decides about an empty stretch: a side of a dependency may be empty in this
  // grammar, an item in a list of sets may not.
  if (trimmed(line_.substr(begin, end - begin)).empty()) {
    return may_be_empty || fail(skip_blanks(begin), Unreadable::expected_name);
  }
  std::size_t at = begin;
  while (true) {
    // Sought within [at, end) only: a line of many items without commas
    // stays linear.
    const std::size_t found = line_.substr(at, end - at).find(',');
    const std::size_t comma = found == std::string_view::npos ? end : at + found;
    const std::size_t first = skip_blanks(at);
    std::size_t last = comma;
    while (last > first && is_blank(line_[last - 1]))
      --last;
    // Catches a gap between commas and a comma at the end: "A, ,B" fails at the second comma, "A,"
    // at the end of the stretch.
    if (first >= last) return fail(first, Unreadable::expected_name);
    if (!name(first, last, into)) return false;
    if (comma == end) break;
    at = comma + 1;
  }
  keep_distinct_sorted(into);
  return true;
}

bool LineReader::standard_sets(std::size_t begin) {
  std::size_t at = begin;
  // `at` may equal the line's size, which gives one last empty item; end + 1 then lies past the
  // size and ends the loop. Blank items are passed over, so a closing ';' is accepted.
  while (at <= line_.size()) {
    const std::size_t end = std::min(line_.find(';', at), line_.size());
    if (!trimmed(line_.substr(at, end - at)).empty()) {
      std::vector<AttributeId> set;
      if (!standard_names(at, end, false, set)) return false;
      answer_.sets.push_back(std::move(set));
    }
    at = end + 1;
  }
  return true;
}

bool LineReader::standard_dependencies(std::size_t begin) {
  std::size_t at = begin;
  while (at <= line_.size()) {
    const std::size_t end = std::min(line_.find(';', at), line_.size());
    if (!trimmed(line_.substr(at, end - at)).empty()) {
      const std::size_t arrow = line_.find("->", at);
      // npos is larger than any `end`, so the test covers both a line without a further arrow and
      // an arrow that belongs to a later item.
      if (arrow >= end) return fail(skip_blanks(at), Unreadable::expected_arrow);
      const std::size_t second = line_.find("->", arrow + 2);
      // A comma only joins names in this grammar, so "A -> B, C -> D" fails at its second arrow
      // and needs a ';' instead.
      if (second < end) return fail(second, Unreadable::expected_separator);
      IdDependency dependency;
      if (!standard_names(at, arrow, true, dependency.lhs) ||
          !standard_names(arrow + 2, end, true, dependency.rhs)) {
        return false;
      }
      answer_.dependencies.push_back(std::move(dependency));
    }
    at = end + 1;
  }
  return true;
}

// Leaves the notation to read_attribute_sets, then goes over the line again for unknown names,
// because the sets it returns carry no places to report.
bool LineReader::letters_sets(std::size_t begin) {
  std::optional<LettersError> error;
  const std::vector<AttributeList> sets = read_attribute_sets(line_.substr(begin), error);
  if (error) {
    LettersError placed = *error;
    // The error's column counts from just after the colon. Both columns start at 1, hence the -1:
    // in "keys: A$" that text begins in column 6, so column 3 within it is column 8 of the line.
    placed.column = column(begin) + error->column - 1;
    answer_.column = placed.column;
    answer_.unreadable = Unreadable::notation;
    // The message without its place: the answer gives that.
    auto message = [&](Language language) {
      const std::string text = letters_error_message(placed, language);
      const std::size_t colon = text.find(": ");
      return colon == std::string::npos ? text : text.substr(colon + 2);
    };
    // Kept in both languages, because the reader is not told which one the message will be asked
    // for in.
    answer_.detail_en = message(Language::en);
    answer_.detail_hu = message(Language::hu);
    return false;
  }
  // The first name the exercise does not have, where it stands.
  for (std::size_t at = begin; at < line_.size();) {
    if (!is_letter(line_[at])) {
      ++at;
      continue;
    }
    // A name is one letter with the digits after it, so A1B is A1 and B.
    std::size_t end = at + 1;
    while (end < line_.size() && is_digit(line_[end]))
      ++end;
    std::vector<AttributeId> ignored;
    if (!name(at, end, ignored)) return false;
    at = end;
  }
  for (const AttributeList& names : sets) {
    std::vector<AttributeId> set;
    // at() throws on an unknown name, so this relies on the scan above having met every name in
    // the sets.
    for (const Attribute& n : names)
      set.push_back(ids_.at(n));
    keep_distinct_sorted(set);
    answer_.sets.push_back(std::move(set));
  }
  return true;
}

// Splits the text into tokens first, because whether a comma ends a dependency depends on the
// arrows around it. Items end at ';', and one item may hold several arrows: "A->B, C->D" gives two
// dependencies. Unlike in the standard grammar, each side needs at least one name.
bool LineReader::letters_dependencies(std::size_t begin) {
  enum class Kind : std::uint8_t { name, arrow, comma, semicolon };
  struct Token {
    Kind kind;
    std::size_t at;
    std::size_t end;
  };
  std::vector<Token> tokens;
  for (std::size_t at = begin; at < line_.size();) {
    const char c = line_[at];
    if (is_blank(c)) {
      ++at;
    } else if (is_letter(c)) {
      std::size_t end = at + 1;
      while (end < line_.size() && is_digit(line_[end]))
        ++end;
      tokens.push_back({Kind::name, at, end});
      at = end;
    } else if (line_.compare(at, 2, "->") == 0) {
      tokens.push_back({Kind::arrow, at, at + 2});
      at += 2;
    } else if (line_.compare(at, 3, "→") == 0) {
      tokens.push_back({Kind::arrow, at, at + 3});
      at += 3;
    } else if (c == ',' || c == ';') {
      tokens.push_back({c == ',' ? Kind::comma : Kind::semicolon, at, at + 1});
      ++at;
    } else {
      // Takes the whole character, so that the message does not quote only its first byte.
      std::size_t end = at + 1;
      while (end < line_.size() && is_continuation(line_[end]))
        ++end;
      return fail(at, Unreadable::unexpected, line_.substr(at, end - at));
    }
  }
  // A ';' of no width that closes the last item. Its place also serves for the error when the last
  // right side is missing, as in "A->".
  tokens.push_back({Kind::semicolon, line_.size(), line_.size()});
  // Names of tokens [from, to) into `into`, commas passed over; at least one.
  auto side = [&](std::size_t from, std::size_t to, std::size_t place,
                  std::vector<AttributeId>& into) {
    for (std::size_t t = from; t < to; ++t) {
      if (tokens[t].kind == Kind::name && !name(tokens[t].at, tokens[t].end, into)) return false;
    }
    if (into.empty()) return fail(place, Unreadable::expected_name);
    keep_distinct_sorted(into);
    return true;
  };
  std::size_t item = 0;
  for (std::size_t t = 0; t < tokens.size(); ++t) {
    if (tokens[t].kind != Kind::semicolon) continue;
    std::vector<std::size_t> arrows;
    for (std::size_t u = item; u < t; ++u) {
      if (tokens[u].kind == Kind::arrow) arrows.push_back(u);
    }
    // An item without tokens, as between two ';', is passed over; one with tokens needs an arrow.
    if (arrows.empty() && item < t) return fail(tokens[item].at, Unreadable::expected_arrow);
    std::size_t lhs_from = item;
    for (std::size_t a = 0; a < arrows.size(); ++a) {
      IdDependency dependency;
      if (!side(lhs_from, arrows[a], tokens[arrows[a]].at, dependency.lhs)) return false;
      std::size_t rhs_to = t;
      if (a + 1 < arrows.size()) {
        // The one comma between this right side and the next left side.
        std::vector<std::size_t> commas;
        for (std::size_t u = arrows[a] + 1; u < arrows[a + 1]; ++u) {
          if (tokens[u].kind == Kind::comma) commas.push_back(u);
        }
        // Exactly one comma may stand between two arrows. "A->B C->D" has none, so nothing divides
        // B from C; "A->B, C, D->E" has two, and either could be the divider, so the second is
        // reported.
        if (commas.empty()) return fail(tokens[arrows[a + 1]].at, Unreadable::expected_separator);
        if (commas.size() > 1) return fail(tokens[commas[1]].at, Unreadable::ambiguous_comma);
        rhs_to = commas[0];
      }
      // After the last arrow the right side runs to the ';' with its commas passed over: "A->B,C"
      // has the right side BC.
      if (!side(arrows[a] + 1, rhs_to, tokens[rhs_to].at, dependency.rhs)) return false;
      answer_.dependencies.push_back(std::move(dependency));
      // The next left side begins after the dividing comma.
      lhs_from = rhs_to + 1;
    }
    item = t + 1;
  }
  return true;
}

}  // namespace

// Gives one fixed English word for a question, whichever word the line used, with sub-schemas
// counted from 1: schema 1 gives form-2.
std::string question_word(const AnswerQuestion& question) {
  switch (question.topic) {
    case Topic::preserving:
      return "preserving";
    case Topic::lost:
      return "lost";
    case Topic::lossless:
      return "lossless";
    case Topic::keys:
      return "keys";
    case Topic::form:
      return "form-" + std::to_string(question.schema + 1);
    case Topic::cover:
      return "cover";
    case Topic::third:
      return "3nf";
    case Topic::bcnf:
      return "bcnf";
  }
  return {};
}

// Gives one record for each line read, in the order of the text; a question answered twice gives
// two records.
std::vector<WrittenAnswer> read_answers(std::string_view text,
                                        const std::vector<std::string>& names_utf8,
                                        std::size_t schema_count, bool letters) {
  // The keys are views of names_utf8, which must stay unchanged during the call. If a name occurs
  // twice, emplace keeps the first id.
  std::unordered_map<std::string_view, AttributeId> ids;
  for (std::size_t id = 0; id < names_utf8.size(); ++id)
    ids.emplace(names_utf8[id], static_cast<AttributeId>(id));
  // A UTF-8 byte order mark would otherwise be read as part of the first question word.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<WrittenAnswer> answers;
  std::size_t number = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = text.substr(at, end - at);
    // Counted before the skip below, so blank lines and # comments count towards the line numbers.
    ++number;
    at = end + 1;
    std::size_t start = 0;
    while (start < line.size() && is_blank(line[start]))
      ++start;
    if (start == line.size() || line[start] == '#') continue;
    answers.push_back(LineReader(line, number, ids, schema_count, letters).read(start));
  }
  return answers;
}

// Gives the cause alone; the line and column stay in the answer for the caller to use. `found` is
// quoted as the line had it, or used bare for a sub-schema number.
std::string unreadable_message(const WrittenAnswer& answer, Language language) {
  const bool hu = language == Language::hu;
  const std::string found = "'" + answer.found + "'";
  switch (answer.unreadable) {
    case Unreadable::unknown_question:
      return hu ? "ismeretlen kérdés: " + found : "unknown question " + found;
    case Unreadable::no_colon:
      return hu ? "a kérdés után kettőspont kell" : "expected ':' after the question";
    case Unreadable::no_schema:
      return hu ? "nincs " + answer.found + ". részséma" : "there is no sub-schema " + answer.found;
    case Unreadable::not_yes_no:
      return hu ? "igen vagy nem kell, nem " + found : "expected yes or no, found " + found;
    case Unreadable::not_a_form:
      return hu ? "1NF, 2NF, 3NF vagy BCNF kell, nem " + found
                : "expected 1NF, 2NF, 3NF or BCNF, found " + found;
    case Unreadable::unknown_name:
      return hu ? "a feladatban nincs " + found + " attribútum"
                : "the exercise has no attribute " + found;
    case Unreadable::expected_name:
      return hu ? "attribútum kellene ide" : "expected an attribute";
    case Unreadable::expected_arrow:
      return hu ? "a függőségből hiányzik a nyíl (->)" : "expected an arrow (->) in the dependency";
    case Unreadable::expected_separator:
      return hu ? "két függőség közé ; kell" : "expected ';' between two dependencies";
    case Unreadable::ambiguous_comma:
      return hu ? "több vessző áll két függőség között: írjon ;-t a függőségek közé"
                : "several commas stand between two dependencies: write ';' between them";
    case Unreadable::unexpected:
      return hu ? "ismeretlen jel: " + found : "unexpected " + found;
    case Unreadable::notation:
      return hu ? answer.detail_hu : answer.detail_en;
  }
  return {};
}

}  // namespace fdpreserve::formats
