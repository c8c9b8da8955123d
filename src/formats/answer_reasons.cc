/*
 * Turns one finding into one line of text, chosen by its kind and filled with the names, numbers
 * and proof that the finding carries. reason_text makes a short-lived Words, which knows the name
 * table, the notation and the language, and its sentences go through Words::pick with both
 * languages written side by side. A broken normal form or a lossy join gets a second piece, from
 * Words::violation or Words::tableau, appended to the sentence; either piece is empty when the
 * finding has nothing to show for it.
 */
#include "formats/answer_reasons.h"

#include <span>
#include <string_view>

namespace fdpreserve::formats {

namespace {

class Words {
 public:
  // Keeps a reference to the name table, so the table must outlive the object. It is indexed by
  // id, so each id in a finding must be below its size.
  Words(const std::vector<std::string>& names, bool letters, bool hu)
      : names_(names), letters_(letters), hu_(hu) {}

  // A set of names: ABC, or A, B, C; ∅ when empty.
  std::string set(std::span<const AttributeId> ids) const {
    // An empty side still shows: a dependency with no left side reads ∅ -> A.
    if (ids.empty()) return "∅";
    std::string text;
    for (std::size_t i = 0; i < ids.size(); ++i) {
      if (i > 0 && !letters_) text += ", ";
      text += names_[ids[i]];
    }
    return text;
  }
  // A set that stands among words: braced when its names need commas.
  std::string braced(std::span<const AttributeId> ids) const {
    // Outside letter notation A and B give {A, B}; a single name or the empty set has no comma
    // that could run into the sentence, so it stays bare.
    if (letters_ || ids.size() < 2) return set(ids);
    // Appended rather than added up: GCC 12 warns wrongly of overlapping
    // copies in "{" + text + "}".
    std::string text = "{";
    text += set(ids);
    text += '}';
    return text;
  }
  // The sides need no braces, since the arrow sets them apart: A, B -> C.
  std::string dependency(std::span<const AttributeId> lhs, std::span<const AttributeId> rhs) const {
    return set(lhs) + " -> " + set(rhs);
  }
  // Both arguments are built before the choice, so each must be valid whichever language is asked
  // for. The result is a copy, because the views may point at temporaries of the call.
  std::string pick(std::string_view en, std::string_view hu) const {
    return std::string(hu_ ? hu : en);
  }
  // Why `violation` breaks the form above `form`.
  std::string violation(const std::optional<FormViolation>& violation, NormalForm form) const {
    // With no violation recorded nothing is added, and the caller's sentence stands alone.
    if (!violation) return {};
    const FormViolation& v = *violation;
    // The right side is one id, viewed here as a set of one.
    const std::string d = dependency(v.lhs, std::span<const AttributeId>(&v.rhs, 1));
    // `form` is the form reached, so each case says what the next one forbids: BCNF after third,
    // 3NF after second, and 2NF in the default case, whose text is the only one to use the key.
    switch (form) {
      case NormalForm::third:
        return pick(": " + d + " holds in it and its left side is no superkey",
                    ": " + d + " teljesül benne, és a bal oldala nem szuperkulcs");
      case NormalForm::second:
        return pick(": " + d + " holds in it, its left side is no superkey and " + names_[v.rhs] +
                        " is not prime",
                    ": " + d + " teljesül benne, a bal oldala nem szuperkulcs, és " +
                        names_[v.rhs] + " nem elsődleges attribútum");
      default:
        // The Hungarian article is a or az by the sound that follows, which depends on the name
        // filled in; a(z) covers both.
        return pick(": " + d + " holds in it, " + names_[v.rhs] +
                        " is not prime, and the left side is a proper part of the key " +
                        braced(v.key),
                    ": " + d + " teljesül benne, " + names_[v.rhs] +
                        " nem elsődleges attribútum, és a bal oldal a(z) " + braced(v.key) +
                        " kulcs valódi része");
    }
  }
  // The chase's tableau: a for the distinguished value, b<row> for the others.
  std::string tableau(const Finding& f) const {
    // Cells lie row after row, one for each name in f.set, so f.tableau must hold rows times
    // columns of them. With columns ABC, rows AB and BC and cells 0 0 1 2 0 0, row 1 (AB) reads a
    // a b1 and row 2 (BC) reads b2 a a.
    const std::size_t columns = f.set.size();
    if (f.tableau.empty() || columns == 0) return {};
    std::string text = pick(" (columns ", " (oszlopok: ") + set(f.set) + ")";
    for (std::size_t r = 0; r < f.rows.size(); ++r) {
      text += r == 0 ? ": " : "; ";
      // Hungarian puts the word for row after the number, so the two halves are picked separately.
      text += pick("row ", "") + std::to_string(r + 1) + pick("", ". sor") + " (" +
              braced(f.rows[r]) + "):";
      for (std::size_t c = 0; c < columns; ++c) {
        const std::uint32_t value = f.tableau[r * columns + c];
        text += value == 0 ? " a" : " b" + std::to_string(value);
      }
    }
    return text;
  }

