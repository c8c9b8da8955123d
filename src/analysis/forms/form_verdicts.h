// The normal-form verdicts of many sub-schemas in little memory: a verdict
// holds a few small vectors (keys, prime names, a violation), and for many
// small sub-schemas their headers and heap blocks cost several times their
// contents. Here the names of all verdicts share one flat store, and a
// verdict is rebuilt as it is read.
#ifndef FDPRESERVE_ANALYSIS_FORM_VERDICTS_H_
#define FDPRESERVE_ANALYSIS_FORM_VERDICTS_H_

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "analysis/forms/normal_forms.h"
#include "model/id_lists.h"

namespace fdpreserve::core {

class FormVerdicts {
 public:
  // Reads the verdicts in order, each by value.
  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = FormVerdict;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = FormVerdict;

    Iterator() = default;
    Iterator(const FormVerdicts* verdicts, std::size_t at) : verdicts_(verdicts), at_(at) {}
    FormVerdict operator*() const { return (*verdicts_)[at_]; }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++at_;
      return before;
    }
    bool operator==(const Iterator& other) const { return at_ == other.at_; }

   private:
    const FormVerdicts* verdicts_ = nullptr;
    std::size_t at_ = 0;
  };

  void reserve(std::size_t verdicts) { records_.reserve(verdicts); }
  void push_back(const FormVerdict& verdict);
  // Gives back the room that growing left unused.
  void shrink_to_fit();

  std::size_t size() const { return records_.size(); }
  bool empty() const { return records_.empty(); }
  // Verdict `s`, as it was pushed.
  FormVerdict operator[](std::size_t s) const;
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size()}; }

 private:
  struct Record {
    std::uint32_t first_list = 0;  // its keys, prime and undecided names, then its violation's
    std::uint32_t key_count = 0;
    AttributeId violation_rhs = 0;
    NormalForm form = NormalForm::first;
    bool decided = false;
    bool keys_complete = false;
    bool has_violation = false;
    bool has_multivalued_violation = false;  // its lists after the violation's
  };
  std::vector<Record> records_;
  IdLists lists_;
};

}  // namespace fdpreserve::core

#endif  // FDPRESERVE_ANALYSIS_FORM_VERDICTS_H_
