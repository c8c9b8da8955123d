/*
 * Prints an analysis as plain text in English or Hungarian. `ReportWriter` first decodes and
 * escapes every attribute name once; all later output looks names up by id in that list, including
 * the writers for the lossless join and the normal forms. `write` then sets the order: verdict and
 * counts, notes on the encoding, lost dependencies in full, the repair, those two sections, and on
 * request the preserved and multivalued dependencies. The wording comes from one of two tables
 * with the same layout, chosen at construction.
 */
#include "formats/explain_report.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/output.h"
#include "formats/report_forms.h"
#include "formats/report_lossless.h"

namespace fdpreserve::formats {
using namespace core;

namespace {

// Both tables below fill this by position, and every field has the same type, so the compiler
// cannot notice two swapped texts. A new field has to go to the same place in both tables; one
// left out at the end would silently be empty.
struct Texts {
  std::string_view verdict_preserving;
  std::string_view verdict_not_preserving;
  std::string_view lost_count;  // followed by "lost / total"
  std::string_view cp1250_names;
  std::string_view undefined_cp1250;
  std::string_view invalid_utf8;
  std::string_view lost;
  std::string_view line_before;  // around the line number
  std::string_view line_after;
  std::string_view missing;
  std::string_view reached;
  std::string_view steps;
  std::string_view no_steps;
  // Step 1 in sub-schema 2 begins "1. sub-schema 2 {" in English and "1. lépés: 2. részséma {" in
  // Hungarian, which is why the English text after the number is empty.
  std::string_view step_schema_before;  // around the sub-schema number
  std::string_view step_schema_after;
  std::string_view step_from;
  std::string_view step_gained;
  std::string_view counterexample;
  std::string_view other_attributes;
  std::string_view repair;
  std::string_view repair_failed;
  std::string_view preserved;
  std::string_view none;
  std::string_view trivial;
  std::string_view local_before;  // around the sub-schema number
  std::string_view local_middle;
  std::string_view local_after;
  std::string_view derived;
  std::string_view multivalued_before;  // around the number of multivalued dependencies
  std::string_view multivalued_after;
  std::string_view multivalued_list;
};

// A \x escape takes in all hex digits that follow it, so the character right after \xBD must not
// be one; here it is a full stop.
constexpr Texts kEnglish = {
    "Verdict: függőségőrző (dependency-preserving)\n"
    "  Every dependency follows from the dependencies that hold within the sub-schemas.",
    "Verdict: nem függőségőrző (not dependency-preserving)\n"
    "  Not every dependency follows from the dependencies that hold within the sub-schemas.",
    "Lost dependencies: ",
    "Names read as code page 1250 (Central European Windows).",
    " Bytes it does not define are shown as \xEF\xBF\xBD.",
    "Bytes that are not valid UTF-8 are shown as \xEF\xBF\xBD.",
    "Lost: ",
    " (line ",
    ")",
    "  Missing: ",
    "  Reached within the sub-schemas: ",
    "  Steps:",
    "  Steps: none; no sub-schema adds anything to the left side.",
    "sub-schema ",
    "",
    ": from ",
    " gains ",
    "  Counterexample: two rows that agree exactly on the reached attributes.\n"
    "  They satisfy every dependency that holds within the sub-schemas, yet break this one:",
    "    (every other attribute: 0 in t1, 1 in t2)",
    "Repair: add these sub-schemas and the decomposition is dependency-preserving (checked):",
    "Repair: with these sub-schemas added the decomposition is still not dependency-preserving:",
    "Preserved:",
    "  none",
    ": trivial, the right side lies within the left side",
    ": local, sub-schema ",
    " ",
    " holds both sides",
    ": derived through several sub-schemas:",
    "Multivalued dependencies (többértékű függőség): ",
    ", not part of preservation:\n"
    "  the verdict and the lost dependencies are about the functional ones; the join, the keys\n"
    "  and the normal forms follow from both kinds.",
    "Multivalued dependencies:",
};

constexpr Texts kHungarian = {
    "Eredmény: függőségőrző\n"
    "  Minden függőség következik a részsémákon belül érvényes függőségekből.",
    "Eredmény: nem függőségőrző\n"
    "  Nem minden függőség következik a részsémákon belül érvényes függőségekből.",
    "Elveszett függőségek: ",
    "A nevek az 1250-es kódlap (közép-európai Windows) szerint olvasva.",
    " Az általa nem definiált bájtok helyén \xEF\xBF\xBD áll.",
    "A nem érvényes UTF-8 bájtok helyén \xEF\xBF\xBD áll.",
    "Elveszett: ",
    " (",
    ". sor)",
    "  Hiányzik: ",
    "  A részsémákon belül elérhető: ",
    "  Lépések:",
    "  Lépések: nincsenek, egyik részséma sem ad semmit a bal oldalhoz.",
    "lépés: ",
    ". részséma",
    ": ebből: ",
    ", új: ",
    "  Ellenpélda: két sor, amelyek pontosan az elérhető attribútumokon egyeznek.\n"
    "  Teljesítik a részsémákon belül érvényes összes függőséget, ezt viszont megsértik:",
    "    (minden más attribútum: t1-ben 0, t2-ben 1)",
    "Javítás: ezekkel a részsémákkal kiegészítve a felbontás függőségőrző (ellenőrizve):",
    "Javítás: ezekkel a részsémákkal kiegészítve a felbontás még mindig nem függőségőrző:",
    "Megőrzött függőségek:",
    "  nincsenek",
    ": triviális, a jobb oldal a bal oldalon belül van",
    ": helyi, ",
    ". részséma ",
    " mindkét oldalt tartalmazza",
    ": több részsémán át levezethető:",
    "A többértékű függőségek (",
    ") nem részei a függőségőrzésnek: az eredmény és az\n"
    "  elveszett függőségek a funkcionális függőségekről szólnak; a veszteségmentesség, a\n"
    "  kulcsok és a normálformák mindkét fajtából következnek.",
    "Többértékű függőségek:",
};

// Made for a single report: it keeps references to the input, the analysis and the options, which
// must outlive it.
class ReportWriter {
 public:
  ReportWriter(std::ostream& out, const InternedInput& input, const Analysis& analysis,
               const ReportOptions& options)
      : out_(out),
        input_(input),
        analysis_(analysis),
        explanation_(analysis.preservation),
        options_(options),
        texts_(options.language == Language::hu ? kHungarian : kEnglish),
        lost_count_(status_counts(
            analysis.preservation)[static_cast<std::size_t>(DependencyStatus::lost)]) {
    // The loop goes in id order, so names_[id] is the printable name of `id`. Bad bytes are looked
    // for in the raw name, since after conversion a replacement character could not be told from
    // one the input really held. Escaping comes after conversion and therefore works on UTF-8.
    names_.reserve(input.attribute_count());
    for (AttributeId id = 0; id < input.attribute_count(); ++id) {
      std::string_view name = input.name(id);
      undecodable_ = undecodable_ || has_undecodable_bytes(name, options.encoding);
      names_.push_back(shown(to_utf8(name, options.encoding)));
    }
  }