 private:
  const std::vector<std::string>& names_;
  bool letters_;
  bool hu_;
};

}  // namespace

std::string reason_text(const Finding& f, const std::vector<std::string>& names_utf8, bool letters,
                        Language language) {
  const Words w(names_utf8, letters, language == Language::hu);
  // Built for every kind, though only some use it; a finding with neither side gives ∅ -> ∅ here.
  const std::string dependency = w.dependency(f.lhs, f.rhs);
  // Findings count from 0, the text from 1.
  const std::string number = std::to_string(f.index + 1);
  switch (f.kind) {
    case FindingKind::unanswered:
      return w.pick("no answer", "nincs válasz");
    case FindingKind::undecided:
      return w.pick("the work budget left the answer open (see --budget)",
                    "a munkakereten belül ez nem dőlt el (lásd --budget)");
    // `set` and `other` change their meaning with the kind: here they are what the left side
    // reaches and what it misses; for a rejected key, the answer and then the key inside it or its
    // closure; for the dependencies of a cover, `set` is a closure.
    case FindingKind::lost_dependency:
      return w.pick(dependency + " is lost: within the sub-schemas its left side reaches only " +
                        w.braced(f.set) + ", not " + w.braced(f.other),
                    dependency + " elvész: a részsémákon belül a bal oldalából csak " +
                        w.braced(f.set) + " érhető el, " + w.braced(f.other) + " nem");
    case FindingKind::nothing_lost:
      return w.pick(
          "no dependency is lost: each follows from the dependencies within the sub-schemas",
          "egy függőség sem vész el: mind következik a részsémákon belüli függőségekből");
    case FindingKind::not_in_input:
      return w.pick(dependency + " is not a dependency of the input",
                    dependency + " nem a bemenet függősége");
    case FindingKind::not_lost:
      switch (f.status) {
        case DependencyStatus::trivial:
          return w.pick(dependency + " is not lost: it is trivial",
                        dependency + " nem vész el: triviális");
        case DependencyStatus::local:
          return w.pick(
              dependency + " is not lost: it holds within sub-schema " + std::to_string(f.part + 1),
              dependency + " nem vész el: a(z) " + std::to_string(f.part + 1) +
                  ". részsémán belül teljesül");
        // Any status but trivial and local gets this text, so a finding of this kind must not
        // carry a lost dependency.
        default:
          return w.pick(dependency + " is not lost: it follows through several sub-schemas",
                        dependency + " nem vész el: több részsémán át következik");
      }
    case FindingKind::lossy:
      return w.pick("the join is lossy: the chase ends with no row all a",
                    "a kapcsolás nem veszteségmentes: a táblázatos módszer (chase) végén egyik "
                    "sor sem csupa a") +
             w.tableau(f);
    case FindingKind::lossless_row:
      return w.pick("the join is lossless: in the chase row " + number + " becomes all a",
                    "a kapcsolás veszteségmentes: a táblázatos módszerben (chase) a(z) " + number +
                        ". sor csupa a lesz");
    case FindingKind::missing_key:
      return w.pick(w.braced(f.set) + " is a key, and the answer lacks it",
                    w.braced(f.set) + " kulcs, de hiányzik a válaszból");
    case FindingKind::not_minimal_key:
      return w.pick(
          w.braced(f.set) + " is no key: it holds the key " + w.braced(f.other),
          w.braced(f.set) + " nem kulcs: tartalmazza a(z) " + w.braced(f.other) + " kulcsot");
    case FindingKind::no_key:
      return w.pick(w.braced(f.set) + " is no key: its closure is " + w.braced(f.other) +
                        ", not every attribute",
                    w.braced(f.set) + " nem kulcs: a lezártja " + w.braced(f.other) +
                        ", nem az összes attribútum");
    // `form` is what the sub-schema has, so the violation explains the form just above it, not the
    // one answered: if BCNF was answered for a schema in 1NF, the text is the one about 2NF.
    case FindingKind::form_too_high:
      return w.pick("sub-schema " + number + " is in " + form_name(f.form) + " and no higher",
                    "a(z) " + number + ". részséma " + form_name(f.form) + ", nem magasabb") +
             w.violation(f.violation, f.form);
    // The sub-schema reaches this form, so there is no violation to append.
    case FindingKind::form_too_low:
      return w.pick("sub-schema " + number + " is in " + form_name(f.form),
                    "a(z) " + number + ". részséma " + form_name(f.form) + "-ben van");
    case FindingKind::not_implied:
      return w.pick("the cover does not imply " + dependency + ": under it the closure of " +
                        w.braced(f.lhs) + " is " + w.braced(f.set),
                    "a fedésből nem következik " + dependency + ": szerinte " + w.braced(f.lhs) +
                        " lezártja " + w.braced(f.set));
    case FindingKind::not_following:
      return w.pick(dependency + " does not follow from the dependencies: the closure of " +
                        w.braced(f.lhs) + " is " + w.braced(f.set),
                    dependency + " nem következik a függőségekből: " + w.braced(f.lhs) +
                        " lezártja " + w.braced(f.set));
    // With no right side there is nothing for a closure to reach, so this case has its own text.
    case FindingKind::redundant:
      if (f.rhs.empty()) {
        return w.pick(dependency + " is redundant: its right side is empty",
                      dependency + " fölösleges: a jobb oldala üres");
      }
      return w.pick(dependency + " is redundant: without it the closure of " + w.braced(f.lhs) +
                        " is still " + w.braced(f.set),
                    dependency + " fölösleges: nélküle is " + w.braced(f.lhs) + " lezártja " +
                        w.braced(f.set));
    // Here `other` holds the names to drop and `set` the closure of what remains of the left side.
    case FindingKind::extraneous:
      return w.pick(w.set(f.other) + " is extraneous on the left side of " + dependency +
                        ": without it the closure is " + w.braced(f.set),
                    w.set(f.other) + " fölösleges " + dependency +
                        " bal oldalán: nélküle a lezárt " + w.braced(f.set));
    case FindingKind::left_side_repeated:
      return w.pick("the left side " + w.braced(f.lhs) +
                        " stands more than once while a right side has several names: write "
                        "one name on each right side, or each left side once",
                    "a(z) " + w.braced(f.lhs) +
                        " bal oldal többször szerepel, miközben egy jobb oldal több attribútum: "
                        "vagy minden jobb oldal egy attribútum legyen, vagy minden bal oldal "
                        "egyszer szerepeljen");
    case FindingKind::uncovered:
      return w.pick("no part holds " + w.braced(f.set),
                    "egyik rész sem tartalmazza: " + w.braced(f.set));
    case FindingKind::outside:
      return w.pick(w.braced(f.set) + " are not attributes of the relation",
                    w.braced(f.set) + " nem a reláció attribútuma");
    // `index` counts the parts of the answer here, not the exercise's sub-schemas. The violation
    // again belongs to the form reached, even when `goal` lies more than one step above it.
    case FindingKind::part_form:
      return w.pick("part " + number + " (" + w.braced(f.set) + ") is in " + form_name(f.form) +
                        ", not " + form_name(f.goal),
                    "a(z) " + number + ". rész (" + w.braced(f.set) + ") " + form_name(f.form) +
                        ", nem " + form_name(f.goal)) +
             w.violation(f.violation, f.form);
  }
  // Reached only by a value outside the cases above. The switch has no default, so a compiler can
  // warn about a kind left out.
  return {};
}

}  // namespace fdpreserve::formats
