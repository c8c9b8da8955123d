/*
 * Puts an exercise and its worked solution into words, as LaTeX or HTML and in English or
 * Hungarian. Each public function builds a Markup for the style and a Words for the language, then
 * joins sections that return finished markup. The sections do not analyse the design: they read
 * the stored analysis and synthesis and phrase them. worked_solution runs sections (a) to (e) in
 * order, while solution_part and solution_form reuse the same pieces to answer a single question.
 * Rows and sub-schemas are indexed from 0 in the data and printed from 1, hence the + 1 wherever
 * one is named.
 */
#include "exercise/solution.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "analysis/answer_kinds.h"

namespace fdpreserve::exercise {
using namespace core;

namespace {

// Bytes from 0x80 up count as letters, so that the UTF-8 bytes of an accented letter stay inside
// their word. Otherwise "Függőségőrzés" would break after its F, and symbols() would set that F as
// the dependency set. The cast matters where char is signed, since such bytes would be negative
// there.
bool is_letter(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u >= 0x80;
}

// `phrase` with the symbols R, F, X and Y, standing alone, set as math.
std::string symbols(const Markup& m, std::string_view phrase) {
  std::string out;
  std::size_t i = 0;
  while (i < phrase.size()) {
    if (!is_letter(phrase[i])) {
      // Spaces, digits and punctuation are copied without escaping, so a phrase must not hold
      // characters that the markup treats specially.
      out += phrase[i++];
      continue;
    }
    std::size_t end = i;
    while (end < phrase.size() && is_letter(phrase[end]))
      ++end;
    const std::string_view word = phrase.substr(i, end - i);
    // Only a whole word counts: "R-en" gives the symbol R followed by "-en", while the NF of "3NF"
    // and the word BCNF stay plain text.
    const bool symbol = word == "R" || word == "F" || word == "X" || word == "Y";
    out += symbol ? m.symbol(word) : std::string(word);
    i = end;
  }
  return out;
}

// The two languages side by side; `hu` picks one.
struct Words {
  bool hu;
  // Not owned: it points at the Markup local to the public function that made this Words, and so
  // must not be kept after that function returns.
  const Markup* markup;
  // The phrase, its symbols set as math.
  std::string operator()(const char* english, const char* hungarian) const {
    return symbols(*markup, hu ? hungarian : english);
  }
  // The phrase untouched, for text that mark_terms still has to read. That function takes any '<'
  // as the start of a term, so it has to run before markup is added.
  const char* plain(const char* english, const char* hungarian) const {
    return hu ? hungarian : english;
  }
};

// The Hungarian definite article before an ordinal written in digits: "az"
// before the numbers said with a vowel first (1, 5, 50 to 59).
std::string hu_article(std::size_t n) {
  // Only the whole number counts, not its last digit: 5 gives "az" and 51 too, but 15 gives "a".
  return n == 1 || n == 5 || (n >= 50 && n < 60) ? "az" : "a";
}

// The attributes in ascending order, each once: 3, 1, 3 becomes 1, 3. std::unique drops only
// neighbouring duplicates, so the sort has to come first; lossless_section also needs the order
// for its binary search.
std::vector<AttributeId> sorted_distinct(std::span<const AttributeId> ids) {
  std::vector<AttributeId> out(ids.begin(), ids.end());
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// "<local>" and the like in the phrases above mark a term: emphasised.
std::string mark_terms(const Markup& m, const std::string& text) {
  std::string out;
  std::size_t from = 0;
  for (std::size_t open = text.find('<'); open != std::string::npos; open = text.find('<', from)) {
    // Every '<' needs a '>' after it. In "is <local> when", the text before the mark is copied,
    // "local" is emphasised without its brackets, and the search goes on at " when".
    const std::size_t close = text.find('>', open);
    out += text.substr(from, open - from);
    out += m.emphasis(text.substr(open + 1, close - open - 1));
    from = close + 1;
  }
  // What follows the last term, or the whole text when it marks none.
  return out + text.substr(from);
}

// The steps of a derivation in one line, separated by semicolons: the sub-schema used, the reached
// names it starts from, an arrow and the names gained. A step with schema 0 is shown under
// relation 1. No steps give an empty string, which status_list checks for before adding a
// separator.
std::string steps_text(const Markup& m, const std::vector<Step>& steps) {
  std::string out;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (i > 0) out += "; ";
    out += m.relation(steps[i].schema + 1) + ": " + m.set(steps[i].from) + " " + m.implies() + " " +
           m.names(steps[i].gained);
  }
  return out;
}

// The heading of (a) and what local, derived, lost and a step mean.
std::string preservation_intro(const Markup& m, Words w) {
  // The letter stands outside w() because it is the same in both languages. It has to agree with
  // the lettering in exercise_questions, as do those of the other sections.
  std::string out = m.heading(std::string("(a) ") + w("Dependency preservation", "Függőségőrzés"));
  // The definitions go through w.plain and mark_terms, and the sample step after them is put
  // together from the same Markup calls as steps_text, so that the legend looks like the real
  // steps. The last sentence is cut in two around closure_mark(), which must directly follow the X
  // in both languages.
  out += m.paragraph(
      mark_terms(
          m,
          w.plain(
              "A dependency is <local> when one sub-schema holds both its sides, <derived> when it "
              "follows from the dependencies that hold within the sub-schemas only through several "
              "of "
              "them, and <lost> when it does not follow from them. A step ",
              "Egy függőség <lokális>, ha egy részséma tartalmazza mindkét oldalát; <levezethető>, "
              "ha a "
              "részsémákon belül érvényes függőségekből csak több részsémán át következik; és "
              "<elvész>, ha nem következik belőlük. Egy lépés: ")) +
      m.relation("i") + ": " + m.symbol("X") + " " + m.implies() + " " + m.symbol("Y") + " " +
      w("means: X is what has been reached so far within that sub-schema, and Y the names of the "
        "sub-schema in the closure X",
        "jelentése: X az eddig elért attribútumok közül a részsémába esők, Y pedig a részséma "
        "azon attribútumai az X") +
      m.closure_mark() + w(" not reached before.", " lezártban, amelyek újak."));
  return out;
}

// Every dependency with its status and why, as a list.
std::string status_list(const Exercise& exercise, const Markup& m, Words w) {
  const InternedInput& input = exercise.input;
  const Explanation& preservation = exercise.analysis.preservation;
  std::vector<std::string> items;
  for (std::size_t d = 0; d < input.dependency_count(); ++d) {
    // The explanations are parallel to the dependencies of the input: entry d explains lhs[d] and
    // rhs[d].
    const DependencyExplanation& e = preservation.dependencies[d];
    std::string item = m.dependency(input.lhs[d], input.rhs[d]) + ": ";
    switch (e.status) {
      case DependencyStatus::trivial:
        item += w("trivial", "triviális");
        break;
      case DependencyStatus::local:
        // The two languages put the verb on different sides of the sub-schema: "local, within"
        // comes before its name, while "tartalmazza" comes after it. The empty phrase fills the
        // side a language does not use.
        item += m.emphasis(w("local", "lokális")) + ", " + w("within ", "") +
                m.relation(e.schema + 1) + w("", " tartalmazza");
        break;
      case DependencyStatus::derived:
        item += m.emphasis(w("derived", "levezethető")) + ": " +
                steps_text(m, exercise.analysis.derivation_of(d).steps);
        break;
      // A lost dependency shows how far its left side gets: the steps taken, the set reached and
      // the right-side names still missing. There may be no step at all, and then the item begins
      // with the set reached, without a stray "; ".
      case DependencyStatus::lost: {
        const Derivation& derivation = exercise.analysis.derivation_of(d);
        item += m.emphasis(w("lost", "elvész")) + ": ";
        if (!derivation.steps.empty()) item += steps_text(m, derivation.steps) + "; ";
        item += w("the sub-schemas reach no more than ", "a részsémákon át csak ez érhető el: ") +
                m.set(derivation.reached) + w(", missing ", "; hiányzik: ") +
                m.names(derivation.missing);
        break;
      }
    }
    items.push_back(std::move(item));
  }
  return m.list(items);
}

// "Lost: X → Y; ..." (nothing when none is lost).
std::string lost_list(const Exercise& exercise, const Markup& m, Words w) {
  const InternedInput& input = exercise.input;
  std::string list;
  for (std::size_t d = 0; d < input.dependency_count(); ++d) {
    if (exercise.analysis.preservation.dependencies[d].status != DependencyStatus::lost) continue;
    // The first lost dependency brings the label and later ones a separator, so two of them read
    // "Lost: first; second." and an empty result still means that none is lost. Both callers test
    // for that.
    list += list.empty() ? w("Lost: ", "Elvész: ") : "; ";
    list += m.dependency(input.lhs[d], input.rhs[d]);
  }
  return list.empty() ? list : list + ".";
}

// The verdict in bold, taken from the stored flag. The sentences are whole ones, so callers can
// put further text after them in the same paragraph.
std::string preservation_verdict(const Exercise& exercise, const Markup& m, Words w) {
  return m.strong(
      exercise.analysis.preservation.preserving
          ? w("The decomposition is dependency-preserving.", "A felbontás függőségőrző.")
          : w("The decomposition is not dependency-preserving.", "A felbontás nem függőségőrző."));
}

// Section (a) in full: the definitions, every status with its reason, then the verdict and, in the
// same paragraph, the lost dependencies if there are any.
std::string preservation_section(const Exercise& exercise, const Markup& m, Words w) {
  std::string out = preservation_intro(m, w) + status_list(exercise, m, w);
  const std::string lost = lost_list(exercise, m, w);
  return out + m.paragraph(preservation_verdict(exercise, m, w) + (lost.empty() ? "" : " " + lost));
}

// For the question whether the decomposition preserves: the verdict, and
// why without naming a lost dependency (which ones is a question of its
// own). When nothing is lost, every dependency's status is the reason.
std::string preserving_part(const Exercise& exercise, const Markup& m, Words w) {
  std::string out = preservation_intro(m, w);
  // The status list is used only on this branch; on the other one it would show which dependencies
  // are lost.
  if (exercise.analysis.preservation.preserving) {
    return out + status_list(exercise, m, w) + m.paragraph(preservation_verdict(exercise, m, w));
  }
  return out + m.paragraph(preservation_verdict(exercise, m, w) + " " +
                           w("Some dependency does not follow from the dependencies that hold "
                             "within the sub-schemas.",
                             "Van olyan függőség, amely nem következik a részsémákon belül "
                             "érvényes függőségekből."));
}

// For the question which dependencies are lost: every status, and the lost
// ones.
std::string lost_part(const Exercise& exercise, const Markup& m, Words w) {
  // Computed first because an empty list is replaced by a sentence saying that none is lost.
  const std::string lost = lost_list(exercise, m, w);
  return preservation_intro(m, w) + status_list(exercise, m, w) +
         m.paragraph(lost.empty() ? w("None is lost.", "Egyik sem vész el.") : lost);
}

// A tableau as table rows: the sub-schema, then a value per column (0 the
// distinguished a, k row k's own b_k).
std::vector<std::vector<std::string>> tableau_rows(const Markup& m, std::size_t rows,
                                                   std::size_t columns,
                                                   const std::vector<std::uint32_t>& values) {
  std::vector<std::vector<std::string>> out;
  for (std::size_t r = 0; r < rows; ++r) {
    std::vector<std::string> row{m.relation(r + 1)};
    for (std::size_t c = 0; c < columns; ++c) {
      // Values lie row by row, so `values` needs rows * columns entries. With 2 rows and 3
      // columns, 0 0 1 2 0 0 gives a, a, b_1 for the first sub-schema and b_2, a, a for the
      // second; the 2 sits at index 1 * 3 + 0.
      const std::uint32_t v = values[r * columns + c];
      row.push_back(v == 0 ? m.a_value() : m.b_value(v));
    }
    out.push_back(std::move(row));
  }
  return out;
}

std::string lossless_section(const Exercise& exercise, const Markup& m, Words w) {
  const InternedInput& input = exercise.input;
  const ChaseResult& chase = exercise.analysis.lossless.chase;
  std::string out = m.heading(std::string("(b) ") + w("Lossless join: the chase",
                                                      "Veszteségmentesség: táblázatos módszer"));
  const std::vector<AttributeId>& columns = chase.attributes;
  const std::size_t rows = input.schemas.size();
  // The empty first cell stands above the column of sub-schema names that tableau_rows puts in
  // front of each row.
  std::vector<std::string> header{""};
  for (AttributeId a : columns)
    header.push_back(m.name(a));
  std::vector<std::uint32_t> start(rows * columns.size());
  for (std::size_t r = 0; r < rows; ++r) {
    // Sorted for the binary search below, which gives wrong answers on an unsorted range.
    const std::vector<AttributeId> schema = sorted_distinct(input.schemas[r]);
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const bool in = std::binary_search(schema.begin(), schema.end(), columns[c]);
      // 0 marks a name the sub-schema holds, r + 1 the row's own value. With columns A, B, C and
      // sub-schemas AB and BC, the rows become 0 0 1 and 2 0 0. Own values start at 1 so that none
      // of them collides with the 0 of the distinguished value.
      start[r * columns.size() + c] = in ? 0 : static_cast<std::uint32_t>(r + 1);
    }
  }
  const std::string a = m.a_value();
  out += m.paragraph(w.hu ? "Kezdetben az i. sorban a részséma attribútumain " + a +
                                ", máshol a sor saját " + m.b_value("i") + " értéke áll:"
                          : "At the start, row i holds " + a +
                                " on the names of its sub-schema and its own value " +
                                m.b_value("i") + " elsewhere:");
  out += m.table(header, tableau_rows(m, rows, columns.size(), start));
  std::vector<std::string> steps;
  for (const ChaseStep& step : chase.steps) {
    const std::size_t first = step.first_row + 1;
    const std::size_t second = step.second_row + 1;
    // Each ordinal gets its own article, since it depends on the number: rows 1 and 2 read "az 1.
    // és a 2. sor".
    if (w.hu) {
      steps.push_back(hu_article(first) + " " + std::to_string(first) + ". és " +
                      hu_article(second) + " " + std::to_string(second) +
                      ". sor egyezik ezeken: " + m.set(step.agree) + "; lezártja tartalmazza " +
                      "ezeket is: " + m.names(step.equated) + ", így ott is egyenlővé válnak");
    } else {
      steps.push_back("rows " + std::to_string(first) + " and " + std::to_string(second) +
                      " agree on " + m.set(step.agree) + ", whose closure holds " +
                      m.names(step.equated) + " too: they are made equal there");
    }
  }
  // When the recorded steps are not the whole chase, a last item says so. This also makes the list
  // non-empty, so the sentence about an unchanged tableau below cannot appear for a chase that was
  // cut short.
  if (!chase.steps_complete) steps.emplace_back(w("and more steps", "és további lépések"));
  if (steps.empty()) {
    out +=
        m.paragraph(w("No two rows agree on a set whose closure makes them agree on more: "
                      "the tableau does not change.",
                      "Nincs két sor, amely olyan attribútumokon egyezne, amelyek lezártja "
                      "további egyezést adna: a táblázat nem változik."));
  } else {
    out += m.paragraph(w("The steps:", "A lépések:"));
    out += m.list(steps);
    // The final tableau uses the same columns and row layout as the starting one, so header and
    // tableau_rows serve both. An empty one is left out.
    if (!chase.tableau.empty()) {
      out += m.paragraph(w("The tableau at the end:", "A táblázat a végén:"));
      out += m.table(header, tableau_rows(m, rows, columns.size(), chase.tableau));
    }
  }
  std::string verdict;
  if (chase.lossless == true) {
    const std::size_t whole = chase.whole_row.value_or(0) + 1;
    if (w.hu) {
      verdict = hu_article(whole);
      // The article opens the sentence here, so its first letter is made a capital: "a" becomes
      // "A" and "az" becomes "Az", as in "Az 5. sor".
      verdict[0] = 'A';
      verdict += " " + std::to_string(whole) + ". sor csupa ";
      verdict += a;
      verdict += " lett: " + m.strong("a felbontás veszteségmentes.");
    } else {
      verdict = "Row " + std::to_string(whole) + " holds ";
      verdict += a;
      verdict += " everywhere: " + m.strong("the join is lossless.");
    }
  } else {
    verdict = w.hu ? "Egyik sor sem lett csupa " : "No row holds ";
    verdict += a;
    verdict += w.hu ? ": " : " everywhere: ";
    verdict += m.strong(w("the join is lossy.", "a felbontás nem veszteségmentes."));
    // A chase that has ended leaves a relation satisfying the dependencies. Each of its rows has
    // the distinguished value throughout its own sub-schema, so joining the projections yields the
    // row made up of that value alone. If no row of the tableau is that one, the join has added
    // it, which shows the loss.
    verdict += w.hu ? " Az utolsó táblázat ellenpélda: minden függőséget teljesít, mégis "
                      "vetületeinek összekapcsolása tartalmazza a csupa "
                    : " The last tableau is a counterexample: it satisfies every dependency, "
                      "yet the join of its projections holds the row of ";
    verdict += a;
    verdict += w.hu ? " sort." : " everywhere, which it lacks.";
  }
  out += m.paragraph(verdict);
  return out;
}

// Section (c): each key with the statement that its closure is the whole of R and that it is
// minimal, then the prime attributes, those that occur in some key. The keys are those of R
// itself; the keys of each sub-schema appear in section (d).
std::string keys_section(const Exercise& exercise, const Markup& m, Words w) {
  const KeyList& keys = exercise.analysis.forms.keys_of_r;
  std::string out = m.heading(std::string("(c) ") + w("Keys of R", "R kulcsai"));
  std::vector<std::string> items;
  for (const std::vector<AttributeId>& key : keys.keys) {
    items.push_back(m.set(key) + m.closure_mark() + " = " + m.relation() +
                    w(", and no name of it can go", ", és egyik eleme sem hagyható el"));
  }
  std::string count_line = m.relation();
  // One key needs the singular in both languages. With two, the line reads "R has 2 keys:" in
  // English and "R kulcsai (2 darab):" in Hungarian.
  if (keys.keys.size() == 1) {
    count_line += w.hu ? " egyetlen kulcsa:" : " has one key:";
  } else {
    count_line += w.hu ? " kulcsai (" : " has ";
    count_line += std::to_string(keys.keys.size());
    count_line += w.hu ? " darab):" : " keys:";
  }
  out += m.paragraph(count_line);
  out += m.list(items);
  out +=
      m.paragraph(w("Prime attributes: ", "Elsődleges attribútumok: ") + m.names(keys.prime) + ".");
  return out;
}

// The heading of (d) and the rule the forms are judged by, kept apart from the list so that
// solution_form can put it above a single sub-schema.
std::string forms_intro(const Markup& m, Words w) {
  return m.heading(std::string("(d) ") + w("Normal forms", "Normálformák")) +
         m.paragraph(w("Each sub-schema is judged under every dependency that follows on it, not "
                       "only those written within it.",
                       "Minden részsémát a rajta érvényes összes következményfüggőség alapján "
                       "vizsgálunk, nem csak a benne felírtak szerint."));
}

// Sub-schema `s`: its keys, its highest form and what keeps it from the next.
std::string form_item(const Exercise& exercise, const Markup& m, Words w, std::size_t s) {
  // Verdicts are parallel to the sub-schemas of the input, so `s` indexes both and must be below
  // their number; it is not checked here.
  const FormVerdict& verdict = exercise.analysis.forms.forms[s];
  std::string item = m.relation(s + 1) + " = " + m.set(sorted_distinct(exercise.input.schemas[s])) +
                     ": " + w("keys ", "kulcsai: ");
  for (std::size_t k = 0; k < verdict.keys.keys.size(); ++k) {
    if (k > 0) item += ", ";
    item += m.set(verdict.keys.keys[k]);
  }
  item += "; ";
  const std::string form = form_name(verdict.form);
  // Which form comes next depends on whether the input has multivalued dependencies. When there is
  // none above, the item ends with the form reached, as nothing has to be explained.
  const std::optional<NormalForm> above =
      next_form(verdict.form, exercise.input.mvd_lhs.size() > 0);
  if (!above) return item + m.strong(w.hu ? form + "-ben van" : "in " + form);
  const std::string next = form_name(*above);
  item += m.strong(w.hu ? form + "-ben van" : "in " + form) +
          (w.hu ? ", de nem " + next + "-ben" : ", not in " + next);
  if (!verdict.violation) return item;
  const FormViolation& v = *verdict.violation;
  // Markup takes each side of a dependency as a list of attributes, so the single right-side name
  // is wrapped in an array of one.
  const std::array<AttributeId, 1> rhs{v.rhs};
  item += ": " + m.dependency(v.lhs, rhs) + ", ";
  // The form reached decides which condition of the next one is broken. With key AB, A -> C keeps
  // a schema in 1NF, as A is part of a key and C is not prime. With A -> B and B -> C the key is
  // A, and B -> C keeps it in 2NF. With AB -> C and C -> B every name is prime, so it is in 3NF,
  // and C -> B stops it only because C is no superkey. `v.key` is used in the first case alone.
  switch (verdict.form) {
    case NormalForm::first:
      return item + (w.hu ? m.set(v.lhs) + " a " + m.set(v.key) + " kulcs valódi része, " +
                                m.name(v.rhs) + " pedig nem elsődleges"
                          : m.set(v.lhs) + " is a proper part of the key " + m.set(v.key) +
                                " and " + m.name(v.rhs) + " is not prime");
    case NormalForm::second:
      return item +
             (w.hu ? m.set(v.lhs) + " nem szuperkulcs, " + m.name(v.rhs) + " pedig nem elsődleges"
                   : m.set(v.lhs) + " is no superkey and " + m.name(v.rhs) + " is not prime");
    default:
      return item + (w.hu ? m.set(v.lhs) + " nem szuperkulcs" : m.set(v.lhs) + " is no superkey");
  }
}

// Section (d): the rule, one item per sub-schema, and the lowest form among them, which is the
// form of the design as a whole.
std::string forms_section(const Exercise& exercise, const Markup& m, Words w) {
  const DesignForms& forms = exercise.analysis.forms;
  std::vector<std::string> items;
  for (std::size_t s = 0; s < forms.forms.size(); ++s)
    items.push_back(form_item(exercise, m, w, s));
  return forms_intro(m, w) + m.list(items) +
         m.paragraph(w("The lowest form among the sub-schemas: ",
                       "A részsémák legalacsonyabb normálformája: ") +
                     m.strong(form_name(forms.lowest)) + ".");
}

// Section (e): a minimal cover, the sub-schemas made from it and a note that other answers can be
// right. It reads exercise.synthesis, the one section that does not use the analysis. The command
// named at the end goes through m.text, which keeps its two hyphens from merging into a dash in
// LaTeX.
std::string synthesis_section(const Exercise& exercise, const Markup& m, Words w) {
  const Proposal& synthesis = exercise.synthesis;
  std::string out = m.heading(std::string("(e) ") + w("A 3NF synthesis", "3NF szintézis"));
  std::string cover;
  for (std::size_t i = 0; i < synthesis.cover.dependencies.size(); ++i) {
    if (i > 0) cover += "; ";
    cover += m.dependency(synthesis.cover.dependencies.lhs[i], synthesis.cover.dependencies.rhs[i]);
  }
  out += m.paragraph(w("A minimal cover of the dependencies on R: ",
                       "Az R-en érvényes függőségek egy minimális fedése: ") +
                     cover + ".");
  // The sentence ends in a colon and leads into the list below. Its second half depends on
  // key_added: either a key was put in as a sub-schema of its own, or one of the sub-schemas
  // already held one.
  out += m.paragraph(w("One sub-schema per left side, holding it and its right sides; a "
                       "sub-schema that another holds is left out",
                       "Bal oldalanként egy részséma a bal és a jobb oldalakkal; a más "
                       "részsémában foglalt részsémák elhagyhatók") +
                     std::string(synthesis.key_added
                                     ? w("; no sub-schema holds a key of R, so a key is added:",
                                         "; egyik sem tartalmazza R kulcsát, ezért egy kulcs "
                                         "külön részséma lesz:")
                                     : w("; one of them holds a key of R:",
                                         "; az egyik tartalmazza R egy kulcsát:")));
  std::vector<std::string> items;
  for (std::size_t s = 0; s < synthesis.schemas.size(); ++s)
    items.push_back(m.set(synthesis.schemas[s]));
  out += m.list(items);
  // Fixed text, not computed from this design. It rests on known properties of the synthesis: a
  // minimal cover gives 3NF, a sub-schema per left side preserves the dependencies, and a
  // sub-schema holding a key makes the join lossless.
  out +=
      m.paragraph(w("Every sub-schema is in 3NF, the join is lossless and every dependency "
                    "is preserved.",
                    "Minden részséma 3NF-ben van, a felbontás veszteségmentes és "
                    "függőségőrző."));
  // A cover or a design has many right answers: say so, and what judges them.
  out += m.paragraph(
      w("Other minimal covers, other 3NF decompositions and any BCNF decomposition "
        "that meets the definitions are right too: ",
        "Más minimális fedés, más 3NF felbontás és bármely BCNF felbontás is "
        "helyes, ha megfelel a definícióknak: ") +
      m.text("fdpreserve-explain --check") +
      w(" judges any of them by the definitions.", " bármelyiket a definíciók szerint értékeli."));
  return out;
}

}  // namespace

