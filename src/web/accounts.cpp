/*
 * Keeps terminal accounts in an SQLite file. terminali stores each name with a libsodium password
 * hash of its PIN, and dispositivi stores the digests of issued device tokens with an active flag;
 * raw tokens are never stored. login verifies the PIN, then issue deactivates the terminal's older
 * devices and records the new token. check maps a token back to its terminal and reports whether
 * it is still the active device. mutex_ serialises use of the connection and of the cached check
 * statement, while pinHashing separately serialises the memory-heavy hashing.
 */
#include "web/accounts.h"

#include <sodium.h>
#include <sqlite3.h>

#include <cctype>
#include <filesystem>
#include <stdexcept>

namespace negozio::web {

namespace {

// Hashing a PIN takes some 64 MB for a tenth of a second: one at a time, so a crowd of tablets
// logging in together cannot take the server's memory.
std::mutex pinHashing;

void ensureSodium() {
  // The static initialiser calls sodium_init once per process; later calls only test the result.
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw std::runtime_error("libsodium non inizializzabile");
}

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string("terminali.sqlite: ") + sqlite3_errmsg(db));
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement& bind(int i, const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so temporaries such as a freshly computed
    // digest can be bound.
    sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  // True while there is a row.
  bool step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE)
      throw std::runtime_error(std::string("terminali.sqlite: ") + sqlite3_errmsg(db_));
    return false;
  }
  std::string text(int col) {
    const auto* p = sqlite3_column_text(stmt_, col);
    // A NULL column reads as an empty string.
    return p ? reinterpret_cast<const char*>(p) : "";
  }
  int integer(int col) { return sqlite3_column_int(stmt_, col); }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

void exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string what = err ? err : "errore";
    sqlite3_free(err);
    throw std::runtime_error("terminali.sqlite: " + what);
  }
}

std::string hex(const unsigned char* p, size_t n) {
  // Room for the terminator that sodium_bin2hex writes, which is then dropped: 32 bytes become 64
  // hex characters.
  std::string s(n * 2 + 1, '\0');
  sodium_bin2hex(s.data(), s.size(), p, n);
  s.pop_back();
  return s;
}

}  // namespace

std::string accountsFile(const std::string& dataDir) {
  return (std::filesystem::path(dataDir) / "terminali.sqlite").string();
}

std::optional<std::string> terminalName(const std::string& name) {
  // Names are 1 to 20 letters, digits, - or _, upper-cased, so "cassa-1" and "CASSA-1" are the
  // same terminal.
  if (name.empty() || name.size() > 20) return std::nullopt;
  std::string up;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && c != '-' && c != '_') return std::nullopt;
    up += static_cast<char>(std::toupper(u));
  }
  return up;
}

bool validPin(const std::string& pin) {
  if (pin.size() < 4 || pin.size() > 12) return false;
  for (char c : pin)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string newToken() {
  ensureSodium();
  unsigned char b[32];
  randombytes_buf(b, sizeof b);
  return hex(b, sizeof b);
}

// An unkeyed 32-byte generic hash; only this digest reaches the database.
std::string tokenDigest(const std::string& token) {
  unsigned char d[32];
  crypto_generichash(d, sizeof d, reinterpret_cast<const unsigned char*>(token.data()),
                     token.size(), nullptr, 0);
  return hex(d, sizeof d);
}

Accounts::Accounts(const std::string& file, bool create) {
  ensureSodium();
  // Without create, a missing file is reported before SQLite could create an empty one.
  if (!create && !std::filesystem::exists(file))
    throw std::runtime_error("nessun terminale registrato (" + file + " manca)");
  const int flags =
      SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    std::string what = db_ ? sqlite3_errmsg(db_) : "apertura non riuscita";
    sqlite3_close(db_);
    throw std::runtime_error(file + ": " + what);
  }
  // The server and `negozio terminal` may write at the same moment.
  sqlite3_busy_timeout(db_, 5000);
  exec(db_,
       "CREATE TABLE IF NOT EXISTS terminali (nome TEXT PRIMARY KEY, pin TEXT NOT NULL, "
       "creato TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP);"
       "CREATE TABLE IF NOT EXISTS dispositivi (impronta TEXT PRIMARY KEY, nome TEXT NOT NULL, "
       "attivo INTEGER NOT NULL, creato TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP);");
}

Accounts::~Accounts() {
  sqlite3_finalize(check_);
  sqlite3_close(db_);
}

