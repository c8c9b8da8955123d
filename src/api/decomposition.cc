// Reading and building decompositions, and the conversions between the
// core's ids and the public names.
#include <algorithm>
#include <cerrno>
#include <ostream>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "analysis/preservation/preservation.h"
#include "api/api_data.h"
#include "api/written_names.h"
#include "formats/json_writer.h"
#include "formats/letters_reader.h"
#include "formats/proposal_output.h"
#include "formats/reader.h"
#include "formats/writer.h"

namespace fdpreserve {

using namespace detail;

using core::intern_lists;
using core::NameInterner;
using formats::DependencyKinds;
using formats::LettersReading;
using formats::parse_input;
using formats::read_file;
using formats::read_letters;
using formats::split_dependency_line;
using formats::split_multivalued_line;
using formats::split_schema_line;
using formats::standard_text;
using formats::text_from_file_bytes;

namespace {

// A dependency given as a line: one line, with "->" (or "↠") between its
// sides.
void check_dependency_line(std::string_view line) {
  // Tested before the arrow, so text of several lines is refused even if one of them holds a
  // dependency.
  if (line.find('\n') != std::string_view::npos) {
    throw std::invalid_argument("a dependency is one line, without a line feed");
  }
  // Either arrow will do here; which kind of dependency it is gets settled later, by
  // split_multivalued_line().
  if (line.find("->") == std::string_view::npos &&
      line.find(formats::kMultivaluedArrow) == std::string_view::npos) {
    throw std::invalid_argument("a dependency needs \"->\" between its sides");
  }
}

// Takes any list whose items convert to string_view, so it serves both Names and the builder's
// views. The place is passed on because the rules for a name differ between a schema and the two
// sides of a dependency.
template <class Views>
void check_written_names(const Views& names, NamePlace place) {
  for (std::string_view name : names)
    check_written_name(name, place);
}

}  // namespace

namespace detail {

// Keeps the order of `ids` and any repeats; sorting or removing duplicates is up to the caller, as
// in attributes().
Names names_of(const InternedInput& input, std::span<const AttributeId> ids) {
  Names names;
  names.reserve(ids.size());
  for (AttributeId id : ids)
    names.emplace_back(input.name(id));
  return names;
}

std::vector<Names> name_lists(const InternedInput& input,
                              const std::vector<std::vector<AttributeId>>& lists) {
  std::vector<Names> result;
  result.reserve(lists.size());
  for (const std::vector<AttributeId>& list : lists)
    result.push_back(names_of(input, list));
  return result;
}

// `d` must be in range, since the lists are indexed directly; the public methods call
// check_index() first.
Dependency dependency_of(const InternedInput& input, std::size_t d) {
  Dependency dependency{names_of(input, input.lhs[d]), names_of(input, input.rhs[d]), {}};
  // The line numbers may be fewer than the dependencies, or none at all when lines were not kept.
  // `line` then stays empty.
  if (d < input.dependency_lines.size()) dependency.line = input.dependency_lines[d];
  return dependency;
}

// Multivalued dependencies have their own lists and are numbered from 0 apart from the functional
// ones, so `m` is not an index into lhs and rhs.
Dependency multivalued_of(const InternedInput& input, std::size_t m) {
  Dependency dependency{names_of(input, input.mvd_lhs[m]),
                        names_of(input, input.mvd_rhs[m]),
                        {},
                        DependencyKind::mvd};
  if (m < input.mvd_lines.size()) dependency.line = input.mvd_lines[m];
  return dependency;
}

Keys keys_of(const InternedInput& input, const KeyList& keys) {
  return Keys{name_lists(input, keys.keys), keys.complete, names_of(input, keys.prime),
              keys.prime_complete()};
}

// Turns a verdict in ids into one in names. The two violations are separate optionals, and each is
// filled only if the core found one.
FormVerdict verdict_of(const InternedInput& input, const core::FormVerdict& verdict) {
  FormVerdict result{external(verdict.form), verdict.decided, keys_of(input, verdict.keys), {}, {}};
  if (verdict.violation) {
    result.violation = Violation{names_of(input, verdict.violation->lhs),
                                 std::string(input.name(verdict.violation->rhs)),
                                 names_of(input, verdict.violation->key)};
  }
  if (verdict.multivalued_violation) {
    result.multivalued_violation =
        MultivaluedViolation{names_of(input, verdict.multivalued_violation->lhs),
                             names_of(input, verdict.multivalued_violation->rhs)};
  }
  return result;
}

InternedInput intern_names(const std::vector<Names>& schemas,
                           const std::vector<Dependency>& dependencies, StopFlag stop) {
  const auto multivalued = [](const Dependency& d) { return d.kind == DependencyKind::mvd; };
  // Without multivalued dependencies the list goes to the interner as it is, which saves building
  // the split lists below.
  if (std::none_of(dependencies.begin(), dependencies.end(), multivalued)) {
    return intern_lists(schemas, dependencies, Poll(stop));
  }
  std::vector<const Dependency*> functional_ones;
  std::vector<const Dependency*> multivalued_ones;
  // Pointers avoid copying the names, and the order within each kind is kept. For a functional, a
  // multivalued and another functional dependency, the functional ones become numbers 0 and 1 and
  // the multivalued one number 0.
  for (const Dependency& d : dependencies)
    (multivalued(d) ? multivalued_ones : functional_ones).push_back(&d);
  // Views of the sides, so that the interner sees lists with lhs and rhs.
  struct Sides {
    // References into the caller's dependencies: they hold for the intern_lists() call below and
    // must not be kept beyond it.
    const Names& lhs;
    const Names& rhs;
  };
  std::vector<Sides> functional_sides;
  std::vector<Sides> multivalued_sides;
  functional_sides.reserve(functional_ones.size());
  multivalued_sides.reserve(multivalued_ones.size());
  for (const Dependency* d : functional_ones)
    functional_sides.push_back({d->lhs, d->rhs});
  for (const Dependency* d : multivalued_ones)
    multivalued_sides.push_back({d->lhs, d->rhs});
  return intern_lists(schemas, functional_sides, Poll(stop), multivalued_sides);
}

}  // namespace detail

// The builder's names live in chunks that never move, so that the interner's
// views of them stay valid until it finishes.
struct DecompositionBuilder::State {
  // 65536 bytes, the least size of a chunk.
  static constexpr std::size_t kChunk = std::size_t{1} << 16;

