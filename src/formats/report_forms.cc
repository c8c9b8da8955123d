/*
 * Writes the keys, the prime attributes and the normal form of each sub-schema as text in English
 * or Hungarian, ending with a one-line verdict on the design. The analysis arrives finished; the
 * code here just selects, cuts and words it. FormsSection::write sets the order: keys of all the
 * attributes, entries for sub-schemas, a tally by form when entries may have been left out, then
 * the design line. design_line stands outside the class so that write_design_line can print the
 * same sentence alone. Results cut short by the work budget are worded differently from complete
 * ones throughout.
 */
#include "formats/report_forms.h"

#include <array>
#include <span>
#include <string_view>

#include "formats/json_forms.h"

namespace fdpreserve::formats {
using namespace core;

namespace {

// Lists are cut after this many keys, and every sub-schema is shown up to
// this many sub-schemas; beyond, only those below BCNF or undecided.
constexpr std::size_t kShownKeys = 8;
// Past this many sub-schemas it also caps the entries for decided ones below the highest form.
// Undecided ones do not use it up.
constexpr std::size_t kShownSchemas = 16;

// The wording of one language. The tables below fill the members by position, so a new member
// needs its string at the same place in both; two strings swapped would still compile. Pairs named
// before and after enclose a number, a name or a key, because the two languages put their words on
// different sides of it.
struct Texts {
  std::string_view heading;
  std::string_view keys_of_r;
  std::string_view more_keys_before;  // "and N more"
  std::string_view more_keys_after;
  std::string_view keys_cut;
  std::string_view keys_none_found;  // no key found before the budget ran out
  std::string_view prime;
  std::string_view prime_none;
  std::string_view prime_none_found;  // none found, the rest undecided
  std::string_view prime_cut;
  std::string_view schema;  // around the sub-schema's number
  std::string_view schema_after;
  std::string_view not_decided;  // after the form: the next form was not decided
  std::string_view keys;
  std::string_view breaks_before;  // around the form's name, before "X -> A"
  std::string_view breaks_after;
  std::string_view why_bcnf;
  std::string_view why_3nf;
  std::string_view why_2nf_before;  // around the key
  std::string_view why_2nf_after;
  std::string_view more_schemas_before;  // "and N more below BCNF"
  std::string_view more_schemas_after;
  std::string_view counts;
  std::string_view design;
  std::string_view lossless;
  std::string_view lossy;
  std::string_view no_join;
  std::string_view join_open;
  std::string_view preserving;
  std::string_view not_preserving;
  std::string_view lowest;
  std::string_view lowest_open;
  std::string_view why_4nf;  // after "X ->> W"
};

// Adjacent literals without a comma between them form one entry, as in the last one, which spans
// several lines of output.
constexpr Texts kEnglish = {
    "Keys and normal forms (under every dependency that follows on each set of attributes):",
    "  Keys of all the attributes: ",
    " and ",
    " more",
    " (the search for more was cut by the work budget; see --budget)",
    "none found (the search was cut by the work budget; see --budget)",
    "  Prime attributes: ",
    "none",
    "none found",
    " (others not decided within the work budget)",
    "  Sub-schema ",
    " ",
    ", the next form not decided within the work budget",
    "; keys: ",
    "    breaks ",
    ": ",
    ": not a superkey",
    ": not a superkey, and the right side is not prime",
    ": a proper part of the key {",
    "}, and the right side is not prime",
    "  ... and ",
    " more below BCNF",
    "  Sub-schemas in each form: ",
    "Design: ",
    "lossless",
    "lossy",
    "no join",
    "lossless join not decided",
    "dependency-preserving",
    "not dependency-preserving",
    "lowest normal form ",
    " or higher (not decided)",
    ": not a superkey;\n"
    "      the right side is the part within the sub-schema of a block of the dependency basis\n"
    "      (függőségi bázis) of the left side",
};

// Word order differs from the English table: the sub-schema's number comes first here, giving "
// 1. részséma {" where English has "  Sub-schema 1 {".
constexpr Texts kHungarian = {
    "Kulcsok és normálformák (az egyes attribútumhalmazokon érvényes összes függőség szerint):",
    "  Az összes attribútum kulcsai: ",
    " és még ",
    "",
    " (a további keresést a munkakeret elvágta; lásd --budget)",
    "egy sem került elő (a keresést a munkakeret elvágta; lásd --budget)",
    "  Elsődleges attribútumok: ",
    "nincsenek",
    "egy sem került elő",
    " (a többiről a munkakereten belül nem dőlt el)",
    "  ",
    ". részséma ",
    ", a következő normálforma a munkakereten belül nem dőlt el",
    "; kulcsok: ",
    "    nem ",
    ", mert: ",
    ": nem szuperkulcs",
    ": nem szuperkulcs, és a jobb oldal nem elsődleges attribútum",
    ": a(z) {",
    "} kulcs valódi része, és a jobb oldal nem elsődleges attribútum",
    "  ... és még ",
    " BCNF alatti",
    "  Részsémák normálformánként: ",
    "A felbontás: ",
    "veszteségmentes",
    "nem veszteségmentes",
    "nincs összekapcsolás",
    "a veszteségmentesség nem dőlt el",
    "függőségőrző",
    "nem függőségőrző",
    "a legalacsonyabb normálforma ",
    " vagy magasabb (nem dőlt el)",
    ": nem szuperkulcs;\n"
    "      a jobb oldal a bal oldal függőségi bázisa egy blokkjának a részsémába eső része",
};

void design_line(Output& out, const Analysis& analysis, const Texts& texts) {
  // An optional with three outcomes once the chase is decided: empty when there is no join to
  // judge, otherwise true or false. The test for decided must come first, and the test for empty
  // must come before the value is read; `!lossless` asks whether a value is there, not whether it
  // is false.
  const std::optional<bool>& lossless = analysis.lossless.chase.lossless;
  out << texts.design
      << (!analysis.lossless.chase.decided ? texts.join_open
          : !lossless                      ? texts.no_join
          : *lossless                      ? texts.lossless
                                           : texts.lossy)
      << ", " << (analysis.preservation.preserving ? texts.preserving : texts.not_preserving)
      << ", " << texts.lowest << form_name(analysis.forms.lowest)
      << (analysis.forms.lowest_decided ? "" : texts.lowest_open) << '\n';
}

// Holds references to its arguments and copies nothing, so an object must not outlive them.
// Calling write() once prints the whole section.
class FormsSection {
 public:
  FormsSection(Output& out, const InternedInput& input, const Analysis& analysis,
               const std::vector<std::string>& names, Language language)
      : out_(out),
        input_(input),
        analysis_(analysis),
        forms_(analysis.forms),
        names_(names),
        texts_(language == Language::hu ? kHungarian : kEnglish) {}

