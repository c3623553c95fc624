#pragma once
// The one interface between the program and a database engine. Everything engine-specific
// (SQLite today, PostgreSQL later) lives behind it, inside src/data.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "basic/value.h"
#include "data/catalog.h"

namespace negozio::data {

// A prepared statement in the engine's own dialect; parameters are numbered from 1.
class Statement {
 public:
  virtual ~Statement() = default;
  virtual void bind(int index, const Value& v) = 0;
  // Next result row; false when there is none (or after a statement without result).
  virtual bool step() = 0;
  virtual int columnCount() const = 0;
  virtual std::string columnName(int col) const = 0;  // 0-based
  virtual Value column(int col) const = 0;            // 0-based, raw stored value
  // Table and column a result column comes from ("" when it is computed).
  virtual std::string columnTable(int col) const = 0;
  virtual std::string columnOrigin(int col) const = 0;
  // Ready to run again with new bindings.
  virtual void reset() = 0;
};

class Connection {
 public:
  virtual ~Connection() = default;

  // Opens an existing database file. A missing file is a DatabaseError naming it; nothing
  // is created.
  static std::shared_ptr<Connection> open(const std::filesystem::path& file);
  // Creates a new database file with the tables of a catalogue (refuses an existing file).
  static std::shared_ptr<Connection> create(const std::filesystem::path& file, DatabaseKind kind);

  const std::filesystem::path& file() const { return file_; }

  virtual void exec(std::string_view sql) = 0;
  // Statements are cached per connection by their text: preparing the same text again is
  // cheap. The returned statement is reset and unbound.
  virtual std::shared_ptr<Statement> prepare(std::string_view sql) = 0;
  virtual int64_t lastInsertRowId() = 0;
  virtual int64_t changes() = 0;
  // A number of the file that changes whenever any connection, in any process, creates or
  // drops a table or an index in it. Cheap: it reads the file's header.
  virtual int64_t schemaVersion() = 0;

  // Transactions nest: only the outermost begin/commit reaches the engine; a rollback at
  // any depth rolls the whole transaction back.
  virtual void begin() = 0;
  virtual void commit() = 0;
  virtual void rollback() = 0;
  virtual bool inTransaction() const = 0;
  // Forces the transactions committed so far to disk. A commit is ordered but not waited for
  // (a power cut may lose the last ones, never part of one), which is enough until something
  // outside the database, such as a file given its final name, stands on a commit. Call it
  // outside a transaction: it holds no lock.
  virtual void forceCommitted() = 0;

  // Names of the columns of a table, in stored order (empty when the table does not exist).
  virtual std::vector<std::string> columns(std::string_view table) = 0;

 protected:
  std::filesystem::path file_;
};

// Commits on commit(), rolls back when destroyed without it (an exception on the way).
class Transaction {
 public:
  explicit Transaction(Connection& c) : c_(c) { c_.begin(); }
  ~Transaction() {
    if (!done_) try {
        c_.rollback();
      } catch (...) {
      }
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit() {
    done_ = true;
    c_.commit();
  }

 private:
  Connection& c_;
  bool done_ = false;
};

// Creates the catalogue's table `name` in a file made before the table was part of the
// catalogue (nothing when it is there). Inside the caller's transaction when there is one,
// so the table goes with a rollback.
void ensureTable(Connection& c, DatabaseKind kind, std::string_view name);

}  // namespace negozio::data