// The task in two paragraphs: R with its dependencies, then the decomposition, first as a tuple of
// names and then with the attributes of each. It reads only exercise.input and nothing of the
// analysis, so no answer gets into the statement.
std::string exercise_statement(const Exercise& exercise, MarkupStyle style,
                               SheetLanguage language) {
  const Markup m(style, exercise.input);
  const Words w{language == SheetLanguage::hu, &m};
  const InternedInput& input = exercise.input;
  // Attribute ids run from 0 to attribute_count() - 1, so counting up gives all of R.
  std::vector<AttributeId> all(input.attribute_count());
  for (AttributeId a = 0; a < all.size(); ++a)
    all[a] = a;
  // Lines break between dependencies, never within one.
  std::string dependencies;
  for (std::size_t d = 0; d < input.dependency_count(); ++d) {
    if (d > 0) dependencies += style == MarkupStyle::latex ? ";\\quad " : "; ";
    dependencies += m.unbreakable(m.dependency(input.lhs[d], input.rhs[d]));
  }
  std::string schemas;
  for (std::size_t s = 0; s < input.schemas.size(); ++s) {
    if (s > 0) schemas += ", ";
    schemas += m.relation(s + 1);
  }
  std::string out = m.paragraph(m.relation() + " = " + m.set(all) + "; " +
                                w("the functional dependencies ", "a funkcionális függőségek ") +
                                m.symbol("F") + ": " + dependencies + ".");
  std::string decomposition =
      w("The decomposition ", "A felbontás ") +
      (style == MarkupStyle::latex ? std::string("$\\rho$") : std::string("ρ")) + " = (" + schemas +
      "): ";
  for (std::size_t s = 0; s < input.schemas.size(); ++s) {
    if (s > 0) decomposition += ", ";
    // Each attribute is shown once and in ascending order, as in form_item, so that statement and
    // solution write a sub-schema the same way.
    decomposition += m.relation(s + 1) + " = " + m.set(sorted_distinct(input.schemas[s]));
  }
  return out + m.paragraph(decomposition + ".");
}

