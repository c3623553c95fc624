/*
 * Reads Jet files through libmdb. The constructor opens the file and its catalogue, and tables()
 * lists the user tables with their columns and header row counts. readRows binds a buffer for each
 * column, fetches rows one by one, and turns each column's raw page bytes or bound text into a
 * JetValue, with the row's null mask deciding Null. Both methods use the handle the constructor
 * opened, and the destructor closes it. readRows reuses one row vector for every call of the sink,
 * so a sink must copy whatever it keeps.
 */
#include "migrate/mdb_reader.h"

#include <mdbtools.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "basic/errors.h"

namespace negozio::migrate {
namespace {

// Room for one bound value: a Memo may hold 65,535 characters, up to three bytes each in
// UTF-8. A value that fills the room was cut by the library and is refused, never kept cut.
constexpr size_t kBindSize = 256 * 1024;
// Days from 30/12/1899 (day 0 of Jet) to 01/01/1970 (day 0 of DateTime::fromDayNumber).
constexpr int64_t kJetEpochToUnix = 25569;
// 01/01/100 .. 31/12/9999, the range of Jet dates.
constexpr double kFirstJetDay = -657434.0;
constexpr double kLastJetDay = 2958465.0;
// Keeps the low 13 bits of the row's start position, as applied to the offset that mdb_find_row
// returns.
constexpr int kOffsetMask = 0x1fff;

// Types not listed map to Other, which readRows copies as the stored bytes.
JetType typeOf(int mdbType) {
  switch (mdbType) {
    case MDB_BOOL:
      return JetType::Boolean;
    case MDB_BYTE:
      return JetType::Byte;
    case MDB_INT:
      return JetType::Integer;
    case MDB_LONGINT:
      return JetType::Long;
    case MDB_MONEY:
      return JetType::Currency;
    case MDB_FLOAT:
      return JetType::Single;
    case MDB_DOUBLE:
      return JetType::Double;
    case MDB_DATETIME:
      return JetType::DateTime;
    case MDB_BINARY:
      return JetType::Binary;
    case MDB_TEXT:
      return JetType::Text;
    case MDB_OLE:
      return JetType::Ole;
    case MDB_MEMO:
      return JetType::Memo;
    case MDB_REPID:
      return JetType::ReplicationId;
    case MDB_NUMERIC:
      return JetType::Numeric;
    default:
      return JetType::Other;
  }
}

// Least significant byte first: bytes 0x10 0x27 followed by six zeros give 10000, that is currency
// 1.0000.
int64_t littleEndian64(const unsigned char* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return static_cast<int64_t>(v);
}

// A Single as the shortest decimal that reads back as the same Single, then as a double:
// 0.1 stays 0.1 instead of 0.100000001490116.
double singleAsDouble(float f) {
  char buf[32];
  // to_chars without a precision writes the shortest text that reads back as the same float; if it
  // fails, the plain widening of `d` stays.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  double d = f;
  if (ec == std::errc()) std::from_chars(buf, end, d);
  return d;
}

// Null flags of the current row, by column number; libmdb's bound length cannot tell a Null
// from an empty text, the row's null mask can.
std::vector<bool> nullMask(MdbTableDef* table) {
  std::vector<bool> isNull(table->num_cols, false);
  MdbHandle* mdb = table->entry->mdb;
  int start = 0;
  size_t len = 0;
  // After a fetch the current row is cur_row - 1. An empty mask tells readRows to fall back on a
  // zero value length as Null.
  if (table->cur_row == 0 || mdb_find_row(mdb, table->cur_row - 1, &start, &len) != 0) return {};
  start &= kOffsetMask;
  std::vector<MdbField> fields(table->num_cols);
  const int n = mdb_crack_row(table, start, len, fields.data());
  if (n < 0) return {};
  // Only column numbers inside the table are used, so a damaged row cannot write outside the mask.
  for (int i = 0; i < n && i < static_cast<int>(table->num_cols); ++i)
    if (fields[i].colnum >= 0 && fields[i].colnum < static_cast<int>(table->num_cols))
      isNull[fields[i].colnum] = fields[i].is_null;
  // A column added to the table after the row was written is not in the row at all: Null.
  // (The row starts with the number of columns it holds.)
  const int rowColumns = mdb->f->jet_version == MDB_VER_JET3
                             ? mdb->pg_buf[start]
                             : mdb->pg_buf[start] | mdb->pg_buf[start + 1] << 8;
  for (unsigned c = 0; c < table->num_cols; ++c) {
    auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c));
    if (col->row_col_num >= rowColumns) isNull[c] = true;
  }
  return isNull;
}

