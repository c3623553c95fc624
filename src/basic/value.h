#pragma once
// A value as the old runtime's Variant held it: Null, whole number, number, text or date.
// Fields read from the database and values handed to formatters are Values.
#include <cstdint>
#include <string>
#include <variant>

#include "basic/date.h"

namespace negozio {

struct Null {
  bool operator==(const Null&) const = default;
};

class Value {
 public:
  enum class Kind { Null, Whole, Number, Text, Date };

  Value() = default;  // Null
  Value(Null) {}
  Value(int v) : v_(int64_t{v}) {}
  Value(int64_t v) : v_(v) {}
  Value(double v) : v_(v) {}
  Value(std::string v) : v_(std::move(v)) {}
  Value(std::string_view v) : v_(std::string(v)) {}
  Value(const char* v) : v_(std::string(v)) {}
  Value(DateTime v) : v_(v) {}

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool isNull() const { return kind() == Kind::Null; }
  bool isText() const { return kind() == Kind::Text; }
  bool isNumeric() const { return kind() == Kind::Whole || kind() == Kind::Number; }

  // Exact accessors: valid only for the matching kind.
  int64_t whole() const { return std::get<int64_t>(v_); }
  double number() const { return std::get<double>(v_); }
  const std::string& text() const { return std::get<std::string>(v_); }
  const DateTime& date() const { return std::get<DateTime>(v_); }

  // The value as a text box would show it: Null is empty, numbers are plain digits with ","
  // as decimal separator, dates short "dd/mm/yyyy" (with " HH:MM:SS" when they carry a time).
  std::string toText() const;
  // The value as a number: numbers as they are, text read with the regional rule.
  // Null throws NullValueError, text that is not numeric throws ConversionError.
  double toNumber() const;

  bool operator==(const Value& o) const = default;

 private:
  std::variant<Null, int64_t, double, std::string, DateTime> v_;
};

}  // namespace negozio
