// fdpreserve as a library: read a decomposition of a relation schema with its
// functional (and multivalued) dependencies, decide whether it preserves them, whether its join
// is lossless, its keys and normal forms, propose a 3NF or BCNF design, and
// answer the basic questions about dependencies. Everything the programs
// fdpreserve and fdpreserve-explain answer, with the same answers.
//
// Names are bytes (std::string), as the programs read them: "a" and "A"
// differ, and bytes above 127 pass through unchanged. A decomposition read
// from a file knows how its names are encoded (UTF-8, or code page 1250 when
// the text is not valid UTF-8), and its JSON documents decode them so.
//
// Long work takes Work: a budget for the searches that can grow exponentially
// (counted in steps, not time, so every machine gives the same answer) and an
// optional flag that another thread sets to stop the work, which then throws
// Stopped. Running out of memory throws std::bad_alloc. Every function is
// safe to call from several threads at once; the values below are immutable
// once made, and a copy of one shares its data.
//
//   #include <fdpreserve/fdpreserve.h>
//   fdpreserve::Decomposition d = fdpreserve::read("input.txt");
//   fdpreserve::Analysis a = fdpreserve::analyse(d);
//   if (!a.preserving()) ... a.lost() ...
//
// With CMake: find_package(fdpreserve) and link fdpreserve::fdpreserve.
#ifndef FDPRESERVE_FDPRESERVE_H_
#define FDPRESERVE_FDPRESERVE_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <iosfwd>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fdpreserve {

// The library's inside: what the values below hold, opaque here.
namespace detail {
struct Access;
struct DecompositionData;
struct AnalysisData;
struct ProposalData;
}  // namespace detail

// A list of names. Where a set is meant (a closure, a key, a sub-schema of a
// proposal) the names are sorted bytewise, each once.
using Names = std::vector<std::string>;

// A functional dependency lhs -> rhs, or a multivalued one lhs ->> rhs.
enum class DependencyKind { fd, mvd };

// "fd", "mvd".
const char* kind_name(DependencyKind kind);

// lhs -> rhs, or lhs ->> rhs. `line` is the 1-based line of the input text
// that holds it, for a dependency read from a text. A multivalued
// dependency is full: over R, the names of the sub-schemas (with the
// questions below, the names they are given); a right side that overlaps
// the left is read without the left side's names, as textbooks read it.
struct Dependency {
  Names lhs;
  Names rhs;
  std::optional<std::size_t> line;
  DependencyKind kind = DependencyKind::fd;

  bool operator==(const Dependency&) const = default;
};

enum class Encoding { utf8, cp1250 };

// The language of the reports and of the messages that come in two.
enum class Language { en, hu };

// `name` decoded and written as UTF-8: bytes that `encoding` does not define
// become U+FFFD.
std::string to_utf8(std::string_view name, Encoding encoding);

// `text` as a JSON string, quoted, with '"', '\\' and the control bytes
// escaped as the JSON documents escape them and every other byte as it is.
std::string json_quoted(std::string_view text);

// The work of one call: the budget of each search that can grow
// exponentially (keys, normal forms, projections; see fdpreserve-explain
// --budget), and a flag that stops the work when another thread sets it.
inline constexpr std::uint64_t kDefaultBudget = 20'000'000;

struct Work {
  std::uint64_t budget = kDefaultBudget;
  const std::atomic<bool>* stop = nullptr;
};

// Thrown out of work whose stop flag was set.
class Stopped : public std::exception {
 public:
  const char* what() const noexcept override { return "fdpreserve: the work was stopped"; }
};

// ---------------------------------------------------------------------------
// Decompositions

// The sub-schemas and the dependencies, with names interned once. An empty
// Decomposition has no sub-schema and no dependency.
class Decomposition {
 public:
  Decomposition();

