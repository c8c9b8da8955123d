// The readers on inputs shaped to make a careless reader quadratic: long
// lines, runs of separators, brackets, many or long names, many sub-schemas.
// Each shape is read at doubling sizes until one read takes a second or the
// text passes the largest size; the time is the processor time of the
// fastest of three reads (wall time on a busy machine says little), and the
// last column is that over the time at half the size, about 2 for a linear
// reader.
//
//   build/release/bench/fdpreserve_reader_bench [MAX_BYTES] [SHAPE]
//
// MAX_BYTES (default 4000000) caps the text; SHAPE runs only the shapes whose
// name contains it. A shape's text is what the page, the Python module and
// fdpreserve-explain read; a text the reader refuses is timed as well.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "fdpreserve/fdpreserve.h"
#include "formats/letters_reader.h"

using fdpreserve::formats::LettersError;

namespace {

enum class Reader { letters, standard, sets, names, dependency };

struct Shape {
  const char* name;
  Reader reader;
  std::function<std::string(std::size_t)> text;  // the text for size n
};

std::string repeated(std::string_view piece, std::size_t n) {
  std::string text;
  text.reserve(piece.size() * n);
  for (std::size_t i = 0; i < n; ++i)
    text += piece;
  return text;
}

// The pieces one after the other (operator+ on literals trips a false
// warning of GCC 12).
std::string cat(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (std::string_view piece : pieces)
    text += piece;
  return text;
}

// "A1", "A2", ... as attributes of the letters notation.
std::string numbered(std::size_t n, std::string_view between) {
  std::string text;
  for (std::size_t i = 1; i <= n; ++i) {
    if (i > 1) text += between;
    text += 'A';
    text += std::to_string(i);
  }
  return text;
}

std::vector<Shape> shapes() {
  const std::string head = "\xCF\x81 = {AB, BC}\n";  // ρ = {AB, BC}
  return {
      {"letters: semicolons closing a list", Reader::letters,
       [=](std::size_t n) {
         return cat({head, "F = {A -> B", repeated(";", n), "}\n"});
       }},
      {"letters: line ends closing a list", Reader::letters,
       [=](std::size_t n) {
         return cat({head, "F = {A -> B", repeated("\n", n), "}\n"});
       }},
      {"letters: empty lines between dependencies", Reader::letters,
       [=](std::size_t n) {
         return cat({head, "F = {A -> B", repeated("\n", n), "B -> C}\n"});
       }},
      {"letters: dependencies on one line", Reader::letters,
       [=](std::size_t n) {
         return cat({head, "F = {", repeated("A -> B, ", n), "B -> A}\n"});
       }},
      {"letters: dependencies on their lines", Reader::letters,
       [=](std::size_t n) {
         return cat({head, repeated("A -> B\n", n)});
       }},
      {"letters: a long right side", Reader::letters,
       [=](std::size_t n) {
         return cat({head, "A -> ", repeated("B ", n), "\n"});
       }},
      {"letters: commas in a left side", Reader::letters,
       [=](std::size_t n) {
         return cat({head, "A", repeated(",", n), " -> B\n"});
       }},
      {"letters: commas between dependencies", Reader::letters,
       [=](std::size_t n) {
         return cat({head, "A -> B", repeated(",", n), "B -> C\n"});
       }},
      {"letters: words between dependencies (refused)", Reader::letters,
       [=](std::size_t n) {
         return cat({head, "A -> B", repeated(" C", n), " -> D\n"});
       }},
      {"letters: separators and words (refused)", Reader::letters,
       [=](std::size_t n) {
         return cat({head, "A -> B", repeated("; C", n), " -> D\n"});
       }},
      {"letters: many sub-schemas", Reader::letters,
       [](std::size_t n) {
         return cat({"\xCF\x81 = {", repeated("AB, ", n), "BC}\nA -> B\n"});
       }},
      {"letters: sub-schemas on their lines", Reader::letters,
       [](std::size_t n) {
         return cat({repeated("R1(AB)\n", n), "A -> B\n"});
       }},
      {"letters: named sub-schemas on one line", Reader::letters,
       [](std::size_t n) {
         return cat({repeated("R1 = AB; ", n), "R2 = BC\nA -> B\n"});
       }},
      {"letters: bracketed sub-schemas", Reader::letters,
       [](std::size_t n) {
         return cat({"\xCF\x81 = {", repeated("(AB)", n), "}\nA -> B\n"});
       }},
      {"letters: nested braces (refused)", Reader::letters,
       [](std::size_t n) {
         return cat({repeated("{", n), "AB", repeated("}", n), "\n"});
       }},
      {"letters: unclosed braces (refused)", Reader::letters,
       [](std::size_t n) {
         return cat({repeated("{", n), "AB\n"});
       }},
      {"letters: empty items (refused)", Reader::letters,
       [](std::size_t n) {
         return cat({"\xCF\x81 = {AB", repeated(", ", n), "}\n"});
       }},
      {"letters: many attributes", Reader::letters,
       [](std::size_t n) {
         return cat(
             {"R(", numbered(n, ""), ")\n\xCF\x81 = {", numbered(n, ""), ", A1}\nA1 -> A2\n"});
       }},
      {"letters: a long attribute", Reader::letters,
       [](std::size_t n) {
         return cat({"\xCF\x81 = {A", repeated("1", n), ", AB}\nA -> B\n"});
       }},
      {"letters: a long name of the decomposition", Reader::letters,
       [](std::size_t n) {
         return cat({repeated("\xC3\xA1", n), " = {AB, BC}\nA -> B\n"});
       }},
      {"letters: a relation and many sub-schemas", Reader::letters,
       [](std::size_t n) {
         return cat({"R(", numbered(n, ""), ")\n\xCF\x81 = {", numbered(n, ", "), ", A1A2}\n"});
       }},
      {"sets: many keys", Reader::sets,
       [](std::size_t n) {
         return cat({repeated("AB, ", n), "C"});
       }},
      {"sets: bracketed keys", Reader::sets, [](std::size_t n) { return repeated("{A, B} ", n); }},
      {"sets: one key in braces", Reader::sets,
       [](std::size_t n) {
         return cat({"{", numbered(n, ", "), "}"});
       }},
      {"standard: a long sub-schema", Reader::standard,
       [](std::size_t n) {
         return cat({"a1,", numbered(n, ","), "\n\na1->a2\n"});
       }},
      {"standard: empty names", Reader::standard,
       [](std::size_t n) {
         return cat({"a", repeated(",", n), "\n\na->a\n"});
       }},
      {"standard: a long name", Reader::standard,
       [](std::size_t n) {
         return cat({repeated("a", n), ",b\n\nb->", repeated("a", n), "\n"});
       }},
      {"standard: many sub-schemas", Reader::standard,
       [](std::size_t n) {
         return cat({repeated("a,b\n", n), "\na->b\n"});
       }},
      {"standard: many dependencies", Reader::standard,
       [](std::size_t n) {
         return cat({"a,b\n\n", repeated("a->b\n", n)});
       }},
      {"standard: a long left side", Reader::standard,
       [](std::size_t n) {
         return cat({"a1\n\n", numbered(n, ","), "->a1\n"});
       }},
      {"standard: dashes in an arrow", Reader::standard,
       [](std::size_t n) {
         return cat({"a,b\n\na", repeated("-", n), ">b\n"});
       }},
      {"standard: blanks", Reader::standard,
       [](std::size_t n) {
         return cat({repeated(" ", n), "a,", repeated(" ", n), "b\n\na->b\n"});
       }},
      {"names: a long line", Reader::names, [](std::size_t n) { return numbered(n, ", "); }},
      {"dependency: a long line", Reader::dependency,
       [](std::size_t n) {
         return cat({numbered(n, ", "), " -> B"});
       }},
  };
}

// Reads `text`: the number of things read, 0 when refused.
std::size_t read_once(Reader reader, const std::string& text) {
  try {
    switch (reader) {
      case Reader::letters:
        return fdpreserve::parse(text, std::nullopt, fdpreserve::Notation::letters)
            .dependency_count();
      case Reader::standard:
        return fdpreserve::parse(text).dependency_count();
      case Reader::sets: {
        std::optional<LettersError> error;
        return read_attribute_sets(text, error).size();
      }
      case Reader::names:
        return fdpreserve::parse_names(text).size();
      case Reader::dependency:
        return fdpreserve::parse_dependency(text).lhs.size();
    }
  } catch (const std::invalid_argument&) {
    return 0;  // refused: the time to refuse counts too
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t max_bytes = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 4'000'000;
  const std::string only = argc > 2 ? argv[2] : "";
  volatile std::size_t sink = 0;  // keeps the reads from being dropped
  std::printf("%-48s %10s %10s %9s %6s\n", "shape", "n", "bytes", "seconds", "ratio");
  for (const Shape& shape : shapes()) {
    if (std::string_view(shape.name).find(only) == std::string_view::npos) continue;
    double previous = 0;
    for (std::size_t n = 1000;; n *= 2) {
      const std::string text = shape.text(n);
      if (text.size() > max_bytes) break;
      double seconds = 0;
      for (int run = 0; run < 3; ++run) {
        const std::clock_t start = std::clock();
        sink = sink + read_once(shape.reader, text);
        const double took = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
        seconds = run == 0 ? took : std::min(seconds, took);
      }
      char ratio[16] = "";
      if (previous > 0) std::snprintf(ratio, sizeof ratio, "%.1f", seconds / previous);
      std::printf("%-48s %10zu %10zu %9.4f %6s\n", shape.name, n, text.size(), seconds, ratio);
      std::fflush(stdout);
      previous = seconds;
      if (seconds > 1) break;
    }
  }
  return 0;
}