void Accounts::add(const std::string& name, const std::string& pin) {
  const auto n = terminalName(name);
  if (!n)
    throw std::invalid_argument("nome di terminale non valido: \"" + name +
                                "\" (lettere, cifre, - e _, al massimo 20)");
  if (!validPin(pin)) throw std::invalid_argument("il PIN deve avere da 4 a 12 cifre");
  char hash[crypto_pwhash_STRBYTES];
  {
    // Hashing happens before mutex_ is taken, so the slow hash does not block the database.
    std::lock_guard hashing(pinHashing);
    if (crypto_pwhash_str(hash, pin.data(), pin.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
      throw std::runtime_error("memoria insufficiente per calcolare l'impronta del PIN");
  }
  std::lock_guard guard(mutex_);
  Statement exists(db_, "SELECT 1 FROM terminali WHERE nome = ?");
  // A duplicate name is reported plainly here rather than as a primary-key failure from the
  // insert.
  if (exists.bind(1, *n).step()) throw std::invalid_argument("il terminale " + *n + " esiste già");
  Statement(db_, "INSERT INTO terminali (nome, pin) VALUES (?, ?)")
      .bind(1, *n)
      .bind(2, hash)
      .step();
}

bool Accounts::remove(const std::string& name) {
  const auto n = terminalName(name);
  if (!n) return false;
  std::lock_guard guard(mutex_);
  // The devices and the terminal are deleted together or not at all.
  exec(db_, "BEGIN IMMEDIATE");
  try {
    Statement(db_, "DELETE FROM dispositivi WHERE nome = ?").bind(1, *n).step();
    Statement(db_, "DELETE FROM terminali WHERE nome = ?").bind(1, *n).step();
    // sqlite3_changes counts the last statement, the terminal delete, so an unknown name returns
    // false.
    const bool removed = sqlite3_changes(db_) > 0;
    exec(db_, "COMMIT");
    return removed;
  } catch (...) {
    exec(db_, "ROLLBACK");
    throw;
  }
}

bool Accounts::revoke(const std::string& name) {
  const auto n = terminalName(name);
  if (!n) return false;
  std::lock_guard guard(mutex_);
  Statement exists(db_, "SELECT 1 FROM terminali WHERE nome = ?");
  if (!exists.bind(1, *n).step()) return false;
  // Every token of the terminal stops working; the terminal and its PIN stay.
  Statement(db_, "DELETE FROM dispositivi WHERE nome = ?").bind(1, *n).step();
  return true;
}

std::vector<std::string> Accounts::list() {
  std::lock_guard guard(mutex_);
  Statement q(db_, "SELECT nome FROM terminali ORDER BY nome");
  std::vector<std::string> names;
  while (q.step()) names.push_back(q.text(0));
  return names;
}

bool Accounts::empty() {
  std::lock_guard guard(mutex_);
  return !Statement(db_, "SELECT 1 FROM terminali LIMIT 1").step();
}

std::optional<std::string> Accounts::login(const std::string& name, const std::string& pin) {
  const auto n = terminalName(name);
  // Malformed input is rejected before any lookup or hashing.
  if (!n || !validPin(pin)) return std::nullopt;
  std::string hash;
  {
    std::lock_guard guard(mutex_);
    Statement q(db_, "SELECT pin FROM terminali WHERE nome = ?");
    if (!q.bind(1, *n).step()) return std::nullopt;
    hash = q.text(0);
  }
  {
    std::lock_guard hashing(pinHashing);
    if (crypto_pwhash_str_verify(hash.c_str(), pin.data(), pin.size()) != 0) return std::nullopt;
  }
  // mutex_ is released during verification and taken again, because issue expects its caller to
  // hold it.
  std::lock_guard guard(mutex_);
  return issue(*n);
}

std::string Accounts::issue(const std::string& name) {
  const std::string token = newToken();
  exec(db_, "BEGIN IMMEDIATE");
  try {
    // The terminal's earlier devices become inactive, so check reports them as replaced.
    Statement(db_, "UPDATE dispositivi SET attivo = 0 WHERE nome = ?").bind(1, name).step();
    Statement(db_, "INSERT INTO dispositivi (impronta, nome, attivo) VALUES (?, ?, 1)")
        .bind(1, tokenDigest(token))
        .bind(2, name)
        .step();
    // Replaced devices are remembered only to tell them why; the last few are enough.
    Statement(db_,
              "DELETE FROM dispositivi WHERE nome = ? AND attivo = 0 AND rowid NOT IN "
              "(SELECT rowid FROM dispositivi WHERE nome = ? ORDER BY rowid DESC LIMIT 8)")
        .bind(1, name)
        .bind(2, name)
        .step();
    exec(db_, "COMMIT");
  } catch (...) {
    exec(db_, "ROLLBACK");
    throw;
  }
  return token;
}

DeviceCheck Accounts::check(const std::string& token) {
  // An empty token gets the default-constructed result without touching the database.
  if (token.empty()) return {};
  const std::string digest = tokenDigest(token);
  std::lock_guard guard(mutex_);
  // Every request asks: the statement is prepared once. It still reads the file each time,
  // so a terminal removed or revoked by `negozio terminal` is refused at its next request.
  if (!check_ && sqlite3_prepare_v3(db_,
                                    "SELECT d.nome, d.attivo FROM dispositivi d JOIN terminali t "
                                    "ON t.nome = d.nome WHERE d.impronta = ?",
                                    -1, SQLITE_PREPARE_PERSISTENT, &check_, nullptr) != SQLITE_OK)
    throw std::runtime_error(std::string("terminali.sqlite: ") + sqlite3_errmsg(db_));
  // Reset runs on every exit, including when the step throws, so the next call starts from a reset
  // statement. Being declared after digest, it clears the SQLITE_STATIC binding before that string
  // is destroyed.
  struct Reset {
    sqlite3_stmt* s;
    ~Reset() {
      sqlite3_reset(s);
      sqlite3_clear_bindings(s);
    }
  } reset{check_};
  sqlite3_bind_text(check_, 1, digest.data(), static_cast<int>(digest.size()), SQLITE_STATIC);
  const int rc = sqlite3_step(check_);
  // No row: the token is unknown, or its terminal was removed, since the join needs a terminali
  // row.
  if (rc == SQLITE_DONE) return {};
  if (rc != SQLITE_ROW)
    throw std::runtime_error(std::string("terminali.sqlite: ") + sqlite3_errmsg(db_));
  const auto* name = sqlite3_column_text(check_, 0);
  return {
      sqlite3_column_int(check_, 1) ? DeviceCheck::Status::active : DeviceCheck::Status::replaced,
      name ? reinterpret_cast<const char*>(name) : ""};
}

void Accounts::logout(const std::string& token) {
  std::lock_guard guard(mutex_);
  // An unknown token deletes nothing.
  Statement(db_, "DELETE FROM dispositivi WHERE impronta = ?").bind(1, tokenDigest(token)).step();
}

}  // namespace negozio::web