// Frees the table definition on every way out, including a FileError thrown while it is held.
struct TableHandle {
  MdbTableDef* def = nullptr;
  ~TableHandle() {
    if (def) mdb_free_tabledef(def);
  }
};

}  // namespace

JetValue jetDate(double days) {
  // kLastJetDay + 1 still admits times on the last valid day.
  if (!std::isfinite(days) || days < kFirstJetDay || days > kLastJetDay + 1)
    return Unreadable{"data non valida (" + std::to_string(days) + ")"};
  double whole = std::trunc(days);
  // The fraction is taken as a magnitude: -1.25 gives whole day -1 and 21600 seconds, that is
  // 29/12/1899 at 06:00.
  int64_t seconds = std::llround(std::fabs(days - whole) * 86400.0);
  // For example, 0.9999999999 rounds to 86400 seconds and becomes 00:00 of the next day.
  if (seconds >= 86400) {  // rounds up to the next midnight
    seconds -= 86400;
    whole += 1;
  }
  // Jet day 25569 becomes day number 0, that is 01/01/1970.
  DateTime d = DateTime::fromDayNumber(static_cast<int64_t>(whole) - kJetEpochToUnix);
  d.hour = static_cast<int>(seconds / 3600);
  d.minute = static_cast<int>(seconds / 60 % 60);
  d.second = static_cast<int>(seconds % 60);
  // A value at exactly midnight is a pure date with no time.
  d.hasTime = seconds != 0;
  // Rounding up at the end of 31/12/9999 can push the date into year 10000, which is refused.
  if (d.year > 9999) return Unreadable{"data non valida (" + std::to_string(days) + ")"};
  return d;
}

// Ten-thousandths to fixed four decimals: -123450 gives "-12.3450", and -5 gives "-0.0005" thanks
// to the zero padding.
ExactDecimal currencyText(int64_t tenThousandths) {
  const bool negative = tenThousandths < 0;
  // Magnitude without overflow at the most negative value.
  const uint64_t m = negative ? uint64_t(0) - static_cast<uint64_t>(tenThousandths)
                              : static_cast<uint64_t>(tenThousandths);
  std::string frac = std::to_string(m % 10000);
  frac.insert(0, 4 - frac.size(), '0');
  return {(negative ? "-" : "") + std::to_string(m / 10000) + "." + frac};
}

struct MdbReader::Impl {
  MdbHandle* mdb = nullptr;
  std::filesystem::path file;
};

MdbReader::MdbReader(const std::filesystem::path& file) : impl_(std::make_unique<Impl>()) {
  impl_->file = file;
  std::error_code ec;
  // Checked before libmdb sees the path, so a missing file gets its own message.
  if (!std::filesystem::is_regular_file(file, ec))
    throw FileError("Il file " + file.string() + " non esiste");
  // Text in UTF-8 whatever the caller's environment asks of libmdb.
  setenv("MDBICONV", "UTF-8", 1);
  impl_->mdb = mdb_open(file.c_str(), MDB_NOFLAGS);
  if (!impl_->mdb) throw FileError("Impossibile leggere il file Jet " + file.string());
  // Must follow the open and come before any binding, so every bound text has room for a full
  // Memo.
  mdb_set_bind_size(impl_->mdb, kBindSize);
  if (!mdb_read_catalog(impl_->mdb, MDB_TABLE)) {
    // The destructor does not run when the constructor throws, so the handle is closed here.
    mdb_close(impl_->mdb);
    throw FileError("Impossibile leggere l'elenco delle tabelle di " + file.string());
  }
}

MdbReader::~MdbReader() {
  if (impl_->mdb) mdb_close(impl_->mdb);
}

std::vector<JetTable> MdbReader::tables() {
  std::vector<JetTable> out;
  MdbHandle* mdb = impl_->mdb;
  for (unsigned i = 0; i < mdb->num_catalog; ++i) {
    auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
    // Catalogue entries that are not tables, and the engine's system tables, are left out.
    if (entry->object_type != MDB_TABLE || mdb_is_system_table(entry)) continue;
    TableHandle t{mdb_read_table(entry)};
    if (!t.def) throw FileError("Tabella illeggibile: " + std::string(entry->object_name));
    mdb_read_columns(t.def);
    // The row count is the header's, for the progress line; readRows does not rely on it.
    JetTable table{entry->object_name, {}, static_cast<long>(t.def->num_rows)};
    for (unsigned c = 0; c < t.def->num_cols; ++c) {
      auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t.def->columns, c));
      table.columns.push_back({col->name, typeOf(col->col_type)});
    }
    out.push_back(std::move(table));
  }
  return out;
}

