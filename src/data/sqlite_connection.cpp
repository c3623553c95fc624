// SQLite behind the connection interface: one file per database, WAL journal, busy
// timeout so that several terminals can write the shared back-office file.
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "basic/errors.h"
#include "data/connection.h"

namespace negozio::data {
namespace {

// How long a writer waits for another terminal's transaction before giving up.
constexpr int kBusyTimeoutMs = 10000;

[[noreturn]] void fail(sqlite3* db, const std::string& what, const std::filesystem::path& file) {
  std::string msg = what + ": " + (db ? sqlite3_errmsg(db) : "errore sconosciuto");
  if (!file.empty()) msg += " (" + file.string() + ")";
  throw DatabaseError(msg);
}

sqlite3* openFile(const std::filesystem::path& file, int flags);

// The connections of one process to one file take turns to write. A server holds a session
// per tablet, all writing the same store file: each waits here and starts the moment the
// previous transaction ends, where SQLite's busy timeout would have it sleep and try again
// (up to a tenth of a second at a time) while others slip in. Turns go in the order they were
// asked for, so a tablet saving a line is never overtaken again and again by later ones. The
// wait is bounded by the same timeout, after which SQLite's own waiting decides, so this can
// never hang a writer (other processes, or two files taken in different orders, are left to
// SQLite).
class WriteTurn {
 public:
  bool take() {
    std::unique_lock lock(m_);
    if (!busy_ && queue_.empty()) {
      busy_ = true;
      return true;
    }
    // Each waits on its own signal and is woken alone when its turn comes: a hundred tablets
    // woken at every turn for one to go would keep the processor busy for nothing.
    Waiter me;
    queue_.push_back(&me);
    if (me.signal.wait_for(lock, std::chrono::milliseconds(kBusyTimeoutMs),
                           [&] { return me.turn; }))
      return true;  // handed over by give(): busy_ stayed set
    queue_.erase(std::find(queue_.begin(), queue_.end(), &me));
    return false;
  }
  void give() {
    std::lock_guard lock(m_);
    if (queue_.empty()) {
      busy_ = false;
      return;
    }
    Waiter* next = queue_.front();
    queue_.pop_front();
    next->turn = true;
    next->signal.notify_one();
  }

 private:
  struct Waiter {
    std::condition_variable signal;
    bool turn = false;
  };
  std::mutex m_;
  bool busy_ = false;
  std::deque<Waiter*> queue_;  // oldest first
};

// Copies the write-ahead log back into the file on a thread of its own. SQLite would do it
// inside the commit that fills the log past its mark, with two forced writes to disk, and the
// tablet whose line happened to be that commit would wait for them (and so would every writer
// queued behind it). A passive checkpoint never blocks readers or writers.
class Checkpointer {
 public:
  explicit Checkpointer(std::filesystem::path file) : file_(std::move(file)) {}
  ~Checkpointer() {
    {
      std::lock_guard lock(m_);
      stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
  }
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  // Called after a commit left `pages` pages in the log.
  void committed(int pages) {
    if (pages < kPages) return;
    std::lock_guard lock(m_);
    requested_ = true;
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    wake_.notify_one();
  }

  // The log size from which a checkpoint is asked for: SQLite's own default mark.
  static constexpr int kPages = 1000;

 private:
  void run() {
    sqlite3* db = nullptr;
    try {
      db = openFile(file_, SQLITE_OPEN_READWRITE);
    } catch (const std::exception&) {
      // Without its own connection it leaves the log to grow until the last connection of
      // the file closes, which checkpoints it.
      return;
    }
    // A connection learns that the file keeps a log only once it has read it.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    std::unique_lock lock(m_);
    for (;;) {
      wake_.wait(lock, [&] { return stop_ || requested_; });
      if (stop_) break;
      requested_ = false;
      lock.unlock();
      sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
      lock.lock();
    }
    lock.unlock();
    sqlite3_close_v2(db);
  }

  std::filesystem::path file_;
  std::mutex m_;
  std::condition_variable wake_;
  bool requested_ = false, stop_ = false;
  std::thread thread_;
};

// What the connections of one process to one file share.
struct SharedFile {
  explicit SharedFile(const std::filesystem::path& file) : checkpointer(file) {}
  WriteTurn turn;
  Checkpointer checkpointer;

  static std::shared_ptr<SharedFile> of(const std::filesystem::path& file) {
    static std::mutex mutex;
    static std::map<std::string, std::weak_ptr<SharedFile>> files;
    std::lock_guard lock(mutex);
    std::error_code ec;
    auto key = std::filesystem::weakly_canonical(file, ec).string();
    if (ec) key = file.lexically_normal().string();
    auto& slot = files[key];
    auto shared = slot.lock();
    if (!shared) slot = shared = std::make_shared<SharedFile>(file);
    return shared;
  }
};

int walCommitted(void* shared, sqlite3*, const char*, int pages) {
  static_cast<SharedFile*>(shared)->checkpointer.committed(pages);
  return SQLITE_OK;
}

class SqliteStatement : public Statement {
 public:
  SqliteStatement(sqlite3* db, sqlite3_stmt* st, const std::filesystem::path& file)
      : db_(db), st_(st), file_(file) {}
  ~SqliteStatement() override { sqlite3_finalize(st_); }

