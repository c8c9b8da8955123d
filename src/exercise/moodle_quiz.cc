/*
 * Writes the exercises as one Moodle XML document. For each exercise the local
 * exercise_questions() reads the finished analysis, builds the question texts and options as HTML
 * through Markup, and hands them to a QuizWriter shared by the whole quiz. The writer appends to
 * one buffer, and finish() puts the XML header and root element around it. Order matters: a
 * category entry governs the questions after it, so it comes first for each exercise, and the
 * questions then follow in a fixed sequence.
 */
#include "exercise/moodle_quiz.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "analysis/answer_kinds.h"
#include "exercise/markup.h"
#include "exercise/solution.h"

namespace fdpreserve::exercise {
using namespace core;

namespace {

constexpr std::size_t kMostNearMisses = 4;

// One answer of a multiple-choice question. The text is finished HTML and is not escaped again;
// the grade is worked out later from how many options are right.
struct Option {
  std::string html;
  bool right = false;
};

enum class Choice : std::uint8_t {
  several,       // any number right, options shuffled
  one_in_order,  // one right, options in the order given (an order of their own)
  yes_no,        // one right of "Igen", "Nem", in that order and not numbered
};

// `html` in a CDATA section; a "]]>" inside is split over two sections.
std::string cdata(std::string_view html) {
  // For example, "a]]>b" becomes "<![CDATA[a]]]]><![CDATA[>b]]>": the first section ends after
  // "a]]" and the second starts with ">", so a parser reads the original text back.
  std::string out = "<![CDATA[";
  for (std::size_t i = 0; i < html.size(); ++i) {
    if (html.substr(i, 3) == "]]>") {
      out += "]]]]><![CDATA[>";
      // Together with the loop's own step this skips all three characters just written.
      i += 2;
    } else {
      out += html[i];
    }
  }
  return out + "]]>";
}

// Collects the questions in out_ in call order. Each public question method writes a whole
// question element: begin() opens it and writes the shared parts, then the method adds its answers
// and closes it.
class QuizWriter {
 public:
  explicit QuizWriter(SheetLanguage language) : hu_(language == SheetLanguage::hu) {}

  const char* w(const char* english, const char* hungarian) const {
    return hu_ ? hungarian : english;
  }

  // The name is escaped, but a slash passes through and separates levels in Moodle's category
  // path, so a name may hold one only where a new level is meant.
  void category(const std::string& name) {
    out_ += "  <question type=\"category\">\n    <category><text>" + html_text(name) +
            "</text></category>\n  </question>\n";
  }

  // A yes/no question. In English a truefalse question; in Hungarian a
  // one-answer choice of "Igen" and "Nem", since Moodle words a truefalse
  // question's options in the site's language, not the quiz's.
  void yes_no(const std::string& name, const std::string& text, const std::string& feedback,
              bool right) {
    if (hu_) {
      multiple_choice(name, text, feedback, {{"Igen", right}, {"Nem", !right}}, Choice::yes_no);
      return;
    }
    begin("truefalse", name, text, feedback);
    // The "true" answer comes first and the "false" answer second, with exactly one of them worth
    // 100.
    out_ += "    <answer fraction=\"" + std::string(right ? "100" : "0") +
            "\" format=\"moodle_auto_format\"><text>true</text></answer>\n";
    out_ += "    <answer fraction=\"" + std::string(right ? "0" : "100") +
            "\" format=\"moodle_auto_format\"><text>false</text></answer>\n";
    out_ += "  </question>\n";
  }

  void multiple_choice(const std::string& name, const std::string& text,
                       const std::string& feedback, const std::vector<Option>& options,
                       Choice choice) {
    // Both one-answer kinds are single and unshuffled; they differ only in the numbering. Options
    // of the several kind are shuffled by Moodle, so their order here is not what a student sees.
    const bool single = choice != Choice::several;
    begin("multichoice", name, text, feedback);
    out_ += std::string("    <single>") + (single ? "true" : "false") + "</single>\n";
    out_ += std::string("    <shuffleanswers>") + (choice == Choice::several ? "true" : "false") +
            "</shuffleanswers>\n";
    out_ += std::string("    <answernumbering>") + (choice == Choice::yes_no ? "none" : "abc") +
            "</answernumbering>\n";
    // The shares depend on the totals, so both counts are taken before an answer is written. With
    // two right and three wrong options, each right one earns 50 and each wrong one -33.33333, so
    // ticking everything comes to about nothing.
    const auto right = static_cast<std::size_t>(
        std::count_if(options.begin(), options.end(), [](const Option& o) { return o.right; }));
    const std::size_t wrong = options.size() - right;
    for (const Option& option : options) {
      std::string fraction;
      if (option.right) {
        // Reached only for a right option, so the count is at least 1 and the division in
        // moodle_fraction() is sound; the same holds for the wrong count below.
        fraction = moodle_fraction(right);
      } else {
        fraction = single ? "0" : moodle_fraction(wrong, true);
      }
      out_ += "    <answer fraction=\"" + fraction + "\" format=\"html\"><text>" +
              cdata(option.html) + "</text></answer>\n";
    }
    out_ += "  </question>\n";
  }