  std::size_t schema_count() const;
  std::size_t dependency_count() const;
  // Sub-schema `s` and functional dependency `d` as read: input order,
  // repeats kept. An index past the count throws std::out_of_range.
  Names schema(std::size_t s) const;
  Dependency dependency(std::size_t d) const;
  std::vector<Names> schemas() const;
  std::vector<Dependency> dependencies() const;
  // The multivalued dependencies, apart: preservation and its statuses are
  // about the functional ones, and their positions index those alone.
  std::size_t multivalued_count() const;
  Dependency multivalued(std::size_t m) const;
  std::vector<Dependency> multivalued_dependencies() const;
  // R: the names of the sub-schemas, sorted, each once.
  Names attributes() const;
  // How the names are encoded: the JSON documents decode them so.
  Encoding encoding() const;

 private:
  friend struct detail::Access;
  explicit Decomposition(std::shared_ptr<const detail::DecompositionData> data)
      : data_(std::move(data)) {}
  std::shared_ptr<const detail::DecompositionData> data_;
};

// How an input's text is written: the programs' own format, or exercise
// sheets' notation (fdpreserve-explain --notation letters), where every
// letter is one attribute: R(ABCDE), rho = {ABC, CDE}, F = {AB -> C}.
enum class Notation { standard, letters };

// How a text is read (see parse()). A decomposition that keeps neither its
// text nor its lines costs the least memory: fdpreserve reads its input so.
struct ReadOptions {
  std::optional<Encoding> encoding;  // overrides the detected one
  Notation notation = Notation::standard;
  // Each dependency's line (Dependency::line, the report's and the JSON's
  // line numbers); without them a dependency has none.
  bool lines = true;
  // The text itself, so that proposal_text() and input_text() give the
  // dependency lines as they stood; without it they are written as fdpreserve
  // writes them, as for a decomposition built from names.
  bool keep_text = true;
  const std::atomic<bool>* stop = nullptr;
  // Lines "X ->> Y" and "X ↠ Y" (in a sheet, those arrows anywhere "->"
  // may stand) as multivalued dependencies; without them a text is read as
  // fdpreserve reads it, with functional dependencies alone.
  bool multivalued = true;
};

// A text in exercise sheets' notation that cannot be read: where, and what
// was expected, as "line 3, column 7: expected ..." (UTF-8) in either
// language; what() is the English one.
class NotationError : public std::invalid_argument {
 public:
  NotationError(std::size_t line, std::size_t column, const std::string& english,
                std::string hungarian)
      : std::invalid_argument(english),
        line_(line),
        column_(column),
        hungarian_(std::move(hungarian)) {}
  std::size_t line() const { return line_; }
  std::size_t column() const { return column_; }
  std::string message(Language language) const {
    return language == Language::hu ? hungarian_ : std::string(what());
  }

 private:
  std::size_t line_;
  std::size_t column_;
  std::string hungarian_;
};

// The programs' reader: the bytes of an input file give the same sub-schemas,
// dependencies and line numbers as fdpreserve reads from it (CR LF as LF, a
// byte 0x1A ends the text; doc/input.md gives the syntax: nothing is a
// syntax error). `encoding`, when given, overrides the detected one.
//
// With Notation::letters the bytes are an exercise sheet, read as
// fdpreserve-explain --notation letters reads it: a dependency's line is its
// line on the sheet, and a proposal writes the sheet in the programs' own
// format. A sheet that cannot be read throws NotationError.
//
// `stop`, when given, is polled as the text is read (Stopped, as for Work).
Decomposition parse(std::string_view bytes, std::optional<Encoding> encoding = std::nullopt,
                    Notation notation = Notation::standard,
                    const std::atomic<bool>* stop = nullptr);

// The file at `path` through parse(). Throws std::system_error when it
// cannot be read, with the errno that says why.
Decomposition read(const std::string& path, std::optional<Encoding> encoding = std::nullopt,
                   Notation notation = Notation::standard, const std::atomic<bool>* stop = nullptr);

// The same as set out by `options`.
Decomposition parse(std::string_view bytes, const ReadOptions& options);
Decomposition read(const std::string& path, const ReadOptions& options);

// parse() for a caller that handles no exceptions: a sheet that cannot be
// read gives its error, and an empty decomposition, instead of throwing.
struct Parsed {
  Decomposition decomposition;
  std::optional<NotationError> error;
};
Parsed try_parse(std::string_view bytes, const ReadOptions& options);