  InternedInput input;
  NameInterner interner;
  // When this vector grows it moves the pointers, not the bytes they point to, so views into older
  // chunks remain valid.
  std::vector<std::unique_ptr<char[]>> chunks;
  char* next = nullptr;  // free bytes of the last chunk
  std::size_t left = 0;
  std::vector<std::string_view> lhs;  // scratch for a dependency line
  std::vector<std::string_view> rhs;

  // A copy of `name` that stays where it is.
  std::string_view keep(std::string_view name) {
    // A name must lie in one piece, so one that does not fit starts a new chunk and the rest of
    // the old one goes unused. With 10 bytes left, a 12-byte name opens a chunk of 65536 and
    // leaves 65524. A name of 70000 bytes gets a chunk of just that size, leaving 0.
    if (name.size() > left) {
      left = std::max(kChunk, name.size());
      chunks.push_back(std::make_unique<char[]>(left));
      next = chunks.back().get();
    }
    std::string_view kept(next, name.size());
    std::copy(name.begin(), name.end(), next);
    next += name.size();
    left -= name.size();
    return kept;
  }

  // Appends one whole list. end_list() closes it even when there are no names, so an empty side
  // still takes its place and lhs[d] keeps matching rhs[d].
  template <class Views>
  void add(IdLists& lists, const Views& names) {
    for (std::string_view name : names)
      lists.ids.push_back(interner.id_of(keep(name)));
    lists.end_list();
  }
};

std::string to_utf8(std::string_view name, Encoding encoding) {
  return formats::to_utf8(name, internal(encoding));
}

std::string json_quoted(std::string_view text) {
  return formats::json_string(text);
}

// Points to an empty DecompositionData instead of null, so the methods can read data_ without a
// test.
Decomposition::Decomposition() : data_(std::make_shared<const DecompositionData>()) {}

std::size_t Decomposition::schema_count() const {
  return data_->input.schemas.size();
}

std::size_t Decomposition::dependency_count() const {
  return data_->input.dependency_count();
}

// The index is checked before the list is touched; schemas() goes through here too.
Names Decomposition::schema(std::size_t s) const {
  check_index(s, schema_count(), "sub-schema");
  return names_of(data_->input, data_->input.schemas[s]);
}

Dependency Decomposition::dependency(std::size_t d) const {
  check_index(d, dependency_count(), "dependency");
  return dependency_of(data_->input, d);
}

std::vector<Names> Decomposition::schemas() const {
  std::vector<Names> result;
  result.reserve(schema_count());
  for (std::size_t s = 0; s < schema_count(); ++s)
    result.push_back(schema(s));
  return result;
}

std::vector<Dependency> Decomposition::dependencies() const {
  std::vector<Dependency> result;
  result.reserve(dependency_count());
  for (std::size_t d = 0; d < dependency_count(); ++d)
    result.push_back(dependency(d));
  return result;
}

// Counted by left sides. The right sides must match them one for one, which the builder ensures by
// adding the two together.
std::size_t Decomposition::multivalued_count() const {
  return data_->input.mvd_lhs.size();
}

Dependency Decomposition::multivalued(std::size_t m) const {
  check_index(m, multivalued_count(), "multivalued dependency");
  return multivalued_of(data_->input, m);
}

std::vector<Dependency> Decomposition::multivalued_dependencies() const {
  std::vector<Dependency> result;
  result.reserve(multivalued_count());
  for (std::size_t m = 0; m < multivalued_count(); ++m)
    result.push_back(multivalued(m));
  return result;
}

// Gathers the ids of all sub-schemas, then sorts them and drops repeats: {0, 2} and {1, 2} give 0,
// 1, 2. A name found only in a dependency is not listed, as only the schemas' ids are taken.
Names Decomposition::attributes() const {
  std::vector<AttributeId> ids = data_->input.schemas.ids;
  keep_distinct_sorted(ids);
  return names_of(data_->input, ids);
}

Encoding Decomposition::encoding() const {
  return external(data_->encoding);
}

namespace {

// A file's bytes, after text_from_file_bytes(), read as `options` say, as
// fdpreserve-explain reads them: a sheet goes over to the programs' format,
// and the dependencies keep the sheet's lines. A sheet that cannot be read
// gives its error and an empty decomposition.
Parsed parsed(std::string bytes, const ReadOptions& options) {
  const StopFlag stop = options.stop;
  // A stop that is already raised ends the call before any work. It is polled again between the
  // steps, and the callers wrap this function in stoppable().
  poll_stop(stop);
  auto data = std::make_shared<DecompositionData>();
  std::vector<std::size_t> sheet_lines;
  std::vector<std::size_t> sheet_multivalued_lines;
  const bool letters = options.notation == Notation::letters;
  data->notation = options.notation;
  const DependencyKinds kinds =
      options.multivalued ? DependencyKinds::with_multivalued : DependencyKinds::functional;
  if (letters) {
    LettersReading reading = read_letters(bytes, kinds);
    // The error is returned, not thrown, with its message in both languages. try_parse() passes it
    // on as a value, while parse() and read() throw it through decomposition_of().
    if (reading.error) {
      const formats::LettersError& error = *reading.error;
      return Parsed{Decomposition(),
                    NotationError(error.line, error.column,
                                  letters_error_message(error, formats::Language::en),
                                  letters_error_message(error, formats::Language::hu))};
    }
    // From here `bytes` is the text in the programs' format, so both notations share the code
    // below. The text must be made before the line lists are moved out of reading.input.
    bytes = standard_text(reading.input);
    sheet_lines = std::move(reading.input.dependency_lines);
    sheet_multivalued_lines = std::move(reading.input.multivalued_lines);
    poll_stop(stop);
  }
  // An encoding given by the caller is used without looking at the bytes. Detection runs on the
  // converted text when the input was a sheet.
  data->encoding = options.encoding ? internal(*options.encoding) : detect_encoding(bytes);
  poll_stop(stop);
  // A kept text comes with where each dependency stands in it, for a
  // proposal's dependency lines; a sheet's own lines are others.
  data->input = parse_input(bytes, /*note_lines=*/options.lines || options.keep_text, stop, kinds);
  if (options.keep_text && (letters || !options.lines)) {
    data->text_lines = data->input.dependency_lines;
    data->text_multivalued_lines = data->input.mvd_lines;
  }
  // parse_input() noted lines of the converted text, which the user has not seen. The sheet's own
  // numbers take their place, or empty lists if no lines were asked for.
  if (letters) {
    data->input.dependency_lines =
        options.lines ? std::move(sheet_lines) : std::vector<std::size_t>();
    data->input.mvd_lines =
        options.lines ? std::move(sheet_multivalued_lines) : std::vector<std::size_t>();
  } else if (!options.lines) {
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<std::size_t>().swap(data->input.dependency_lines);
    std::vector<std::size_t>().swap(data->input.mvd_lines);
  }
  if (options.keep_text) {
    data->text = std::move(bytes);
  } else {
    std::string().swap(bytes);  // the names live on in the input
  }
  return Parsed{Access::decomposition(std::move(data)), std::nullopt};
}

// The decomposition, or the sheet's error thrown.
Decomposition decomposition_of(Parsed reading) {
  // The error is tested first, since the decomposition that comes with one is only an empty
  // placeholder.
  if (reading.error) throw NotationError(*reading.error);
  return std::move(reading.decomposition);
}

}  // namespace

// Only an error in a sheet comes back in the result; other failures are still thrown. The bytes
// are copied because text_from_file_bytes() and parsed() change their text.
Parsed try_parse(std::string_view bytes, const ReadOptions& options) {
  std::string text(bytes);
  text_from_file_bytes(text);
  return stoppable([&] { return parsed(std::move(text), options); });
}

Decomposition parse(std::string_view bytes, const ReadOptions& options) {
  return decomposition_of(try_parse(bytes, options));
}

// The encoding is detected after text_from_file_bytes(), on the same text that is then converted.
std::string utf8_text(std::string_view bytes) {
  std::string text(bytes);
  text_from_file_bytes(text);
  return formats::to_utf8(text, detect_encoding(text));
}

Decomposition read(const std::string& path, const ReadOptions& options) {
  std::string bytes;
  if (!read_file(path, bytes)) {
    // errno is taken before the message is built, as the string work could overwrite it.
    const int error = errno;
    throw std::system_error(error, std::generic_category(), "cannot read '" + path + "'");
  }
  text_from_file_bytes(bytes);
  return decomposition_of(stoppable([&] { return parsed(std::move(bytes), options); }));
}

// The options are filled by position, so this call and the one in read() below depend on the order
// of the fields in ReadOptions. Swapping two bool fields there would compile and change the
// meaning here.
Decomposition parse(std::string_view bytes, std::optional<Encoding> encoding, Notation notation,
                    const std::atomic<bool>* stop) {
  return parse(bytes, ReadOptions{encoding, notation, true, true, stop, true});
}

Decomposition read(const std::string& path, std::optional<Encoding> encoding, Notation notation,
                   const std::atomic<bool>* stop) {
  return read(path, ReadOptions{encoding, notation, true, true, stop, true});
}

// The kept text comes back as it was parsed, so for a sheet this is the converted text, not the
// sheet. Without one, the text is written anew from the ids and names.
std::string input_text(const Decomposition& decomposition) {
  const DecompositionData& data = data_of(decomposition);
  if (data.text) return *data.text;
  return formats::proposal_text(data.input, data.input.schemas,
                                written_dependency_lines(data.input));
}

// Runs the test on each call and stores nothing; keep the answer if it is needed more than once.
bool preserves(const Decomposition& decomposition) {
  return core::is_dependency_preserving(data_of(decomposition).input);
}

// The verdict is written as given and not checked against the decomposition, so pass the value
// that preserves() returned for it.
bool write_result(std::ostream& out, const Decomposition& decomposition, bool verdict) {
  return formats::write_result_to(out, verdict, data_of(decomposition).input);
}

std::string result_file(const Decomposition& decomposition, bool verdict,
                        std::string_view line_end) {
  return formats::result_bytes(verdict, data_of(decomposition).input, line_end);
}

// Checks the names of all schemas and dependencies first, each by the rules of its place, and only
// then interns them. No text is kept, so input_text() writes one from the names.
Decomposition make_decomposition(const std::vector<Names>& schemas,
                                 const std::vector<Dependency>& dependencies) {
  for (const Names& schema : schemas)
    check_written_names(schema, NamePlace::schema);
  for (const Dependency& dependency : dependencies) {
    check_written_names(dependency.lhs, NamePlace::lhs);
    check_written_names(dependency.rhs, NamePlace::rhs);
  }
  auto data = std::make_shared<DecompositionData>();
  data->input = intern_names(schemas, dependencies);
  // There is no file to look at here, so the encoding is judged from the bytes of the names alone.
  data->encoding = detect_encoding(data->input.name_bytes);
  return Access::decomposition(std::move(data));
}

DecompositionBuilder::DecompositionBuilder() : state_(std::make_unique<State>()) {}

DecompositionBuilder::~DecompositionBuilder() = default;

// Every name is checked before any is added: a refused one leaves the
// builder as it was.
void DecompositionBuilder::add_schema(const std::vector<std::string_view>& names) {
  check_written_names(names, NamePlace::schema);
  state_->add(state_->input.schemas, names);
}

// Both sides are checked before either is added. Otherwise a refused right side would leave a left
// side without its pair, and the later dependencies would be matched with the wrong lists.
void DecompositionBuilder::add_dependency(const std::vector<std::string_view>& lhs,
                                          const std::vector<std::string_view>& rhs) {
  check_written_names(lhs, NamePlace::lhs);
  check_written_names(rhs, NamePlace::rhs);
  state_->add(state_->input.lhs, lhs);
  state_->add(state_->input.rhs, rhs);
}

void DecompositionBuilder::add_multivalued(const std::vector<std::string_view>& lhs,
                                           const std::vector<std::string_view>& rhs) {
  check_written_names(lhs, NamePlace::lhs);
  check_written_names(rhs, NamePlace::rhs);
  state_->add(state_->input.mvd_lhs, lhs);
  state_->add(state_->input.mvd_rhs, rhs);
}

// Accepts both kinds of dependency. The split names are views into `line`, held in the scratch
// lists until add() copies them into the chunks, so `line` need only live for the call.
void DecompositionBuilder::add_dependency_line(std::string_view line) {
  check_dependency_line(line);
  state_->lhs.clear();
  state_->rhs.clear();
  // The multivalued split is tried first, and only if it says no is the line split as a functional
  // one. The result also picks the pair of lists that the sides go to.
  const bool multivalued = split_multivalued_line(line, state_->lhs, state_->rhs);
  if (!multivalued) split_dependency_line(line, state_->lhs, state_->rhs);
  // Of the reader's split only empty names, and right-side names after the
  // first that begin with '-' or '>', are refused.
  check_written_names(state_->lhs, NamePlace::lhs);
  check_written_names(state_->rhs, NamePlace::rhs);
  state_->add(multivalued ? state_->input.mvd_lhs : state_->input.lhs, state_->lhs);
  state_->add(multivalued ? state_->input.mvd_rhs : state_->input.rhs, state_->rhs);
}

// Closes the interner and gives its input away. The chunks must live until interner.finish() is
// done, because it still reads the names through views into them.
Decomposition DecompositionBuilder::finish() {
  auto data = std::make_shared<DecompositionData>();
  state_->interner.finish(state_->input);
  data->input = std::move(state_->input);
  data->encoding = detect_encoding(data->input.name_bytes);
  // Frees the old chunks and starts afresh, so the builder can be used again for another
  // decomposition.
  state_ = std::make_unique<State>();
  return Access::decomposition(std::move(data));
}

// Splits as the reader does for a schema line, without the check_written_name() test that the
// builder makes.
Names parse_names(std::string_view line) {
  Names names;
  for (std::string_view name : split_schema_line(line))
    names.emplace_back(name);
  return names;
}

// Tries the two kinds in the same order as add_dependency_line(), but the split names are not
// checked: a side may hold names that the builder would refuse. `line` stays empty, since a single
// line has no place in a file.
Dependency parse_dependency(std::string_view line) {
  check_dependency_line(line);
  std::vector<std::string_view> lhs;
  std::vector<std::string_view> rhs;
  const bool multivalued = split_multivalued_line(line, lhs, rhs);
  if (!multivalued) split_dependency_line(line, lhs, rhs);
  return Dependency{Names(lhs.begin(), lhs.end()),
                    Names(rhs.begin(), rhs.end()),
                    {},
                    multivalued ? DependencyKind::mvd : DependencyKind::fd};
}

}  // namespace fdpreserve
