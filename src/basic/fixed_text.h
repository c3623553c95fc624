#pragma once
// Fixed-width text of N characters: N null characters before its first assignment, then
// the assigned value cut at N characters or padded with blanks to N.
#include <cstddef>
#include <string>
#include <string_view>

#include "basic/text.h"

namespace negozio {

template <std::size_t N>
class FixedText {
 public:
  FixedText() : s_(N, '\0') {}
  FixedText(std::string_view v) { assign(v); }
  FixedText& operator=(std::string_view v) {
    assign(v);
    return *this;
  }
  FixedText& operator=(const std::string& v) { return *this = std::string_view(v); }
  FixedText& operator=(const char* v) { return *this = std::string_view(v); }

  // Always N characters (nulls before the first assignment).
  const std::string& str() const { return s_; }
  operator const std::string&() const { return s_; }
  // The value without its trailing blanks (and without nulls when never assigned).
  std::string trimmed() const { return assigned() ? text::rtrim(s_) : std::string(); }
  // An assignment always leaves a non-null character (the blanks of the padding at least).
  bool assigned() const { return N == 0 || s_.find_first_not_of('\0') != std::string::npos; }
  static constexpr std::size_t width() { return N; }

  bool operator==(std::string_view o) const { return s_ == o; }
  bool operator==(const FixedText& o) const { return s_ == o.s_; }

 private:
  void assign(std::string_view v) { s_ = text::padRight(v, N); }
  std::string s_;
};

}  // namespace negozio