  bool write() {
    const Explanation& e = explanation_;
    out_ << (e.preserving ? texts_.verdict_preserving : texts_.verdict_not_preserving) << '\n';
    // Reads "2 / 7" for two lost out of seven; the total leaves out the multivalued dependencies,
    // which get their own line.
    out_ << texts_.lost_count << lost_count_ << " / " << e.dependencies.size() << '\n';
    if (input_.mvd_lhs.size() > 0) {
      out_ << texts_.multivalued_before << input_.mvd_lhs.size() << texts_.multivalued_after
           << '\n';
    }
    // Code page 1250 is mentioned even if every byte was defined, while UTF-8 gets a line only
    // when a name had invalid bytes.
    if (options_.encoding == NameEncoding::cp1250) {
      out_ << texts_.cp1250_names << (undecodable_ ? texts_.undefined_cp1250 : "") << '\n';
    } else if (undecodable_) {
      out_ << texts_.invalid_utf8 << '\n';
    }
    for (std::size_t d = 0; d < e.dependencies.size(); ++d) {
      poll_stop(options_.stop);
      if (e.dependencies[d].status == DependencyStatus::lost) write_lost(d);
    }
    // The repair is headed as checked or as still failing, depending on `repair_preserves`; a
    // preserving decomposition gets no such section.
    if (!e.preserving) {
      out_ << '\n' << (e.repair_preserves ? texts_.repair : texts_.repair_failed) << '\n';
      for (const std::vector<AttributeId>& schema : e.repair) {
        out_ << "  ";
        names(schema);
        out_ << '\n';
      }
    }
    write_lossless_report(out_, input_, analysis_.lossless, names_, options_.language);
    write_forms_report(out_, input_, analysis_, names_, options_.language);
    if (options_.all) {
      write_preserved();
      write_multivalued();
    }
    return out_.flush();
  }

