/*
 * Decides who a request is. In accounts mode, login checks name and PIN through Accounts,
 * throttled by LoginLimiter per terminal name and per client address, and check and logout hand
 * tokens to Accounts. In open mode, each login mints a fresh token for the one open terminal with
 * no PIN and no throttling, and the displaced token is kept so its device can be told it was
 * replaced. Both the limiter and the open-mode token state sit behind their own mutex.
 */
#include "web/gate.h"

#include <algorithm>

namespace negozio::web {

int LoginLimiter::wait(const std::string& key, Clock::time_point now) {
  std::lock_guard guard(mutex_);
  auto it = entries_.find(key);
  if (it == entries_.end() || it->second.until <= now) return 0;
  const auto left = std::chrono::duration_cast<std::chrono::seconds>(it->second.until - now);
  // The truncated seconds plus one, never below 1: with 29.4 s left this gives 29 + 1 = 30.
  return static_cast<int>(std::max<long long>(1, left.count() + 1));
}

void LoginLimiter::failed(const std::string& key, Clock::time_point now) {
  std::lock_guard guard(mutex_);
  // Forget keys that have been quiet a long time, so random names cannot grow the map.
  if (entries_.size() > 10000)
    std::erase_if(entries_,
                  [&](const auto& e) { return e.second.until + std::chrono::hours(1) < now; });
  // Keys still under kFree keep a default until, so the sweep above counts them as quiet and drops
  // them.
  Entry& e = entries_[key];
  ++e.failures;
  if (e.failures >= kFree) {
    // Failures 5 to 10 give 30, 60, 120, 240, 480 and 960 s; the min below trims 960 s to 900 s,
    // and later failures stay at 900 s.
    const int doublings = std::min(e.failures - kFree, 5);  // 30 s .. 16 min
    e.until = now + std::min<std::chrono::seconds>(std::chrono::seconds(30 << doublings),
                                                   std::chrono::minutes(15));
  }
}

void LoginLimiter::succeeded(const std::string& key) {
  std::lock_guard guard(mutex_);
  // Erasing drops the failure count along with any wait.
  entries_.erase(key);
}

Gate::Gate(std::unique_ptr<Accounts> accounts) : accounts_(std::move(accounts)) {}
Gate::Gate(std::string openTerminal) : openTerminal_(std::move(openTerminal)) {}

LoginOutcome Gate::login(const std::string& name, const std::string& pin, const std::string& peer) {
  if (open()) {
    std::lock_guard guard(mutex_);
    if (!openToken_.empty()) openReplaced_[openToken_] = true;
    // At most 64 displaced tokens are kept; std::map orders them by text, so the one dropped is
    // the lowest token, not the oldest.
    if (openReplaced_.size() > 64) openReplaced_.erase(openReplaced_.begin());
    openToken_ = newToken();
    return {200, openToken_, openTerminal_, {}};
  }
  const auto n = terminalName(name);
  // A malformed name is refused before the limiter and counts as no failure.
  if (!n) return {400, {}, {}, "Scrivere il nome del terminale"};
  const auto now = LoginLimiter::Clock::now();
  // The prefixes keep a terminal name and an address apart even when their text is the same.
  const std::string byName = "T:" + *n, byPeer = "A:" + peer;
  const int wait = std::max(limiter_.wait(byName, now), limiter_.wait(byPeer, now));
  if (wait > 0)
    return {
        429, {}, {}, "Troppi tentativi errati: riprovare fra " + std::to_string(wait) + " secondi"};
  auto token = accounts_->login(*n, pin);
  if (!token) {
    limiter_.failed(byName, now);
    limiter_.failed(byPeer, now);
    return {401, {}, {}, "Terminale o PIN errato"};
  }
  limiter_.succeeded(byName);
  limiter_.succeeded(byPeer);
  return {200, *token, *n, {}};
}

DeviceCheck Gate::check(const std::string& token) {
  if (token.empty()) return {};
  if (!open()) return accounts_->check(token);
  std::lock_guard guard(mutex_);
  if (token == openToken_) return {DeviceCheck::Status::active, openTerminal_};
  if (openReplaced_.count(token)) return {DeviceCheck::Status::replaced, openTerminal_};
  return {};
}

void Gate::logout(const std::string& token) {
  if (!open()) return accounts_->logout(token);
  std::lock_guard guard(mutex_);
  // A cleared token is neither current nor replaced, so its next check is unknown.
  if (token == openToken_) openToken_.clear();
}

}  // namespace negozio::web
