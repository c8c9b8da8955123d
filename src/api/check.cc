// A student's answers judged by the library: read in the exercise's
// notation, each question judged once (its last line), with the reasons in
// both languages.
#include <cerrno>
#include <map>
#include <system_error>

#include "analysis/answers/judge.h"
#include "api/api_data.h"
#include "formats/answer_reasons.h"
#include "formats/answers_reader.h"
#include "formats/reader.h"

namespace fdpreserve {

using namespace detail;

using core::Finding;
using core::Judge;
using core::Judgement;
using formats::AnswerQuestion;
using formats::Topic;
using formats::WrittenAnswer;

namespace {

// Hands one written answer to the judge's method for its topic. `question` is dereferenced
// unchecked, so it must be set; checked() sends lines that carry a column to the unreadable branch
// before this is called.
Judgement judged(const Judge& judge, const WrittenAnswer& written) {
  const AnswerQuestion& question = *written.question;
  // An empty answer can be a real one for `lost` and `cover`, where the list of dependencies may
  // have nothing in it, so those go on to the judge. For the other topics an empty answer ends
  // here as `unanswered`.
  const bool owed = question.topic != Topic::lost && question.topic != Topic::cover;
  if (written.empty && owed) {
    Finding unanswered;
    unanswered.kind = core::FindingKind::unanswered;
    return Judgement{unanswered};
  }
  switch (question.topic) {
    case Topic::preserving:
      return judge.preserving(written.yes);
    case Topic::lossless:
      return judge.lossless(written.yes);
    case Topic::lost:
      return judge.lost(written.dependencies);
    case Topic::keys:
      return judge.keys(written.sets);
    case Topic::form:
      return judge.form(question.schema, written.form);
    case Topic::cover:
      return judge.cover(written.dependencies);
    case Topic::third:
      return judge.design(written.sets, core::NormalForm::third);
    case Topic::bcnf:
      return judge.design(written.sets, core::NormalForm::boyce_codd);
  }
  return {};
}

// Decodes the text, reads it into answers, drops the repeated questions and judges what remains.
// It runs inside stoppable() in check(), because the analysis and the judge both take the stop
// flag.
Check checked(const Decomposition& decomposition, std::string text, const CheckOptions& options) {
  const DecompositionData& data = data_of(decomposition);
  const InternedInput& input = data.input;
  formats::text_from_file_bytes(text);
  // Bytes that are not valid UTF-8 are taken as cp1250. The attribute names below become UTF-8 as
  // well, so the reader compares both in one encoding.
  if (!formats::is_valid_utf8(text)) text = formats::to_utf8(text, NameEncoding::cp1250);
  std::vector<std::string> names;
  names.reserve(input.attribute_count());
  // Names are pushed in id order, so names[id] is the name of attribute `id`; the reader and the
  // reason texts get this same list.
  for (AttributeId id = 0; id < input.attribute_count(); ++id)
    names.push_back(formats::to_utf8(input.name(id), data.encoding));
  // A notation given in the options wins over the one the decomposition was read in.
  const bool letters = options.notation.value_or(data.notation) == Notation::letters;
  const std::vector<WrittenAnswer> written =
      formats::read_answers(text, names, input.schemas.size(), letters);

  // The last line of each question stands; the earlier ones go with it.
  std::vector<std::vector<std::size_t>> earlier(written.size());
  // All lines stand at first. One whose question could not be made out is skipped by the loop
  // below, so it stays in the result and is not merged with others.
  std::vector<char> stands(written.size(), 1);
  std::map<std::string, std::size_t> last;
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (!written[i].question) continue;
    const auto [at, added] = last.emplace(formats::question_word(*written[i].question), i);
    if (added) continue;
    earlier[i] = std::move(earlier[at->second]);
    earlier[i].push_back(written[at->second].line);
    stands[at->second] = 0;
    at->second = i;
  }

  const std::uint64_t budget = options.work.budget;
  const StopFlag stop = options.work.stop;
  const core::Analysis analysis =
      core::analyse_decomposition(input, core::DerivedSteps::none, budget, stop);
  const Judge judge(input, analysis, budget, stop);
  Check result;
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (stands[i] == 0) continue;
    const WrittenAnswer& w = written[i];
    Answer answer;
    if (w.question) answer.question = formats::question_word(*w.question);
    answer.line = w.line;
    answer.earlier_lines = std::move(earlier[i]);
    // The column marks an unreadable line and is tested first, so such a line never reaches
    // judged(). A right answer enters neither branch: it keeps the verdict that Answer starts with
    // and gets no reason.
    if (w.column) {
      answer.verdict = Verdict::unreadable;
      answer.column = w.column;
      answer.reason = formats::unreadable_message(w, formats::Language::en);
      answer.reason_hu = formats::unreadable_message(w, formats::Language::hu);
    } else if (const Judgement j = judged(judge, w); !j.right()) {
      answer.verdict = Verdict::wrong;
      answer.reason = formats::reason_text(*j.wrong, names, letters, formats::Language::en);
      answer.reason_hu = formats::reason_text(*j.wrong, names, letters, formats::Language::hu);
    }
    result.answers.push_back(std::move(answer));
  }
  return result;
}

}  // namespace

// to_json() puts these words into the document as they are, so changing one changes the output
// format.
const char* verdict_name(Verdict verdict) {
  switch (verdict) {
    case Verdict::right:
      return "right";
    case Verdict::wrong:
      return "wrong";
    case Verdict::unreadable:
      return "unreadable";
  }
  return "";
}

std::size_t Check::right() const {
  std::size_t count = 0;
  for (const Answer& answer : answers)
    count += answer.verdict == Verdict::right ? 1 : 0;
  return count;
}

Check check(const Decomposition& decomposition, std::string_view bytes,
            const CheckOptions& options) {
  // Refused before any decoding, and outside stoppable(), so the exception goes straight to the
  // caller.
  if (bytes.find('\0') != std::string_view::npos) {
    throw std::invalid_argument("fdpreserve: the answers are not text (they hold a byte 0)");
  }
  return stoppable([&] { return checked(decomposition, std::string(bytes), options); });
}

Check check_file(const Decomposition& decomposition, const std::string& path,
                 const CheckOptions& options) {
  std::string bytes;
  if (!formats::read_file(path, bytes)) {
    // errno is saved first, because building the message allocates and may change it.
    const int error = errno;
    throw std::system_error(error, std::generic_category(), "cannot read '" + path + "'");
  }
  return check(decomposition, bytes, options);
}

}  // namespace fdpreserve
