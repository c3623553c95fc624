#pragma once
// Reads an old Jet file (Jet 3 or Jet 4) through Debian's libmdb, opened read-only: the old
// files are never changed. Text comes out in UTF-8 (libmdb converts Jet 3 Windows-1252 and
// Jet 4 compressed Unicode); numbers, currency and dates are read from their stored bytes.
#include <filesystem>
#include <memory>

#include "migrate/jet_reader.h"

namespace negozio::migrate {

class MdbReader : public JetReader {
 public:
  // FileError when the file cannot be opened as a Jet file.
  explicit MdbReader(const std::filesystem::path& file);
  ~MdbReader() override;
  MdbReader(const MdbReader&) = delete;
  MdbReader& operator=(const MdbReader&) = delete;

  std::vector<JetTable> tables() override;
  void readRows(const JetTable& table, const RowSink& sink) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A Jet date (days since 30/12/1899, the fraction the time of day, counted forward from the
// day also before 1899) as a date, to the second; Unreadable when it is out of range.
JetValue jetDate(double days);
// A currency's stored integer of ten-thousandths as exact text with four decimals.
ExactDecimal currencyText(int64_t tenThousandths);

}  // namespace negozio::migrate
