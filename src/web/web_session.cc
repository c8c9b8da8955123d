/*
 * Keeps one input with its verdict and optional explanation, and turns them into JSON or text for
 * the page. Both analysing calls go through read(), which replaces the input and verdict and drops
 * the explanation; the other members work from that stored state. Explanation pages can be asked
 * for only after explain() has run on the current input.
 */
#include "web/web_session.h"

#include <utility>

namespace fdpreserve::web {

std::string WebSession::analyse(std::string_view bytes) {
  std::optional<NotationError> error;
  return read(bytes, Notation::standard, error);
}

std::string WebSession::analyse_letters(std::string_view bytes) {
  std::optional<NotationError> error;
  std::string json = read(bytes, Notation::letters, error);
  if (error) {
    return "{\"notation_error\": {\"line\": " + std::to_string(error->line()) +
           ", \"column\": " + std::to_string(error->column()) +
           ", \"message\": {\"en\": " + json_quoted(error->message(Language::en)) +
           ", \"hu\": " + json_quoted(error->message(Language::hu)) + "}}}";
  }
  // For example, {"a": 1} and its line end become {"a": 1, so the new member and a fresh ending
  // can follow.
  json.resize(json.rfind('}'));  // the document's closing brace and line end
  return json + ", \"standard_text\": " + json_quoted(input_text(input_)) + "}\n";
}

std::string WebSession::read(std::string_view bytes, Notation notation,
                             std::optional<NotationError>& error) {
  // Dropped before the input changes, so no page can describe the previous input.
  explanation_.reset();
  ReadOptions options;
  options.notation = notation;
  // The page does not show multivalued dependencies yet: it reads "->>" as it
  // always has, as fdpreserve's own format does.
  options.multivalued = false;
  Parsed parsed = try_parse(bytes, options);
  input_ = std::move(parsed.decomposition);
  error = std::move(parsed.error);
  verdict_ = preserves(input_);
  return verdict_json(input_, verdict_);
}

std::string WebSession::explain(bool derived_steps) {
  AnalyseOptions options;
  options.all_steps = derived_steps;
  options.derived_steps = derived_steps;
  explanation_ = fdpreserve::analyse(input_, options);
  return summary_json(*explanation_);
}

std::string WebSession::explanation_page(std::size_t start, std::size_t count) const {
  // value() throws std::bad_optional_access if explain() has not run since the last read.
  return to_json(explanation_.value(), start, count);
}

std::string WebSession::propose(bool bcnf) const {
  return summary_json(
      fdpreserve::propose(input_, bcnf ? NormalForm::boyce_codd : NormalForm::third));
}

std::string WebSession::result_file(bool crlf) const {
  // Reuses the verdict read() stored, which belongs to this same input.
  return fdpreserve::result_file(input_, verdict_, crlf ? "\r\n" : "\n");
}

std::string WebSession::display_text(std::string_view bytes) {
  return utf8_text(bytes);
}

}  // namespace fdpreserve::web