// The questions shared by all exercises, printed once. No attribute is named in them, so the
// Markup is built on an empty input and the text depends only on style and language. The letters
// (a) to (e) must match the section headings of the worked solution.
std::string exercise_questions(MarkupStyle style, SheetLanguage language) {
  const InternedInput none;
  const Markup m(style, none);
  const Words w{language == SheetLanguage::hu, &m};
  const std::string rho = style == MarkupStyle::latex ? "$\\rho$" : "ρ";
  return m.paragraph(
      w("In each exercise R is the set of all the attributes, F its functional dependencies and ",
        "Minden feladatban R az összes attribútum halmaza, F a funkcionális függőségek halmaza, ") +
      rho + w(" a decomposition of R. ", " pedig R egy felbontása. ") + m.strong("(a)") + " " +
      w("Is the decomposition dependency-preserving? If not, which dependencies are lost? ",
        "Függőségőrző-e a felbontás? Ha nem, mely függőségek vesznek el? ") +
      m.strong("(b)") + " " +
      w("Is its join lossless? Show the chase. ",
        "Veszteségmentes-e a felbontás? Indokolja táblázatos módszerrel! ") +
      m.strong("(c)") + " " + w("Which are the keys of R? ", "Melyek R kulcsai? ") +
      m.strong("(d)") + " " +
      w("What is the highest normal form of each sub-schema? ",
        "Melyik az egyes részsémák legmagasabb normálformája? ") +
      m.strong("(e)") + " " +
      w("Give a 3NF decomposition of R by synthesis.",
        "Adjon meg R-nek egy 3NF felbontását szintézissel!"));
}