// The text of a file's `bytes` as the reader sees it (CR LF as LF, nothing
// from a byte 0x1A on), decoded from its detected encoding into UTF-8: what a
// text area shows of the file.
std::string utf8_text(std::string_view bytes);

// The decomposition in exercise sheets' notation, which parse() with
// Notation::letters reads back as the same decomposition:
//   R(ABCDE)                 the names of the sub-schemas, as attributes() lists them
//   ρ = {ABC, CDE}
//   F = {AB → C, C → DE}
// with lines ending in "\n". None when a name is not a letter with digits
// after it, or there is no sub-schema.
std::optional<std::string> letters_text(const Decomposition& decomposition);

// Sets of names written as students write keys in sheets' notation, where
// every letter is a name: "AB, CD", "{A,B}, {C,D}", "{AB, CD}", "(A,B) (C,D)",
// "AB; CD". Each set as written, without repeats; an empty text gives no set.
// A text that cannot be read gives its error and no set.
struct NameSets {
  std::vector<Names> sets;
  std::optional<NotationError> error;
};
NameSets parse_name_sets(std::string_view text);

// The decomposition as an input file in the programs' own format: the text
// it was read from as the reader saw it (CR LF as LF; a sheet written in the
// programs' format, as fdpreserve-explain --convert writes it), or, when it
// kept no text, its sub-schemas and dependencies as fdpreserve writes them.
std::string input_text(const Decomposition& decomposition);

// A decomposition built from names. Its encoding is UTF-8 when every name is
// valid UTF-8, else code page 1250; its dependencies have no line.
//
// A dependency of DependencyKind::mvd is a multivalued one.
//
// Names are taken only when the programs' input format can write them so
// that they read back as they are (a proposal's text, say): a name that is
// empty; holds a comma, a line feed, a carriage return or a byte 0x1A;
// begins or ends with a space or a tab; holds '-' or '>' on a left side; or
// begins with '-' or '>' on a right side, throws std::invalid_argument that
// names it and says why. Sub-schemas take "->" and '-' within a name.
Decomposition make_decomposition(const std::vector<Names>& schemas,
                                 const std::vector<Dependency>& dependencies);

// The same, a sub-schema or a dependency at a time, each name copied once
// as it comes: as fast as the reader. The lists of views need to live only
// during the call. A name refused as above throws and adds nothing of its
// call. finish() hands over the decomposition and leaves the builder empty.
class DecompositionBuilder {
 public:
  DecompositionBuilder();
  ~DecompositionBuilder();
  DecompositionBuilder(const DecompositionBuilder&) = delete;
  DecompositionBuilder& operator=(const DecompositionBuilder&) = delete;