 private:
  // Control bytes would move the cursor or worse: they are shown escaped. The
  // empty name is shown as "".
  static std::string shown(const std::string& name) {
    // Without the quotes an empty name would leave a gap in a list or a table header.
    if (name.empty()) return "\"\"";
    std::string out;
    for (char c : name) {
      auto byte = static_cast<unsigned char>(c);
      // A tab comes out as \x09. Bytes of UTF-8 sequences are 0x80 or above and are kept, so no
      // character is split.
      if (byte < 0x20 || byte == 0x7F) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
      } else {
        out += c;
      }
    }
    return out;
  }

  void names(std::span<const AttributeId> ids) { write_names(out_, names_, ids); }

  // Writes no line end, so that callers can go on in the same line. The line number is left out
  // when `dependency_lines` has no entry for `d`.
  void dependency_heading(std::size_t d) {
    names(input_.lhs[d]);
    out_ << " -> ";
    names(input_.rhs[d]);
    if (d < input_.dependency_lines.size()) {
      out_ << texts_.line_before << input_.dependency_lines[d] << texts_.line_after;
    }
  }

  void steps(const std::vector<Step>& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
      // Both the step and the sub-schema are counted from 1 in the text, although they are indexes
      // from 0 in the data.
      out_ << "    " << i + 1 << ". " << texts_.step_schema_before;
      out_ << std::size_t{steps[i].schema} + 1 << texts_.step_schema_after << " {";
      names(input_.schemas[steps[i].schema]);
      out_ << "}" << texts_.step_from;
      names(steps[i].from);
      out_ << texts_.step_gained;
      names(steps[i].gained);
      out_ << '\n';
    }
  }

  void write_lost(std::size_t d) {
    const Derivation& e = analysis_.derivation_of(d);
    out_ << '\n' << texts_.lost;
    dependency_heading(d);
    out_ << '\n' << texts_.missing;
    names(e.missing);
    out_ << '\n' << texts_.reached;
    names(e.reached);
    out_ << '\n';
    // No steps means that the left side gained nothing in any sub-schema; a sentence says so
    // instead of a heading with nothing under it.
    if (e.steps.empty()) {
      out_ << texts_.no_steps << '\n';
    } else {
      out_ << texts_.steps << '\n';
      steps(e.steps);
    }
    counterexample(e);
  }