  void write() {
    out_ << '\n' << texts_.heading << '\n';
    // Without sub-schemas the part on R's keys is left out, but the heading and the design line
    // are still written.
    if (input_.schemas.size() > 0) {
      out_ << texts_.keys_of_r;
      key_list(forms_.keys_of_r);
      out_ << '\n' << texts_.prime;
      // No prime attribute found means "none" when the search was complete. Otherwise the line
      // reads "none found (others not decided within the work budget)", the second half coming
      // from the prime_complete test further down.
      if (forms_.keys_of_r.prime.empty()) {
        out_ << (forms_.keys_of_r.prime_complete() ? texts_.prime_none : texts_.prime_none_found);
      }
      names(forms_.keys_of_r.prime);
      if (!forms_.keys_of_r.prime_complete()) out_ << texts_.prime_cut;
      out_ << '\n';
    }
    // Tallied over all sub-schemas before any is skipped, so the totals hold for the whole design
    // and not just for the entries shown.
    std::array<std::size_t, kNormalForms.size()> counts{};
    for (const FormVerdict& v : forms_.forms)
      ++counts[index_of(v.form)];
    // All of them when few; else every undecided one and the first of
    // those below BCNF.
    const bool all = forms_.forms.size() <= kShownSchemas;
    std::size_t below_shown = 0;
    std::size_t not_shown = 0;
    for (std::size_t s = 0; s < forms_.forms.size(); ++s) {
      const FormVerdict& v = forms_.forms[s];
      // Undecided sub-schemas pass by both the skip and the cap. Of 40 sub-schemas with 10 decided
      // at the highest form, 5 undecided and 25 decided below it, 5 + 16 get an entry and
      // not_shown ends at 9.
      if (!all && v.decided) {
        // Which form is the highest depends on whether the input has multivalued dependencies, so
        // it is asked for and not fixed as BCNF.
        if (v.form == highest_form(multivalued())) continue;
        if (below_shown == kShownSchemas) {
          ++not_shown;
          continue;
        }
        ++below_shown;
      }
      schema(s);
    }
    if (not_shown > 0)
      out_ << texts_.more_schemas_before << not_shown << texts_.more_schemas_after << '\n';
    if (!all) {
      out_ << texts_.counts;
      bool first = true;
      for (const KindName<NormalForm>& form : forms_down_of(multivalued())) {
        const std::size_t n = counts[index_of(form.kind)];
        // Skipped before `first` is cleared, so an absent form leaves no stray comma at the front
        // of the list.
        if (n == 0) continue;
        out_ << (first ? "" : ", ") << form.name << ' ' << n;
        first = false;
      }
      out_ << '\n';
    }
    design();
  }