  void add_schema(const std::vector<std::string_view>& names);
  void add_dependency(const std::vector<std::string_view>& lhs,
                      const std::vector<std::string_view>& rhs);
  void add_multivalued(const std::vector<std::string_view>& lhs,
                       const std::vector<std::string_view>& rhs);
  // One line of the input syntax, as parse_dependency reads it (the same
  // std::invalid_argument; nothing is added then): "A ->> B" adds a
  // multivalued dependency.
  void add_dependency_line(std::string_view line);
  Decomposition finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// One line of the input syntax split as the reader splits it, blanks around
// names removed: "A, B, C" into its names, and "A, B -> C" into its sides.
// parse_dependency throws std::invalid_argument when `line` has no "->" or
// holds a line feed; "A ->> B" and "A ↠ B" give a multivalued dependency.
Names parse_names(std::string_view line);
Dependency parse_dependency(std::string_view line);

// ---------------------------------------------------------------------------
// fdpreserve's verdict and its result file

// Whether the decomposition preserves its dependencies: fdpreserve's verdict
// alone, in about the time the reader takes, much less than analyse().
bool preserves(const Decomposition& decomposition);

// fdpreserve's result file for the decomposition and `verdict`: its
// sub-schemas, an empty line, its dependencies, an empty line and the verdict
// in code page 1250, each line ending in "\n" (which a text-mode stream
// stores as the platform's line end) and flushed at once. False when a write
// or a flush fails.
bool write_result(std::ostream& out, const Decomposition& decomposition, bool verdict);

// The same bytes as a string, with `line_end` ("\n" or "\r\n") at the end
// of each line.
std::string result_file(const Decomposition& decomposition, bool verdict,
                        std::string_view line_end = "\n");

// ---------------------------------------------------------------------------
// Analysing a decomposition

enum class Status { trivial, local, derived, lost };
// `fourth` (4NF) only with multivalued dependencies: under functional ones
// alone it is BCNF.
enum class NormalForm { first, second, third, boyce_codd, fourth };

// "trivial", "local", "derived", "lost"; "1NF", "2NF", "3NF", "BCNF", "4NF".
const char* status_name(Status status);
const char* form_name(NormalForm form);

// Every status, and every form from the lowest up, in the order above: the
// forms functional dependencies tell apart, up to BCNF, or with
// `multivalued` up to 4NF.
std::vector<Status> statuses();
std::vector<NormalForm> normal_forms();
std::vector<NormalForm> normal_forms(bool multivalued);

// The form named `name` as form_name writes it ("3NF") or in lower case
// ("3nf"), among normal_forms() (or normal_forms(multivalued)); none for
// any other text.
std::optional<NormalForm> form_named(std::string_view name);
std::optional<NormalForm> form_named(std::string_view name, bool multivalued);

// The keys of a set of names. The search runs under a budget: `complete`
// says whether `keys` is every key, `prime_complete` whether `prime` is every
// prime name (else the rest were left undecided).
struct Keys {
  std::vector<Names> keys;  // smallest first
  bool complete = false;
  Names prime;
  bool prime_complete = false;
};

// lhs -> rhs breaks the next form up: for BCNF lhs is no superkey; for 3NF
// also rhs is not prime; for 2NF lhs is a proper part of `key`.
struct Violation {
  Names lhs;
  std::string rhs;
  Names key;  // 2NF only
};

// lhs ->> rhs breaks 4NF in a sub-schema S in BCNF: lhs is no superkey of S,
// and rhs, neither empty nor all of S outside lhs, is Y ∩ S for some
// lhs ->> Y that follows on R (the part within S of a block of the
// dependency basis of lhs).
struct MultivaluedViolation {
  Names lhs;
  Names rhs;
};

// The highest form proven. When `decided`, the set is not in the next one
// up and `violation` (below BCNF) or `multivalued_violation` (in BCNF, not
// in 4NF) shows why; otherwise the budget left that open. With multivalued
// dependencies, keys and forms are under every functional dependency that
// follows from both kinds.
struct FormVerdict {
  NormalForm form = NormalForm::first;
  bool decided = false;
  Keys keys;
  std::optional<Violation> violation;
  std::optional<MultivaluedViolation> multivalued_violation;
};

// The steps of a derivation: from a left side, sub-schema after sub-schema
// adds names (see fdpreserve-explain --all).
struct Step {
  std::size_t schema = 0;  // 0-based
  Names from;
  Names gained;
};

struct Derivation {
  std::vector<Step> steps;
  Names reached;  // lost: what the sub-schemas reach from the left side
  Names missing;  // lost: the right side outside `reached`
};

// The chase of the lossless-join test. `tableau` holds one row per
// sub-schema (with multivalued dependencies, then the rows they added, and
// no steps: steps_complete is false), one value per column of `columns` (R): 0 for the
// distinguished value, else the 1-based number of the first row that holds the value; it is empty
// when rows x columns exceeds 10^6, and for a large input that the quick tests decided. Steps are
// the first 1000.
struct ChaseStep {
  std::size_t first_row = 0;  // 0-based
  std::size_t second_row = 0;
  Names agree;
  Names equated;
};

struct Chase {
  std::optional<bool> lossless;    // none with no sub-schema, or when not decided
  bool decided = true;             // false: the work budget ran out first
  std::optional<std::size_t> row;  // lossless: the row that became whole
  // The quick tests gave the verdict and the chase did not run to one: `row`
  // is the row they followed alone to the end, and there are no steps.
  bool by_quick_tests = false;
  Names columns;
  std::vector<std::vector<std::uint32_t>> tableau;
  std::vector<ChaseStep> steps;
  bool steps_complete = true;
};

// What the verdict on both repairs together rests on: `checked`, both tests
// run again decided it; `theorem`, the work budget left the chase of the
// repaired decomposition open, but it preserves the dependencies (checked)
// and a sub-schema holds a key of R, so its join is lossless.
enum class RepairBasis { checked, theorem };

// Everything fdpreserve-explain reports about one decomposition.
class Analysis {
 public:
  const Decomposition& decomposition() const;