  std::string finish() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n" + out_ + "</quiz>\n";
  }

 private:
  // Leaves the question element open, so each caller has to append the closing tag after its
  // answers. The name is escaped as plain text, while text and feedback are HTML and go in as
  // CDATA.
  void begin(const char* type, const std::string& name, const std::string& text,
             const std::string& feedback) {
    out_ += std::string("  <question type=\"") + type + "\">\n";
    out_ += "    <name><text>" + html_text(name) + "</text></name>\n";
    out_ += "    <questiontext format=\"html\"><text>" + cdata(text) + "</text></questiontext>\n";
    out_ += "    <generalfeedback format=\"html\"><text>" + cdata(feedback) +
            "</text></generalfeedback>\n";
    out_ += "    <defaultgrade>1</defaultgrade>\n";
    out_ += "    <penalty>0</penalty>\n";
    out_ += "    <hidden>0</hidden>\n";
  }

  bool hu_;
  std::string out_;
};

// The keys of R and sets that nearly are: a key less its last name (too
// small: no superkey) and a key with the first name it lacks (too big: not
// minimal); at most four of them.
std::vector<std::vector<AttributeId>> near_misses(const KeyList& keys, std::size_t attributes) {
  std::vector<std::vector<AttributeId>> misses;
  // Drops the empty set, sets that are keys themselves and sets already taken, since two keys can
  // lead to the same near miss. The comparison is element by element, so it relies on sorted ids.
  auto add = [&](std::vector<AttributeId> set) {
    if (set.empty() || std::find(keys.keys.begin(), keys.keys.end(), set) != keys.keys.end() ||
        std::find(misses.begin(), misses.end(), set) != misses.end()) {
      return;
    }
    misses.push_back(std::move(set));
  };
  for (const std::vector<AttributeId>& key : keys.keys) {
    // With key {0, 2} and four attributes, this gives {0}, and the loop below gives {0, 1, 2}.
    std::vector<AttributeId> less(key.begin(), key.end() - 1);
    add(std::move(less));
    for (AttributeId a = 0; a < attributes; ++a) {
      // Binary search works only because a key's ids are in ascending order; inserting at the
      // upper bound keeps the enlarged set in that order too.
      if (std::binary_search(key.begin(), key.end(), a)) continue;
      std::vector<AttributeId> more = key;
      more.insert(std::upper_bound(more.begin(), more.end(), a), a);
      add(std::move(more));
      break;
    }
  }
  // Cut after collecting, so the near misses of the earliest keys are the ones that stay.
  if (misses.size() > kMostNearMisses) misses.resize(kMostNearMisses);
  return misses;
}

// "7" as "07" when there are ten or more exercises, "007" from a hundred:
// Moodle sorts categories by name.
std::string padded(std::size_t number, std::size_t count) {
  std::string digits = std::to_string(number);
  const std::size_t width = std::to_string(count).size();
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return digits;
}

void exercise_questions(QuizWriter& quiz, const Exercise& exercise, const std::string& number,
                        const QuizRun& run) {
  const SheetLanguage language = run.language;
  const Markup m(MarkupStyle::html, exercise.input);
  const std::string statement = exercise_statement(exercise, MarkupStyle::html, language);
  auto feedback = [&](SolutionPart part) {
    return solution_part(exercise, MarkupStyle::html, language, part);
  };
  const std::string title =
      language == SheetLanguage::hu ? number + ". feladat: " : "Exercise " + number + ": ";
  const Analysis& analysis = exercise.analysis;
  // No "$course$/": the questions go into the bank the teacher imports into.
  // The seed keeps the categories of another run apart.
  quiz.category(std::string(quiz.w("Decompositions (seed ", "Felbontások (kezdőérték: ")) +
                std::to_string(run.seed) + ")/" + quiz.w("Exercise ", "") + number +
                quiz.w("", ". feladat"));

  quiz.yes_no(title + quiz.w("dependency-preserving", "függőségőrzés"),
              statement + m.paragraph(quiz.w("Is the decomposition dependency-preserving?",
                                             "Függőségőrző-e a felbontás?")),
              feedback(SolutionPart::preserving), analysis.preservation.preserving);

  std::vector<Option> lost;
  for (std::size_t d = 0; d < exercise.input.dependency_count(); ++d) {
    // The sides and the status are matched by the index d, so the analysis must list dependencies
    // in the input's order.
    lost.push_back({m.dependency(exercise.input.lhs[d], exercise.input.rhs[d]),
                    analysis.preservation.dependencies[d].status == DependencyStatus::lost});
  }
  // Right exactly when the decomposition preserves, so the question has a right option even when
  // no dependency is lost.
  lost.push_back({quiz.w("none of them", "egyik sem"), analysis.preservation.preserving});
  quiz.multiple_choice(title + quiz.w("lost dependencies", "elveszett függőségek"),
                       statement + m.paragraph(quiz.w("Which dependencies are lost?",
                                                      "Mely függőségek vesznek el?")),
                       feedback(SolutionPart::lost), lost, Choice::several);

  quiz.yes_no(
      title + quiz.w("lossless join", "veszteségmentesség"),
      statement + m.paragraph(quiz.w("Is the join lossless?", "Veszteségmentes-e a felbontás?")),
      feedback(SolutionPart::lossless), analysis.lossless.chase.lossless == true);

  // The keys and the near misses in order of size, then of names: the keys
  // do not all come first.
  const KeyList& keys = analysis.forms.keys_of_r;
  // Each set carries its flag through the sort, so the right answers stay known once keys and near
  // misses are mixed.
  std::vector<std::pair<std::vector<AttributeId>, bool>> sets;
  for (const std::vector<AttributeId>& key : keys.keys)
    sets.emplace_back(key, true);
  for (std::vector<AttributeId>& miss : near_misses(keys, exercise.input.attribute_count()))
    sets.emplace_back(std::move(miss), false);
  std::sort(sets.begin(), sets.end(), [](const auto& x, const auto& y) {
    // Size decides first, then the ids in order: {3} comes before {0, 1}, which comes before {0,
    // 2}.
    return x.first.size() != y.first.size() ? x.first.size() < y.first.size() : x.first < y.first;
  });
  std::vector<Option> key_options;
  key_options.reserve(sets.size());
  for (const auto& [set, right] : sets)
    key_options.push_back({m.set(set), right});
  quiz.multiple_choice(
      title + quiz.w("keys of R", "R kulcsai"),
      statement + m.paragraph(quiz.w("Which are the keys of R?", "Melyek R kulcsai?")),
      feedback(SolutionPart::keys), key_options, Choice::several);

  for (std::size_t s = 0; s < analysis.forms.forms.size(); ++s) {
    const std::string relation = m.relation(s + 1);
    std::vector<Option> forms;
    // Whether mvd_lhs has entries decides which forms are offered. Only the form equal to the
    // computed one is right: a lower form that also holds is still a wrong answer to "highest".
    for (const KindName<NormalForm>& form : forms_of(exercise.input.mvd_lhs.size() > 0))
      forms.push_back({form.name, analysis.forms.forms[s].form == form.kind});
    // The question's name is plain text that gets escaped, so it says "R1"; the question itself
    // uses the marked-up relation with a real subscript.
    std::string name = title;
    name += quiz.w("normal form of R", "R");
    name += std::to_string(s + 1);
    name += quiz.w("", " normálformája");
    std::string question =
        quiz.w("Which is the highest normal form of ", "Melyik a legmagasabb normálformája ");
    question += relation;
    question += quiz.w("?", " részsémának?");
    // The forms in their own order, 1NF to BCNF.
    quiz.multiple_choice(name, statement + m.paragraph(question),
                         solution_form(exercise, MarkupStyle::html, language, s), forms,
                         Choice::one_in_order);
  }
}

}  // namespace

std::string moodle_fraction(std::size_t shares, bool negative) {
  // In units of 10^-5, rounded to the nearest.
  const std::uint64_t units = (10000000ULL + shares / 2) / shares;
  std::string digits = std::to_string(units % 100000);
  // Puts back the leading zeros that to_string drops, which must happen before trailing zeros are
  // cut. For 8 shares the remainder 50000 shrinks to "5" and gives "12.5"; for 1 share nothing
  // remains and the point is left out too.
  digits.insert(0, 5 - digits.size(), '0');
  while (!digits.empty() && digits.back() == '0')
    digits.pop_back();
  std::string out = negative ? "-" : "";
  out += std::to_string(units / 100000);
  if (!digits.empty()) out += "." + digits;
  return out;
}

std::string moodle_quiz(std::span<const Exercise> exercises, const QuizRun& run) {
  QuizWriter quiz(run.language);
  // The total count goes to padded() with each number, so the numbers in one quiz have the same
  // width.
  for (std::size_t i = 0; i < exercises.size(); ++i)
    exercise_questions(quiz, exercises[i], padded(i + 1, exercises.size()), run);
  return quiz.finish();
}

}  // namespace fdpreserve::exercise
