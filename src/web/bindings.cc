// The functions the page's worker calls, through embind. A Uint8Array handed
// to a std::string parameter arrives byte for byte.
//
// The module keeps one session: analyse() replaces the input that the other
// calls work on. Running out of memory turns into {"error": "out of memory"}
// (or null for the result file), which the page shows.
//
// Only catch_bad_alloc() catches C++ exceptions (web/CMakeLists.txt names it
// in EXCEPTION_CATCHING_ALLOWED): code that may throw but never catches runs
// without emscripten's exception wrappers around every call, which would
// slow the analysis down about twofold. A std::bad_alloc then passes the
// frames in between without their destructors, so the memory they held is
// not given back: the page starts a fresh worker for the next input.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstddef>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "web/practice.h"
#include "web/web_session.h"

using namespace fdpreserve::web;

// Runs work(context); false when it threw std::bad_alloc. Kept out of any
// namespace and of the anonymous one, so that its name stays as the build
// lists it.
bool catch_bad_alloc(void (*work)(void*), void* context);

bool catch_bad_alloc(void (*work)(void*), void* context) {
  try {
    work(context);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

namespace {

constexpr const char* kOutOfMemory = R"({"error": "out of memory"})";

WebSession& session() {
  static WebSession the_session;
  return the_session;
}

// `work()` as the result, or `failed` when memory ran out.
template <class Result, class Work>
Result or_when_out_of_memory(Work work, Result failed) {
  struct Call {
    Work& work;
    std::optional<Result> result;
  } call{work, std::nullopt};
  bool done = catch_bad_alloc(
      [](void* context) {
        auto* c = static_cast<Call*>(context);
        c->result.emplace(c->work());
      },
      &call);
  return done ? std::move(*call.result) : std::move(failed);
}

std::string analyse(std::string bytes) {
  return or_when_out_of_memory<std::string>([&] { return session().analyse(bytes); }, kOutOfMemory);
}

std::string analyse_letters(std::string bytes) {
  return or_when_out_of_memory<std::string>([&] { return session().analyse_letters(bytes); },
                                            kOutOfMemory);
}

std::size_t dependency_count() {
  return session().dependency_count();
}

std::string explain(bool derived_steps) {
  return or_when_out_of_memory<std::string>([&] { return session().explain(derived_steps); },
                                            kOutOfMemory);
}

std::string explanation_page(std::size_t start, std::size_t count) {
  return or_when_out_of_memory<std::string>(
      [&] { return session().explanation_page(start, count); }, kOutOfMemory);
}

std::string propose(bool bcnf) {
  return or_when_out_of_memory<std::string>([&] { return session().propose(bcnf); }, kOutOfMemory);
}

// A Uint8Array of the result file's bytes (a copy, owned by JavaScript), or
// null when memory ran out.
emscripten::val result_file(bool crlf) {
  return or_when_out_of_memory<emscripten::val>(
      [&] {
        std::string bytes = session().result_file(crlf);
        return emscripten::val::global("Uint8Array")
            .new_(emscripten::typed_memory_view(
                bytes.size(), reinterpret_cast<const unsigned char*>(bytes.data())));
      },
      emscripten::val::null());
}

std::string display_text(std::string bytes) {
  return or_when_out_of_memory<std::string>([&] { return WebSession::display_text(bytes); },
                                            std::string());
}

std::string practice_exercise_of(std::string seed, std::string level) {
  return or_when_out_of_memory<std::string>([&] { return practice_exercise(seed, level); },
                                            kOutOfMemory);
}

// The answers as the page's fields hold them (web/practice.h).
std::string practice_check_of(std::string seed, std::string level, std::string preserving,
                              std::string lost, std::string lossless, std::string keys,
                              std::string forms) {
  const PracticeAnswers answers{std::move(preserving), std::move(lost), std::move(lossless),
                                std::move(keys), std::move(forms)};
  return or_when_out_of_memory<std::string>([&] { return practice_check(seed, level, answers); },
                                            kOutOfMemory);
}

// For the tests: an allocation that cannot succeed comes back as "out of
// memory" through the same path as the calls above.
bool reports_out_of_memory() {
  return or_when_out_of_memory<std::string>(
             [] {
               std::size_t too_much = static_cast<std::size_t>(-1) - 64;
               return std::string(static_cast<char*>(::operator new(too_much)), 1);
             },
             kOutOfMemory) == kOutOfMemory;
}

}  // namespace

EMSCRIPTEN_BINDINGS(fdpreserve) {
  emscripten::function("analyse", &analyse);
  emscripten::function("analyse_letters", &analyse_letters);
  emscripten::function("dependency_count", &dependency_count);
  emscripten::function("explain", &explain);
  emscripten::function("explanation_page", &explanation_page);
  emscripten::function("propose", &propose);
  emscripten::function("result_file", &result_file);
  emscripten::function("display_text", &display_text);
  emscripten::function("reports_out_of_memory", &reports_out_of_memory);
  emscripten::function("practice_exercise", &practice_exercise_of);
  emscripten::function("practice_check", &practice_check_of);
}