  bool preserving() const;  // fdpreserve's verdict
  std::size_t dependency_count() const;
  // `d` indexes the decomposition's dependencies; past their count it
  // throws std::out_of_range, as derivation() does.
  Status status(std::size_t d) const;
  // The dependencies of each status, as positions into the decomposition's.
  std::vector<std::size_t> with_status(Status status) const;
  std::size_t count(Status status) const;
  std::optional<std::size_t> first_lost() const;
  // Derived (its steps) and lost dependencies (how far they get).
  Derivation derivation(std::size_t d) const;
  // Sub-schemas to add so that nothing is lost, and whether that was checked
  // to work.
  std::vector<Names> repair() const;
  bool repair_preserves() const;

  // None with no sub-schema, or when the work budget ran out first; which
  // of the two, lossless_decided() tells (false: the budget ran out).
  std::optional<bool> lossless() const;
  bool lossless_decided() const;
  Chase chase() const;
  Names key() const;  // a key of R
  // Added after repair() when the join is still lossy, and whether both
  // repairs together were checked to preserve and to be lossless: true only
  // when the tests run again decided it, false with RepairBasis::theorem.
  std::vector<Names> lossless_repair() const;
  bool lossless_repair_holds() const;
  RepairBasis lossless_repair_basis() const;

  Keys keys() const;                       // of R, under a twentieth of the budget
  std::vector<FormVerdict> forms() const;  // one per sub-schema
  NormalForm lowest_form() const;
  bool lowest_form_decided() const;

 private:
  // An analysis traces the steps of derived dependencies on request, under
  // a lock of its own: the data changes behind a const Analysis.
  friend struct detail::Access;
  explicit Analysis(std::shared_ptr<detail::AnalysisData> data) : data_(std::move(data)) {}
  std::shared_ptr<detail::AnalysisData> data_;
};

// With `all_steps` the steps of every derived dependency are traced at once
// (most of the work on a large input); otherwise derivation() and the JSON
// document trace them when asked. Without `derived_steps` derived
// dependencies get no steps at all, in derivation() or in the documents: the
// least work and memory when only the verdicts are wanted.
struct AnalyseOptions {
  Work work;
  bool all_steps = false;
  bool derived_steps = true;
};

Analysis analyse(const Decomposition& decomposition, const AnalyseOptions& options = {});

// fdpreserve-explain --json's document, with a line end: written to `out`
// as it is made, a part at a time, so that the document of a large input
// never waits in memory whole (false when a write fails); or as a string.
// `stop` is polled between dependencies.
bool write_json(std::ostream& out, const Analysis& analysis,
                const std::atomic<bool>* stop = nullptr);
std::string to_json(const Analysis& analysis, const std::atomic<bool>* stop = nullptr);

// Parts of the document, for a page that shows a large input a piece at a
// time, each ending at "repair_preserves" (without "attributes",
// "lossless", "keys", "forms" and "design", which summary_json() gives) and
// in a line end. verdict_json: the document for fdpreserve's verdict alone
// (preserves()): the verdict, the encoding and the sub-schemas, without any
// dependency. to_json with a range: the dependencies [start, start + count)
// only (fewer at the end, none past it); "first_lost" counts within them.
std::string verdict_json(const Decomposition& decomposition, bool verdict);
std::string to_json(const Analysis& analysis, std::size_t start, std::size_t count);

// The explanation in brief, for a page that pages through the dependencies
// beside it: the counts of the statuses, the first lost dependency, the
// names of R up to 16, the lossless join (with the chase's tableau and
// steps for at most 16 sub-schemas and names of R), the first keys of R and
// prime names, the forms (every sub-schema's up to 200 sub-schemas, else the
// first 200 below BCNF) and the design's verdicts: one JSON object, names
// decoded as in the document.
std::string summary_json(const Analysis& analysis);

// fdpreserve-explain's report (--all: `all`), in English or Hungarian.
// Written to `out` as it is made, or as a string; `stop` is polled between
// dependencies.
struct ReportOptions {
  Language language = Language::en;
  bool all = false;
};
bool write_report(std::ostream& out, const Analysis& analysis, const ReportOptions& options = {},
                  const std::atomic<bool>* stop = nullptr);
std::string to_report(const Analysis& analysis, const ReportOptions& options = {},
                      const std::atomic<bool>* stop = nullptr);

// ---------------------------------------------------------------------------
// Proposing a design

// A 3NF synthesis, a BCNF decomposition or (under the multivalued
// dependencies too) a 4NF decomposition of R under a minimal cover of the
// dependencies on R, with the tests run on it (fdpreserve-explain --propose).
class Proposal {
 public:
  NormalForm goal() const;  // third, boyce_codd or fourth
  // The input with the proposal's sub-schemas in place of its own.
  const Decomposition& decomposition() const;
  // The minimal cover on R, and whether the budget let it be complete.
  std::vector<Dependency> cover() const;
  bool cover_complete() const;
  bool key_added() const;  // 3NF: the last sub-schema is a key of R added
  // The tests of the proposal: preservation (its lost dependencies are the
  // input's the proposal gives up), lossless join, keys and forms.
  const Analysis& checks() const;

