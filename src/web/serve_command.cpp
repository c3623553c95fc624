// negozio serve: the terminal server from the command line, until SIGINT or SIGTERM.
#include <pthread.h>
#include <signal.h>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "platform/user.h"
#include "web/server.h"

namespace negozio::web {

namespace {

struct Listen {
  std::string host = "127.0.0.1";
  int port = 8080;
};

// "ADDR:PORT", "[v6]:PORT".
Listen parseListen(std::string_view v) {
  const size_t colon = v.rfind(':');
  if (colon == std::string_view::npos || colon == 0)
    throw std::invalid_argument("--listen vuole INDIRIZZO:PORTA, non \"" + std::string(v) + "\"");
  Listen l;
  l.host = std::string(v.substr(0, colon));
  if (l.host.size() > 2 && l.host.front() == '[' && l.host.back() == ']')
    l.host = l.host.substr(1, l.host.size() - 2);
  const std::string_view p = v.substr(colon + 1);
  const auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), l.port);
  if (ec != std::errc() || end != p.data() + p.size() || l.port < 0 || l.port > 65535)
    throw std::invalid_argument("--listen: porta non valida \"" + std::string(p) + "\"");
  return l;
}

int usage(const std::string& problem) {
  std::fprintf(stderr,
               "negozio serve: %s\nuso: negozio serve --data CARTELLA [--listen INDIRIZZO:PORTA] "
               "[--terminal NOME] [--drive c:] [--start MASCHERA]\n",
               problem.c_str());
  return 2;
}

}  // namespace

int serveCommand(int argc, char** argv, const Screens& screens) {
  ServerOptions options;
  TerminalConfig& cfg = options.terminal;
  cfg.registerScreens = screens.registerScreens;
  cfg.startForm = screens.startForm;
  Listen listen;
  int i = 1;
  if (i < argc && std::string_view(argv[i]) == "serve") ++i;
  try {
    for (; i < argc; ++i) {
      const std::string_view a = argv[i];
      if (i + 1 >= argc) throw std::invalid_argument("manca il valore di " + std::string(a));
      const std::string v = argv[++i];
      if (a == "--data")
        cfg.dataDir = v;
      else if (a == "--listen")
        listen = parseListen(v);
      else if (a == "--terminal")
        cfg.terminalName = v;
      else if (a == "--drive")
        cfg.drive = v;
      else if (a == "--start")
        cfg.startForm = v;
      else
        throw std::invalid_argument("opzione sconosciuta: " + std::string(a));
    }
  } catch (const std::invalid_argument& e) {
    return usage(e.what());
  }
  if (cfg.dataDir.empty()) return usage("serve vuole --data CARTELLA");
  if (!std::filesystem::is_directory(cfg.dataDir))
    return usage("la cartella dati " + cfg.dataDir + " non esiste");
  if (cfg.drive.size() != 2 || cfg.drive[1] != ':' || !std::isalpha(uint8_t(cfg.drive[0])))
    return usage("--drive vuole una lettera e i due punti, come c:");
  if (cfg.terminalName.empty()) cfg.terminalName = platform::osUserName();

  // The signals are taken by one thread that stops the server: the threads that serve
  // requests (created after this) inherit the blocked mask.
  sigset_t stopSignals, previous;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, &previous);

  const std::string name = cfg.terminalName;
  int rc = 0;
  {
    Server server(std::move(options));
    if (!server.bind(listen.host, listen.port)) {
      std::fprintf(stderr, "negozio serve: impossibile ascoltare su %s:%d\n", listen.host.c_str(),
                   listen.port);
      rc = 1;
    } else {
      const bool v6 = listen.host.find(':') != std::string::npos;
      std::printf("negozio: terminale %s su http://%s%s%s:%d/\n", name.c_str(), v6 ? "[" : "",
                  listen.host.c_str(), v6 ? "]" : "", server.port());
      std::fflush(stdout);
      std::thread waiter([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        server.stop();
      });
      if (!server.listen()) rc = 1;
      // Stopped otherwise than by a signal: wake the waiting thread with one of its own.
      pthread_kill(waiter.native_handle(), SIGTERM);
      waiter.join();
      std::printf("negozio: server fermato\n");
    }
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return rc;
}

int serveCommand(int argc, char** argv) {
  return serveCommand(argc, argv, Screens{});
}

}  // namespace negozio::web