  // Two rows: t1 all 0, t2 0 on the reached attributes and 1 elsewhere. The
  // columns are the reached attributes and the missing ones.
  void counterexample(const Derivation& e) {
    out_ << texts_.counterexample << '\n';
    // Reached attributes come first, so a column's position alone tells whether the two rows agree
    // on it.
    std::vector<AttributeId> columns = e.reached;
    columns.insert(columns.end(), e.missing.begin(), e.missing.end());
    std::string header = "      ";
    std::string row1 = "    t1";
    std::string row2 = "    t2";
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const std::string& name = names_[columns[c]];
      // Width on the screen, not in bytes, keeps the columns straight under accented names. The
      // minimum of 1 leaves room for the digit and keeps width - 1 from wrapping around at zero.
      // Under "Zip", of width 3, each row has its digit and two blanks.
      std::size_t width = std::max<std::size_t>(display_width(name), 1);
      bool agree = c < e.reached.size();
      header += "  " + name;
      row1 += "  0" + std::string(width - 1, ' ');
      row2 += std::string("  ") + (agree ? '0' : '1') + std::string(width - 1, ' ');
    }
    auto trimmed = [](std::string& s) -> std::string_view {
      // For a string of blanks only, such as the header when there are no columns, the search
      // gives npos; adding 1 wraps to 0 and the whole string is erased. The view returned points
      // into `s`, so the string must outlive its use.
      s.erase(s.find_last_not_of(' ') + 1);
      return s;
    };
    out_ << trimmed(header) << '\n' << trimmed(row1) << '\n' << trimmed(row2) << '\n';
    // Attributes that are neither reached nor missing have no column, so one line gives their
    // values, if there are such attributes.
    if (columns.size() < input_.attribute_count()) out_ << texts_.other_attributes << '\n';
  }

  void write_preserved() {
    out_ << '\n' << texts_.preserved << '\n';
    // Also true for an input with no functional dependencies, where 0 equals 0. The loop below
    // then writes nothing.
    if (lost_count_ == explanation_.dependencies.size()) {
      out_ << texts_.none << '\n';
    }
    for (std::size_t d = 0; d < explanation_.dependencies.size(); ++d) {
      poll_stop(options_.stop);
      const DependencyExplanation& e = explanation_.dependencies[d];
      if (e.status == DependencyStatus::lost) continue;
      out_ << "  ";
      dependency_heading(d);
      switch (e.status) {
        case DependencyStatus::trivial:
          out_ << texts_.trivial << '\n';
          break;
        case DependencyStatus::local:
          out_ << texts_.local_before << std::size_t{e.schema} + 1 << texts_.local_middle << '{';
          names(input_.schemas[e.schema]);
          out_ << '}' << texts_.local_after << '\n';
          break;
        // Stands for derived: trivial and local have their own cases, and lost ones were skipped
        // above. A new status would be printed as derived unless it gets a case.
        default:
          out_ << texts_.derived << '\n';
          steps(analysis_.derivation_of(d).steps);
          break;
      }
    }
  }

  void write_multivalued() {
    // Leaves out the heading too, unlike the preserved list, which says that it is empty.
    if (input_.mvd_lhs.size() == 0) return;
    out_ << '\n' << texts_.multivalued_list << '\n';
    for (std::size_t m = 0; m < input_.mvd_lhs.size(); ++m) {
      poll_stop(options_.stop);
      out_ << "  ";
      names(input_.mvd_lhs[m]);
      out_ << " ->> ";
      names(input_.mvd_rhs[m]);
      // As with functional dependencies, the line number is printed only where one was noted.
      if (m < input_.mvd_lines.size()) {
        out_ << texts_.line_before << input_.mvd_lines[m] << texts_.line_after;
      }
      out_ << '\n';
    }
  }

  // Wraps the caller's stream; everything the report prints goes through it, so its flush in
  // `write` can answer for the whole report.
  Output out_;
  const InternedInput& input_;
  const Analysis& analysis_;
  const Explanation& explanation_;
  const ReportOptions& options_;
  // Refers to one of the two constant tables, which live as long as the program.
  const Texts& texts_;
  const std::size_t lost_count_;
  std::vector<std::string> names_;
  bool undecodable_ = false;
};

}  // namespace

// The writer is a temporary that lives until `write` has returned, so its references to the
// arguments stay valid throughout.
bool write_explanation_report(std::ostream& out, const InternedInput& input,
                              const Analysis& analysis, const ReportOptions& options) {
  return ReportWriter(out, input, analysis, options).write();
}

}  // namespace fdpreserve::formats
