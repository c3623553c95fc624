#pragma once
// The store's terminal accounts: each tablet logs in once with its terminal name and PIN and
// then carries a device token in a cookie. Kept in DIR/terminali.sqlite beside the drive
// folders: the PIN only as a slow salted hash, each token only as a keyed digest, so the file
// alone lets nobody in.
//
//   terminali   (nome, pin, creato)                  one row per tablet account
//   dispositivi (impronta, nome, attivo, creato)     device tokens; attivo = 0 once another
//                                                    device logged in as the same terminal
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace negozio::web {

// File of the accounts in the data folder `dataDir`.
std::string accountsFile(const std::string& dataDir);

// Terminal names as the screens use them: upper case letters, digits, '-' and '_', 1 to 20
// characters. The name given, upper-cased, or nothing when it cannot be one.
std::optional<std::string> terminalName(const std::string& name);
// A PIN: 4 to 12 digits.
bool validPin(const std::string& pin);

struct DeviceCheck {
  enum class Status { unknown, active, replaced };
  Status status = Status::unknown;
  std::string terminal;
};

class Accounts {
 public:
  // Opens the accounts file; `create` makes it when missing. std::runtime_error when it cannot
  // be opened or (without `create`) does not exist.
  Accounts(const std::string& file, bool create);
  ~Accounts();
  Accounts(const Accounts&) = delete;
  Accounts& operator=(const Accounts&) = delete;

  // std::invalid_argument with the operator's message on a bad name or PIN, or a name taken.
  void add(const std::string& name, const std::string& pin);
  // False when there is no such terminal. Its device tokens go with it.
  bool remove(const std::string& name);
  // Every device of the terminal must log in again. False when there is no such terminal.
  bool revoke(const std::string& name);
  std::vector<std::string> list();
  bool empty();

  // A new device token for the terminal when the PIN is right; the terminal's other devices
  // are replaced (their next request is told so).
  std::optional<std::string> login(const std::string& name, const std::string& pin);
  DeviceCheck check(const std::string& token);
  void logout(const std::string& token);

 private:
  std::string issue(const std::string& name);
  std::mutex mutex_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* check_ = nullptr;  // the device lookup of every request
};

// A new unguessable device token (256 random bits, hex).
std::string newToken();
// The digest a token is stored as.
std::string tokenDigest(const std::string& token);

}  // namespace negozio::web