 private:
  void names(std::span<const AttributeId> ids) { write_names(out_, names_, ids); }

  bool multivalued() const { return input_.mvd_lhs.size() > 0; }

  void key_list(const KeyList& keys) {
    // An empty list from a cut search says that nothing was found, and the general note about the
    // cut at the end is not added to it.
    if (keys.keys.empty() && !keys.complete) {
      out_ << texts_.keys_none_found;
      return;
    }
    for (std::size_t k = 0; k < keys.keys.size() && k < kShownKeys; ++k) {
      out_ << (k > 0 ? ", {" : "{");
      names(keys.keys[k]);
      out_ << '}';
    }
    // With 11 keys, 8 are printed and " and 3 more" follows. The number covers the keys found;
    // when the search was cut, the note after it says that there may be others.
    if (keys.keys.size() > kShownKeys) {
      out_ << texts_.more_keys_before << keys.keys.size() - kShownKeys << texts_.more_keys_after;
    }
    if (!keys.complete) out_ << texts_.keys_cut;
  }

  // `s` counts from 0 and is printed from 1. It indexes both the verdicts and the input's schemas,
  // which therefore must be in the same order.
  void schema(std::size_t s) {
    const FormVerdict& v = forms_.forms[s];
    out_ << texts_.schema << s + 1 << texts_.schema_after << '{';
    names(input_.schemas[s]);
    out_ << "}: " << form_name(v.form);
    if (!v.decided) out_ << texts_.not_decided;
    out_ << texts_.keys;
    key_list(v.keys);
    out_ << '\n';
    // Tested apart from the functional violation below: a verdict may carry either one, both or
    // neither, and each gets its own line.
    if (v.multivalued_violation) {
      out_ << texts_.breaks_before << form_name(NormalForm::fourth) << texts_.breaks_after;
      names(v.multivalued_violation->lhs);
      out_ << " ->> ";
      names(v.multivalued_violation->rhs);
      out_ << texts_.why_4nf << '\n';
    }
    if (!v.violation) return;
    const FormViolation& w = *v.violation;
    // The broken form is the one directly above the form reached. When next_form has none to give,
    // the highest form stands in, so there is a name to print.
    const NormalForm broken =
        next_form(v.form, multivalued()).value_or(highest_form(multivalued()));
    out_ << texts_.breaks_before << form_name(broken) << texts_.breaks_after;
    names(w.lhs);
    out_ << " -> " << std::string_view(names_[w.rhs]);
    // The reason depends on the form that was missed. The default branch alone reads w.key,
    // because its wording names the key of which the left side is a proper part.
    switch (broken) {
      case NormalForm::boyce_codd:
        out_ << texts_.why_bcnf;
        break;
      case NormalForm::third:
        out_ << texts_.why_3nf;
        break;
      default:
        out_ << texts_.why_2nf_before;
        names(w.key);
        out_ << texts_.why_2nf_after;
        break;
    }
    out_ << '\n';
  }

  void design() { design_line(out_, analysis_, texts_); }

  Output& out_;
  const InternedInput& input_;
  const Analysis& analysis_;
  const DesignForms& forms_;
  // Indexed by attribute id, so it needs an entry for each id that the analysis mentions.
  const std::vector<std::string>& names_;
  // Refers to one of the two constant tables, which live as long as the program.
  const Texts& texts_;
};

}  // namespace

// Prints the line without the blank line and heading that write() puts before its section.
void write_design_line(Output& out, const Analysis& analysis, Language language) {
  design_line(out, analysis, language == Language::hu ? kHungarian : kEnglish);
}

void write_forms_report(Output& out, const InternedInput& input, const Analysis& analysis,
                        const std::vector<std::string>& names, Language language) {
  // The temporary lives until the end of this statement, long enough for the references it holds.
  FormsSection(out, input, analysis, names, language).write();
}

}  // namespace fdpreserve::formats