 private:
  friend struct detail::Access;
  explicit Proposal(std::shared_ptr<const detail::ProposalData> data) : data_(std::move(data)) {}
  std::shared_ptr<const detail::ProposalData> data_;
};

// `goal` NormalForm::third, NormalForm::boyce_codd or NormalForm::fourth
// (else std::invalid_argument). A 4NF decomposition splits R on what breaks
// 4NF until every part is in it: lossless, with the functional dependencies'
// minimal cover as for BCNF; with functional dependencies alone it is a BCNF
// decomposition.
Proposal propose(const Decomposition& decomposition, NormalForm goal, const Work& work = {});

// What fdpreserve-explain --propose writes on standard output: an input file
// with the proposal's sub-schemas and the input's dependency lines (as they
// stood in the text; a decomposition built from names gets them as
// fdpreserve writes them). Throws std::invalid_argument when R is empty:
// there is nothing to propose.
std::string proposal_text(const Proposal& proposal);

// What fdpreserve-explain --propose writes on standard error: what the
// proposal is made of and how its checks came out, in `language`.
std::string proposal_summary(const Proposal& proposal, Language language = Language::en);

// fdpreserve-explain --propose --json's document, with a line end.
bool write_json(std::ostream& out, const Proposal& proposal);
std::string to_json(const Proposal& proposal);

// The proposal in brief: that document with each list cut to its first 100
// entries and their counts, the form counts of the checks, and "text", the
// proposal_text() decoded as the names are; when no sub-schema names
// anything, {"proposal": "3NF" | "BCNF", "nothing_to_propose": true}.
std::string summary_json(const Proposal& proposal);

// ---------------------------------------------------------------------------
// Checking a student's answers

// The verdict on one answer: right, wrong, or a line that cannot be read.
enum class Verdict { right, wrong, unreadable };

// "right", "wrong", "unreadable".
const char* verdict_name(Verdict verdict);

// One answer of an answers file, judged.
struct Answer {
  // The question's English word: "preserving", "lost", "lossless", "keys",
  // "form-1" (sub-schema 1), "cover", "3nf", "bcnf"; none for a line whose
  // question was not read.
  std::optional<std::string> question;
  std::size_t line = 0;               // 1-based
  std::optional<std::size_t> column;  // unreadable: 1-based, in characters
  Verdict verdict = Verdict::right;
  // Why it is wrong or unreadable, with the proof, in English and in
  // Hungarian (UTF-8); none for a right answer.
  std::optional<std::string> reason;
  std::optional<std::string> reason_hu;
  // Earlier lines that asked the same question: the last line stands, and
  // these are not counted.
  std::vector<std::size_t> earlier_lines;

