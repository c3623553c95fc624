#pragma once
// Jet-style access the screens use: databases opened by path, table recordsets with named
// indexes and seek "=", query recordsets behind a data control, fields by name.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "basic/value.h"
#include "data/catalog.h"
#include "data/connection.h"

namespace negozio::data {

class Database;
class TableRecordset;
class Recordset;

// Opens databases by resolved file path; connections are cached per path so reopening
// in every operation costs nothing and sees the same data.
class Engine {
 public:
  // The file must exist (DatabaseError naming it otherwise; nothing is created).
  std::shared_ptr<Database> open(const std::filesystem::path& file);
  // Drops cached connections (tests, or after a file was replaced).
  void closeAll();

 private:
  std::vector<std::pair<std::filesystem::path, std::shared_ptr<Database>>> open_;
};

class Database : public std::enable_shared_from_this<Database> {
 public:
  explicit Database(std::shared_ptr<Connection> c) : c_(std::move(c)) {}
  Connection& connection() { return *c_; }
  const std::filesystem::path& file() const { return c_->file(); }

  // A table recordset positioned on its first record in stored order.
  std::unique_ptr<TableRecordset> openTable(std::string_view table);
  // A query recordset over an old-dialect SELECT (translated), positioned on the first row.
  std::unique_ptr<Recordset> openRecordset(std::string_view jetSql);
  // Runs an old-dialect statement that returns no rows (DELETE, UPDATE, INSERT).
  int64_t execute(std::string_view jetSql);
  // Deletes the records of `table` with these bookmarks, in one statement; returns how many
  // went.
  int64_t deleteRows(std::string_view table, const std::vector<int64_t>& bookmarks);

 private:
  std::shared_ptr<Connection> c_;
};

// What both kinds of recordset offer: navigation, fields by name, add/edit/update/delete.
class RecordsetBase {
 public:
  virtual ~RecordsetBase() = default;

  virtual bool eof() const = 0;
  bool noMatch() const { return noMatch_; }
  virtual void moveFirst() = 0;
  virtual void moveNext() = 0;
  virtual void moveLast() = 0;

  // Field of the current record by name (case-insensitive); DatabaseError when there is
  // no current record or no such field. Date fields come back as dates.
  Value field(std::string_view name) const;
  Value field(int index) const;
  int fieldCount() const { return static_cast<int>(names_.size()); }
  const std::string& fieldName(int index) const { return names_.at(index); }
  bool hasField(std::string_view name) const { return columnIndex(name) >= 0; }

  // Editing: addNew() or edit(), then setField() as often as needed, then update().
  // Text assigned to a number or date field is converted with the regional rules;
  // text that does not convert is a ConversionError of the assignment.
  void addNew();
  void edit();
  void setField(std::string_view name, const Value& v);
  void update();
  void cancelUpdate();
  // Deletes the current record; the position then lies between records (moveNext goes on).
  void del();
  // What identifies the current record in its base table, for deleteRows().
  int64_t bookmark() const { return currentRowid(); }

  const std::string& baseTable() const { return baseTable_; }

 protected:
  RecordsetBase(std::shared_ptr<Database> db, std::string baseTable);
  int columnIndex(std::string_view name) const;
  // Raw stored values of the current row and its base-table rowid.
  virtual const std::vector<Value>& currentValues() const = 0;
  virtual int64_t currentRowid() const = 0;
  // After update/delete: the recordset takes the row as now stored (base columns in field
  // order) or drops it.
  virtual void rowChanged(std::vector<Value> stored) = 0;
  virtual void rowAdded(int64_t rowid) = 0;
  virtual void rowDeleted() = 0;
  std::vector<Value> readRow(int64_t rowid) const;  // base-table row in field order
  std::string storedColumns() const;                // what readRow() selects

  std::shared_ptr<Database> db_;
  const TableDef* table_ = nullptr;       // catalogue entry of the base table (may be null)
  std::string baseTable_;                 // table whose rows are edited ("" when none)
  std::vector<std::string> names_;        // field names as the recordset shows them
  std::vector<std::string> baseColumns_;  // base column of each field ("" when computed)
  std::vector<FieldKind> kinds_;          // kind of each field (Text when unknown)
  bool noMatch_ = false;