  void bind(int index, const Value& v) override {
    int rc = SQLITE_OK;
    switch (v.kind()) {
      case Value::Kind::Null:
        rc = sqlite3_bind_null(st_, index);
        break;
      case Value::Kind::Whole:
        rc = sqlite3_bind_int64(st_, index, v.whole());
        break;
      case Value::Kind::Number:
        rc = sqlite3_bind_double(st_, index, v.number());
        break;
      case Value::Kind::Text:
        rc = sqlite3_bind_text(st_, index, v.text().data(), static_cast<int>(v.text().size()),
                               SQLITE_TRANSIENT);
        break;
      case Value::Kind::Date: {
        std::string iso = toIso(v.date());
        rc = sqlite3_bind_text(st_, index, iso.data(), static_cast<int>(iso.size()),
                               SQLITE_TRANSIENT);
        break;
      }
    }
    if (rc != SQLITE_OK) fail(db_, "Parametro non accettato", file_);
  }

  bool step() override {
    int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    std::string sql = sqlite3_sql(st_) ? sqlite3_sql(st_) : "";
    sqlite3_reset(st_);
    fail(db_, "Errore nell'esecuzione di \"" + sql + "\"", file_);
  }

  int columnCount() const override { return sqlite3_column_count(st_); }
  std::string columnName(int col) const override {
    const char* n = sqlite3_column_name(st_, col);
    return n ? n : "";
  }
  std::string columnTable(int col) const override {
    const char* n = sqlite3_column_table_name(st_, col);
    return n ? n : "";
  }
  std::string columnOrigin(int col) const override {
    const char* n = sqlite3_column_origin_name(st_, col);
    return n ? n : "";
  }

  Value column(int col) const override {
    switch (sqlite3_column_type(st_, col)) {
      case SQLITE_INTEGER:
        return Value(static_cast<int64_t>(sqlite3_column_int64(st_, col)));
      case SQLITE_FLOAT:
        return Value(sqlite3_column_double(st_, col));
      case SQLITE_NULL:
        return Value();
      default: {
        auto p = reinterpret_cast<const char*>(sqlite3_column_text(st_, col));
        return Value(std::string(p ? p : "", sqlite3_column_bytes(st_, col)));
      }
    }
  }

  void reset() override {
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* st_;
  std::filesystem::path file_;
};

class SqliteConnection : public Connection {
 public:
  SqliteConnection(sqlite3* db, std::filesystem::path file) : db_(db) {
    file_ = std::move(file);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    sqlite3_extended_result_codes(db_, 1);
    try {
      exec("PRAGMA journal_mode=WAL");
      exec("PRAGMA synchronous=NORMAL");
      // Room for the indexes of a large article master: the import and the confirmations
      // touch them at random.
      exec("PRAGMA cache_size=-65536");
    } catch (...) {
      // A file that is no database: the destructor does not run for a connection never
      // made, so the handle is closed here.
      sqlite3_close_v2(db_);
      throw;
    }
    // A database in memory is this connection's alone.
    if (!file_.empty() && file_ != ":memory:") {
      shared_ = SharedFile::of(file_);
      sqlite3_wal_hook(db_, walCommitted, shared_.get());
    }
  }
  ~SqliteConnection() override {
    endTurn();
    cache_.clear();
    sqlite3_close_v2(db_);
  }

  void exec(std::string_view sql) override {
    char* err = nullptr;
    std::string s(sql);
    if (changesSchema(s)) columns_.clear();
    if (sqlite3_exec(db_, s.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
      std::string msg = err ? err : "errore";
      sqlite3_free(err);
      throw DatabaseError("Errore nell'esecuzione di \"" + s + "\": " + msg + " (" +
                          file_.string() + ")");
    }
  }

  std::shared_ptr<Statement> prepare(std::string_view sql) override {
    std::string key(sql);
    auto it = cache_.find(key);
    // A cached statement still held by a caller (a nested query) is not shared.
    if (it != cache_.end() && it->second.use_count() == 1) {
      it->second->reset();
      return it->second;
    }
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db_, key.c_str(), static_cast<int>(key.size()), &st, &tail) != SQLITE_OK)
      fail(db_, "Istruzione non valida \"" + key + "\"", file_);
    if (!st) throw DatabaseError("Istruzione vuota");
    auto stmt = std::make_shared<SqliteStatement>(db_, st, file_);
    if (it == cache_.end() && cache_.size() < kMaxCached) cache_.emplace(key, stmt);
    return stmt;
  }

