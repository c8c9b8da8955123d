// The functions the page's worker calls, through embind. A Uint8Array handed
// to a std::string parameter arrives byte for byte.
//
// The module keeps one session: analyse() replaces the input that
// result_file() writes. Running out of memory turns into an error the page
// shows, and the session starts afresh.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <new>
#include <string>
#include <utility>

#include "web/web_session.h"

namespace {

WebSession& session() {
  static WebSession the_session;
  return the_session;
}

std::string analyse(std::string bytes) {
  try {
    return session().analyse(std::move(bytes));
  } catch (const std::bad_alloc&) {
    session() = WebSession();
    return R"({"error": "out of memory"})";
  }
}

// A Uint8Array of the result file's bytes (a copy, owned by JavaScript), or
// null when memory ran out.
emscripten::val result_file(bool crlf) {
  try {
    std::string bytes = session().result_file(crlf);
    return emscripten::val::global("Uint8Array")
        .new_(emscripten::typed_memory_view(bytes.size(),
                                            reinterpret_cast<const unsigned char*>(bytes.data())));
  } catch (const std::bad_alloc&) {
    return emscripten::val::null();
  }
}

std::string display_text(std::string bytes) {
  try {
    return WebSession::display_text(std::move(bytes));
  } catch (const std::bad_alloc&) {
    return std::string();
  }
}

}  // namespace

EMSCRIPTEN_BINDINGS(fdpreserve) {
  emscripten::function("analyse", &analyse);
  emscripten::function("result_file", &result_file);
  emscripten::function("display_text", &display_text);
}
