#pragma once
// Who a request comes from: the terminal whose device token its cookie carries. Either the
// store's accounts (a terminal name and PIN, once per tablet), or one open terminal for a
// tablet on this same computer, which needs no PIN.
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "web/accounts.h"

namespace negozio::web {

// Wrong PINs: after kFree failures in a row a name (or an address) waits 30 s, doubling with
// every further failure up to 15 minutes. A right PIN clears the name's count.
class LoginLimiter {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kFree = 5;

  // Seconds to wait before `key` may try again; 0 when it may try now.
  int wait(const std::string& key, Clock::time_point now);
  void failed(const std::string& key, Clock::time_point now);
  void succeeded(const std::string& key);

 private:
  struct Entry {
    int failures = 0;
    Clock::time_point until;
  };
  std::mutex mutex_;
  std::map<std::string, Entry> entries_;
};

struct LoginOutcome {
  int status = 200;  // 200, 400, 401 wrong name or PIN, 429 wait
  std::string token;
  std::string terminal;
  std::string error;  // the operator's message
};

class Gate {
 public:
  // The store's accounts.
  explicit Gate(std::unique_ptr<Accounts> accounts);
  // One terminal on this computer, without PIN.
  explicit Gate(std::string openTerminal);

  bool open() const { return !accounts_; }
  const std::string& openTerminal() const { return openTerminal_; }

  // `peer` is the address the request came from.
  LoginOutcome login(const std::string& name, const std::string& pin, const std::string& peer);
  DeviceCheck check(const std::string& token);
  void logout(const std::string& token);

  LoginLimiter& limiter() { return limiter_; }

 private:
  std::unique_ptr<Accounts> accounts_;
  std::string openTerminal_;
  // Open terminal: its current device token and the ones it replaced.
  std::mutex mutex_;
  std::string openToken_;
  std::map<std::string, bool> openReplaced_;
  LoginLimiter limiter_;
};

}  // namespace negozio::web
