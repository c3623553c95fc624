#pragma once
// Sessions of the benchmarks that drive screens as the page does: a terminal logged in on
// the demo store, events that must apply cleanly, and timings of single events.
#include <time.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/screens.h"
#include "bench_util.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "ui/session.h"

namespace negozio::bench::sessione {

using Clock = std::chrono::steady_clock;

// Offers of the demo store run around its day: a frozen clock keeps them running.
constexpr DateTime kToday{2026, 12, 12};
constexpr DateTime kNow{2026, 12, 12, 10, 0, 0, true};

inline bool click(ui::Session& s, const char* form, const char* control) {
  const ui::EventResult r = s.dispatch({form, control, ui::EventType::Click});
  if (!r.applied || r.failed || s.pendingDialog()) {
    std::fprintf(stderr, "%s.%s: %s%s\n", form, control, r.error.c_str(),
                 s.pendingDialog() ? s.pendingDialog()->text.c_str() : "");
    return false;
  }
  return true;
}

inline bool send(ui::Session& s, const char* form, const char* control, ui::EventType type,
                 const std::string& text) {
  ui::Event e{form, control, type};
  e.text = text;
  const ui::EventResult r = s.dispatch(e);
  return r.applied && !r.failed && !s.pendingDialog();
}

// A session logged in with "ACCEDI" on the demo store (the main screen imports the pending
// article file the first time).
inline std::unique_ptr<ui::Session> loggedIn(const std::filesystem::path& store) {
  auto s = std::make_unique<ui::Session>("TERM2", platform::DataRoot(store),
                                         std::make_shared<platform::FixedClock>(kNow));
  s->setLog([](const std::string&) {});
  app::registerScreens(*s);
  s->start("quovam");
  if (!click(*s, "quovam", "Command3")) return nullptr;
  return s;
}

struct Timing {
  std::vector<double> ms, cpu;
  void add(double wall, double c) {
    ms.push_back(wall);
    cpu.push_back(c);
  }
  void print(const char* what) const {
    std::printf("%s\n", what);
    std::printf("  wall   median %.4f ms  p90 %.4f ms  p99 %.4f ms  max %.4f ms\n",
                percentile(ms, 0.5), percentile(ms, 0.9), percentile(ms, 0.99),
                percentile(ms, 1.0));
    std::printf("  cpu    median %.4f ms  p90 %.4f ms  p99 %.4f ms  (thread CPU time)\n",
                percentile(cpu, 0.5), percentile(cpu, 0.9), percentile(cpu, 0.99));
  }
};

// Times one event: wall and thread CPU milliseconds; false when it was not applied cleanly.
inline bool timed(ui::Session& s, const ui::Event& e, double& wall, double& cpu) {
  const double ca = bench::cpuMs(CLOCK_THREAD_CPUTIME_ID);
  const auto a = Clock::now();
  const ui::EventResult r = s.dispatch(e);
  const auto b = Clock::now();
  cpu = bench::cpuMs(CLOCK_THREAD_CPUTIME_ID) - ca;
  wall = std::chrono::duration<double, std::milli>(b - a).count();
  return r.applied && !r.failed && !s.pendingDialog();
}

}  // namespace negozio::bench::sessione
