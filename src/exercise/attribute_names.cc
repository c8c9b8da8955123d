/*
 * Supplies attribute names for an exercise in one of two ways. For letters they are counted off
 * from 'A' and the random source is not touched. For words a single pass over the chosen
 * language's table picks some entries and skips others, so the names come out distinct and in
 * table order without any shuffle or sort.
 */
#include "exercise/attribute_names.h"

#include <array>

namespace fdpreserve::exercise {
using namespace core;

namespace {

constexpr std::array<std::string_view, 30> kEnglish = {
    "Student",   "Course",   "Teacher", "Room",    "Grade",      "Day",     "Hour",  "Semester",
    "Credit",    "Building", "Exam",    "Subject", "Department", "Book",    "Title", "Author",
    "Publisher", "Year",     "Price",   "Address", "City",       "Phone",   "Email", "Salary",
    "Project",   "Manager",  "Lecture", "Group",   "Seat",       "Deadline"};

constexpr std::array<std::string_view, 30> kHungarian = {
    "Hallgató", "Kurzus", "Oktató", "Terem",    "Jegy",    "Nap",     "Óra",    "Félév",
    "Kredit",   "Épület", "Vizsga", "Tantárgy", "Tanszék", "Könyv",   "Cím",    "Szerző",
    "Kiadó",    "Év",     "Ár",     "Lakcím",   "Város",   "Telefon", "Előadó", "Fizetés",
    "Projekt",  "Vezető", "Műszak", "Csoport",  "Időpont", "Betűjel"};

// A word list shorter than kMaxAttributes would run out before a permitted count was reached, and
// the caller would get too few names.
static_assert(kEnglish.size() >= kMaxAttributes && kHungarian.size() >= kMaxAttributes);

}  // namespace

std::span<const std::string_view> word_list(SheetLanguage language) {
  return language == SheetLanguage::hu ? std::span<const std::string_view>(kHungarian)
                                       : std::span<const std::string_view>(kEnglish);
}

std::vector<std::string> attribute_names(NameStyle style, SheetLanguage language, std::size_t count,
                                         RandomSource& random) {
  std::vector<std::string> names;
  if (style == NameStyle::letters) {
    for (std::size_t i = 0; i < count; ++i)
      names.emplace_back(1, static_cast<char>('A' + i));
    return names;
  }
  // Each word is taken with the chance of the words still wanted among those
  // still to come: exactly `count` of them, every choice equally likely.
  const std::span<const std::string_view> words = word_list(language);
  std::size_t wanted = count;
  for (std::size_t i = 0; i < words.size() && wanted > 0; ++i) {
    const auto left = static_cast<std::uint32_t>(words.size() - i);
    // For 2 names out of 30, the first word is taken when the draw is 0 or 1. If it is taken, the
    // next needs a 0 out of 29. Once as many words are wanted as are left, the test cannot fail,
    // so the count is met.
    if (random.below(left) < wanted) {
      names.emplace_back(words[i]);
      --wanted;
    }
  }
  return names;
}

}  // namespace fdpreserve::exercise