void MdbReader::readRows(const JetTable& table, const RowSink& sink) {
  MdbHandle* mdb = impl_->mdb;
  std::string name = table.name;
  // A copy, because the library takes a non-const char pointer.
  TableHandle t{mdb_read_table_by_name(mdb, name.data(), MDB_TABLE)};
  if (!t.def) throw FileError("Tabella non trovata: " + table.name);
  mdb_read_columns(t.def);
  const unsigned n = t.def->num_cols;
  // The sink expects one value per column of the tables() entry, so a changed table stops the
  // read.
  if (n != table.columns.size()) throw FileError("Colonne cambiate nella tabella " + table.name);
  // One kBindSize buffer per column, allocated once and reused for every row.
  std::vector<std::string> bound(n, std::string(kBindSize, '\0'));
  std::vector<int> lengths(n, 0);
  std::vector<MdbColumn*> cols(n);
  for (unsigned c = 0; c < n; ++c) {
    cols[c] = static_cast<MdbColumn*>(g_ptr_array_index(t.def->columns, c));
    // libmdb numbers bound columns from 1.
    mdb_bind_column(t.def, static_cast<int>(c) + 1, bound[c].data(), &lengths[c]);
  }
  mdb_rewind_table(t.def);
  std::vector<JetValue> row(n);
  while (mdb_fetch_row(t.def)) {
    // Read again for each row, since each row carries its own null mask.
    const std::vector<bool> isNull = nullMask(t.def);
    for (unsigned c = 0; c < n; ++c) {
      MdbColumn* col = cols[c];
      const unsigned char* p = mdb->pg_buf + col->cur_value_start;
      // The fallback cannot tell an empty text from Null, so empty texts become Null then.
      const bool null = isNull.empty() ? col->cur_value_len == 0 : isNull[c];
      JetValue& v = row[c];
      if (col->col_type == MDB_BOOL) {  // the value lives in the null mask
        // A zero value length means Yes, stored as 1; a Yes/No is never Null.
        v = int64_t{col->cur_value_len == 0 ? 1 : 0};
        continue;
      }
      if (null) {
        v = std::monostate{};
        continue;
      }
      // The bound text runs up to its first NUL; the fixed-width types below read the page bytes
      // instead.
      const size_t textLength = std::strlen(bound[c].c_str());
      switch (col->col_type) {
        case MDB_BYTE:
          v = int64_t{p[0]};
          break;
        case MDB_INT:
          // Two bytes, low byte first, sign-extended: bytes 0xFF 0xFF give -1.
          v = int64_t{static_cast<int16_t>(p[0] | p[1] << 8)};
          break;
        case MDB_LONGINT:
          v = int64_t{static_cast<int32_t>(static_cast<uint32_t>(p[0]) | uint32_t(p[1]) << 8 |
                                           uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24)};
          break;
        case MDB_MONEY:
          v = currencyText(littleEndian64(p));
          break;
        case MDB_FLOAT: {
          const double d = singleAsDouble(mdb_get_single(mdb->pg_buf, col->cur_value_start));
          // A non-finite value has no stored form in the catalogue, so it is kept as Unreadable,
          // for the report.
          v = std::isfinite(d) ? JetValue(d) : JetValue(Unreadable{std::to_string(d)});
          break;
        }
        case MDB_DOUBLE: {
          const double d = mdb_get_double(mdb->pg_buf, col->cur_value_start);
          v = std::isfinite(d) ? JetValue(d) : JetValue(Unreadable{std::to_string(d)});
          break;
        }
        case MDB_DATETIME:
          v = jetDate(mdb_get_double(mdb->pg_buf, col->cur_value_start));
          break;
        case MDB_NUMERIC:
          v = ExactDecimal{bound[c].substr(0, textLength)};
          break;
        case MDB_TEXT:
        case MDB_MEMO:
        case MDB_REPID:
          // A text that fills the buffer may have been cut, so it is refused with its first 40
          // bytes shown.
          if (textLength + 1 >= kBindSize)
            v = Unreadable{"testo troppo lungo (" + bound[c].substr(0, 40) + "...)"};
          else
            v = bound[c].substr(0, textLength);
          break;
        case MDB_OLE: {
          size_t size = 0;
          // OLE data can exceed the bound buffer, so it is read whole and the library's memory is
          // freed right after.
          void* data = mdb_ole_read_full(mdb, col, &size);
          v = Bytes{std::string(static_cast<const char*>(data), size)};
          std::free(data);
          break;
        }
        default:  // Binary and types without a reader: the stored bytes
          v = Bytes{std::string(reinterpret_cast<const char*>(p), col->cur_value_len)};
          break;
      }
    }
    sink(row);
  }
}

}  // namespace negozio::migrate