// The sections in the order of the questions. Each one brings its own heading and ends its own
// paragraphs, so they can simply be joined.
std::string worked_solution(const Exercise& exercise, MarkupStyle style, SheetLanguage language) {
  const Markup m(style, exercise.input);
  const Words w{language == SheetLanguage::hu, &m};
  return preservation_section(exercise, m, w) + lossless_section(exercise, m, w) +
         keys_section(exercise, m, w) + forms_section(exercise, m, w) +
         synthesis_section(exercise, m, w);
}

// The solution of one question on its own. The two questions about preservation have separate
// texts, so that the answer to the first does not give away the second; the other two reuse their
// sections whole.
std::string solution_part(const Exercise& exercise, MarkupStyle style, SheetLanguage language,
                          SolutionPart part) {
  const Markup m(style, exercise.input);
  const Words w{language == SheetLanguage::hu, &m};
  switch (part) {
    case SolutionPart::preserving:
      return preserving_part(exercise, m, w);
    case SolutionPart::lost:
      return lost_part(exercise, m, w);
    case SolutionPart::lossless:
      return lossless_section(exercise, m, w);
    case SolutionPart::keys:
      return keys_section(exercise, m, w);
  }
  // Reached only by a value that is none of the enumerators above, which gives an empty text. As
  // the switch has no default, compilers can warn when an enumerator without a case is added.
  return {};
}

// The normal form of one sub-schema, for a question about that one alone: the rule of (d) and a
// list with a single item. `schema` counts from 0, while the item shows it counted from 1.
std::string solution_form(const Exercise& exercise, MarkupStyle style, SheetLanguage language,
                          std::size_t schema) {
  const Markup m(style, exercise.input);
  const Words w{language == SheetLanguage::hu, &m};
  return forms_intro(m, w) + m.list({form_item(exercise, m, w, schema)});
}

}  // namespace fdpreserve::exercise
