#pragma once
// Failures the old runtime raised as run-time errors. The event dispatcher catches them
// (as std::exception) and shows a critical message naming what failed.
#include <stdexcept>
#include <string>

namespace negozio {

// Text that does not convert to the number or date a field or rule expects.
struct ConversionError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A 16/32-bit value pushed past its range (increment, CInt/CLng of a too large number).
struct OverflowError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Arithmetic or conversion attempted on a Null value.
struct NullValueError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A file that cannot be read, written, found or deleted.
struct FileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Any failure reported by the database layer (missing file, table, field, locked row...).
struct DatabaseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace negozio