 private:
  enum class EditMode { None, Add, Edit } mode_ = EditMode::None;
  std::vector<std::pair<int, Value>> pending_;  // field index -> converted new value
};

// A whole table opened directly: stored order, or index order after setIndex. Rows are
// read one at a time, so opening a large table to seek one code costs nothing.
class TableRecordset : public RecordsetBase {
 public:
  TableRecordset(std::shared_ptr<Database> db, const TableDef& table);

  bool eof() const override {
    ensureLoaded();
    return !current_;
  }
  void moveFirst() override;
  void moveNext() override;
  void moveLast() override;

  // Subsequent seeks and moves use this index ("primary", "keyean", "codare", "ean", ...).
  void setIndex(std::string_view indexName);
  // Positions on the first record whose index key equals `key` (codes compare without
  // trailing blanks); noMatch() tells whether one was found (eof() then too).
  void seek(const Value& key);
  void seek(const std::vector<Value>& key);

 protected:
  const std::vector<Value>& currentValues() const override;
  int64_t currentRowid() const override { return rowid_; }
  void rowChanged(std::vector<Value> stored) override;
  void rowAdded(int64_t) override {}
  void rowDeleted() override;

 private:
  std::string orderBy() const;
  std::string keyColumns() const;
  bool load(std::string_view sqlTail, const std::vector<Value>& args);

  // The first record is read when first needed: opening a table to seek a code reads only
  // the record sought.
  void ensureLoaded() const;
  mutable bool needFirst_ = true;

  const IndexDef* index_ = nullptr;
  bool current_ = false;
  bool deleted_ = false;  // current row deleted: moveNext continues from its key
  int64_t rowid_ = -1;
  std::vector<Value> row_;
};

// The result of a SELECT, read at once; each row keeps the rowid of its base-table row so
// that it can be edited or deleted through the recordset.
class Recordset : public RecordsetBase {
 public:
  Recordset(std::shared_ptr<Database> db, std::string_view jetSql);

  bool eof() const override { return pos_ < 0 || pos_ >= recordCount(); }
  void moveFirst() override;
  void moveNext() override;
  void moveLast() override;
  void movePrevious();
  void moveTo(long position);
  long recordCount() const { return static_cast<long>(rows_.size()); }
  long position() const { return pos_; }  // 0-based while !eof()

  // Positions on the first row matching an old-dialect criteria text ("codart = 12 ");
  // noMatch() when none does (the position is then unchanged).
  void findFirst(std::string_view criteria);
  void findNext(std::string_view criteria);

 protected:
  const std::vector<Value>& currentValues() const override;
  int64_t currentRowid() const override;
  void rowChanged(std::vector<Value> stored) override;
  void rowAdded(int64_t rowid) override;
  void rowDeleted() override;

 private:
  void find(std::string_view criteria, long from);

  std::string sql_;  // translated SELECT, with the base rowid as its first column
  bool hasRowid_ = false;
  std::vector<int64_t> rowids_;
  std::vector<std::vector<Value>> rows_;
  long pos_ = -1;
  bool deletedHere_ = false;  // current row deleted: moveNext stays on the following row
};

// The data control a screen binds its grid to: database name, record source, refresh,
// recordset, tag. The database is opened through the session's engine on refresh.
class DataControl {
 public:
  explicit DataControl(Engine& engine) : engine_(engine) {}

  std::string databaseName;  // resolved file path of the database
  std::string recordSource;  // old-dialect SELECT
  std::string tag;           // free text; screens keep an ORDER BY clause here

  // Runs the record source; the recordset is positioned on the first row.
  void refresh();
  Recordset& recordset();
  bool hasRecordset() const { return rs_ != nullptr; }
  // Lets the rows go once a screen has taken what it shows from them (the next use of the
  // recordset runs the record source again).
  void close() { rs_.reset(); }

 private:
  Engine& engine_;
  std::unique_ptr<Recordset> rs_;
};

// Literal for user text inside a statement: wraps it in apostrophes and doubles the ones
// it contains, so "L'ALCO" finds the row it names and never changes the statement.
std::string sqlText(std::string_view userText);
// The text alone with its apostrophes doubled, for statements that already hold the quotes
// ("... WHERE desart like '*" & sqlEscape(t) & "*'").
std::string sqlEscape(std::string_view userText);

}  // namespace negozio::data