  bool operator==(const Answer&) const = default;
};

// The answers of a file, one per question (the last line that asks it), and
// the lines whose question was not read, in the order of their lines.
struct Check {
  std::vector<Answer> answers;
  std::size_t right() const;
  std::size_t total() const { return answers.size(); }
  bool all_right() const { return right() == total(); }
};

// How answers are read: in the notation the exercise was read in unless
// `notation` says otherwise, and judged under `work`.
struct CheckOptions {
  std::optional<Notation> notation;
  Work work;
};

// Judges the answers in `bytes`, an answers file (doc/explain.md: one
// answer a line, "question: answer"), by the definitions: any minimal
// cover, any 3NF or BCNF decomposition, keys in any order is right. Bytes
// that are not UTF-8 are read as code page 1250. Throws
// std::invalid_argument when the bytes are no text (a byte 0).
Check check(const Decomposition& decomposition, std::string_view bytes,
            const CheckOptions& options = {});
// The same for the answers file at `path`; std::system_error when it cannot
// be read.
Check check_file(const Decomposition& decomposition, const std::string& path,
                 const CheckOptions& options = {});

// fdpreserve-explain --check --json's document, with a line end:
// {"answers": [{"question", "line", "column", "verdict", "reason"}, ...],
//  "right": K, "total": N}, the reasons in English.
std::string to_json(const Check& check);
// The report: each answer marked ✓ or ✗ with its reason, then the score
// K/N, in `language`.
std::string to_report(const Check& check, Language language = Language::en);

// ---------------------------------------------------------------------------
// The basic questions. Names outside `attributes` take part as everywhere in
// this tool: what follows on the attributes counts, through any names. Those
// without a budget poll `stop`, when given, as Work's flag.
//
// Multivalued dependencies among `dependencies` count in closure, implies,
// keys, normal_form and dependency_basis, full over R: the names of
// `attributes` and of every dependency (closure and implies without
// `attributes`: the names of the dependencies). equivalent, project and
// minimal_cover take functional dependencies alone (std::invalid_argument
// otherwise).

// `attributes` and every name that follows from it.
Names closure(const Names& attributes, const std::vector<Dependency>& dependencies,
              const std::atomic<bool>* stop = nullptr);

bool implies(const std::vector<Dependency>& dependencies, const Dependency& dependency,
             const std::atomic<bool>* stop = nullptr);
// With `attributes`: over R = `attributes` and the names of the
// dependencies and of `dependency`, which matters to a multivalued one.
bool implies(const std::vector<Dependency>& dependencies, const Dependency& dependency,
             const Names& attributes, const std::atomic<bool>* stop = nullptr);
bool equivalent(const std::vector<Dependency>& dependencies, const std::vector<Dependency>& other,
                const std::atomic<bool>* stop = nullptr);

// The dependency basis of `x` over R (as for implies): the blocks of the
// names of R outside x, each sorted, in the order of their first names;
// x ->> Y follows exactly when the names of Y outside x are a union of
// blocks. (Beeri's form of the basis lists the names of x as blocks of
// their own besides; they are left out here.)
std::vector<Names> dependency_basis(const Names& x, const std::vector<Dependency>& dependencies,
                                    const Names& attributes = {},
                                    const std::atomic<bool>* stop = nullptr);

// A minimal cover of what follows on `attributes` (by default every name of
// `dependencies`): one name on each right side, no name of a left side and
// no dependency redundant, sorted. `complete` is false when the dependencies
// through names outside `attributes` were too many to follow within the
// budget: then it covers part of what follows.
struct Projection {
  std::vector<Dependency> dependencies;
  bool complete = true;
};
Projection project(const std::vector<Dependency>& dependencies, const Names& attributes,
                   const Work& work = {});
std::vector<Dependency> minimal_cover(const std::vector<Dependency>& dependencies,
                                      const std::atomic<bool>* stop = nullptr);

Keys keys(const Names& attributes, const std::vector<Dependency>& dependencies,
          const Work& work = {});
FormVerdict normal_form(const Names& attributes, const std::vector<Dependency>& dependencies,
                        const Work& work = {});

}  // namespace fdpreserve

#endif  // FDPRESERVE_FDPRESERVE_H_