  int64_t lastInsertRowId() override { return sqlite3_last_insert_rowid(db_); }
  int64_t changes() override { return sqlite3_changes64(db_); }
  int64_t schemaVersion() override {
    auto st = prepare("PRAGMA schema_version");
    const Value v = st->step() ? st->column(0) : Value();
    st->reset();
    return v.kind() == Value::Kind::Whole ? v.whole() : 0;
  }

  void begin() override {
    if (depth_++ == 0) {
      holdsTurn_ = shared_ && shared_->turn.take();
      try {
        // IMMEDIATE takes the write lock at once, so two terminals confirming together
        // queue on the busy timeout instead of failing half-way.
        exec("BEGIN IMMEDIATE");
        failed_ = false;
      } catch (...) {
        depth_ = 0;
        endTurn();
        throw;
      }
    }
  }
  void commit() override {
    if (depth_ == 0) throw DatabaseError("Nessuna transazione aperta");
    if (--depth_ > 0) return;
    struct End {
      SqliteConnection& c;
      ~End() { c.endTurn(); }
    } end{*this};
    if (failed_) {
      exec("ROLLBACK");
      throw DatabaseError("Transazione annullata");
    }
    exec("COMMIT");
  }
  void rollback() override {
    if (depth_ == 0) return;
    if (--depth_ > 0) {
      failed_ = true;  // an inner rollback dooms the whole transaction
      return;
    }
    struct End {
      SqliteConnection& c;
      ~End() { c.endTurn(); }
    } end{*this};
    if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK");
  }
  bool inTransaction() const override { return depth_ > 0; }

  // The commits are in the write-ahead log, which is written but not forced at each commit;
  // once copied back into the file they are on disk already (a checkpoint forces the file
  // before the log starts again). A log that is not there was copied back and removed.
  void forceCommitted() override {
    if (!shared_) return;
    const std::string log = file_.string() + "-wal";
    const int fd = ::open(log.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENOENT) return;
      throw DatabaseError("Impossibile aprire il registro " + log + ": " + std::strerror(errno));
    }
    const int err = ::fdatasync(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (err != 0)
      throw DatabaseError("Impossibile scrivere su disco il registro " + log + ": " +
                          std::strerror(err));
  }

  // Asked on every table open (several per scan): kept until the schema changes.
  std::vector<std::string> columns(std::string_view table) override {
    std::string t(table);
    auto cached = columns_.find(t);
    if (cached != columns_.end()) return cached->second;
    std::vector<std::string> out;
    std::string q;
    for (char c : t) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    auto st = prepare("PRAGMA table_info(\"" + q + "\")");
    while (st->step()) out.push_back(st->column(1).text());
    st->reset();
    if (!out.empty()) columns_.emplace(t, out);
    return out;
  }

 private:
  static bool changesSchema(const std::string& sql) {
    size_t i = sql.find_first_not_of(" \t\r\n");
    if (i == std::string::npos) return false;
    std::string word;
    for (; i < sql.size() && std::isalpha(static_cast<unsigned char>(sql[i])); ++i)
      word += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i])));
    return word == "CREATE" || word == "DROP" || word == "ALTER";
  }

  static constexpr size_t kMaxCached = 512;
  sqlite3* db_;
  std::unordered_map<std::string, std::shared_ptr<SqliteStatement>> cache_;
  void endTurn() {
    if (holdsTurn_) shared_->turn.give();
    holdsTurn_ = false;
  }

  int depth_ = 0;
  bool failed_ = false;
  std::shared_ptr<SharedFile> shared_;
  bool holdsTurn_ = false;
  std::unordered_map<std::string, std::vector<std::string>> columns_;
};

sqlite3* openFile(const std::filesystem::path& file, int flags) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    std::string msg = db ? sqlite3_errmsg(db) : "memoria esaurita";
    sqlite3_close_v2(db);
    throw DatabaseError("Impossibile aprire il database " + file.string() + ": " + msg);
  }
  return db;
}

}  // namespace

std::shared_ptr<Connection> Connection::open(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    throw DatabaseError("Database non trovato: " + file.string());
  return std::make_shared<SqliteConnection>(openFile(file, SQLITE_OPEN_READWRITE), file);
}

std::shared_ptr<Connection> Connection::create(const std::filesystem::path& file,
                                               DatabaseKind kind) {
  std::error_code ec;
  if (std::filesystem::exists(file, ec))
    throw DatabaseError("Il database esiste già: " + file.string());
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  auto c = std::make_shared<SqliteConnection>(
      openFile(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE), file);
  Transaction t(*c);
  for (const auto& table : catalog(kind)) c->exec(ddl(table));
  t.commit();
  return c;
}

void ensureTable(Connection& c, DatabaseKind kind, std::string_view name) {
  if (!c.columns(name).empty()) return;
  const TableDef* t = findTable(kind, name);
  if (!t) throw DatabaseError("Tabella " + std::string(name) + " inesistente");
  c.exec(ddl(*t));
}

}  // namespace negozio::data
