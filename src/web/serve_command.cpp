// negozio serve: the terminal server from the command line, until SIGINT or SIGTERM.
#include <malloc.h>
#include <pthread.h>
#include <signal.h>
#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "platform/user.h"
#include "web/accounts.h"
#include "web/hosts.h"
#include "web/server.h"

namespace negozio::web {

namespace {

// Where the server binds; without --listen it stays on the loopback address at port 8080.
struct Listen {
  std::string host = "127.0.0.1";
  int port = 8080;
};

// "ADDR:PORT", "[v6]:PORT".
Listen parseListen(std::string_view v) {
  // The last colon splits host from port, so an IPv6 address keeps its own colons: "[::1]:8080"
  // gives host "[::1]" and port "8080". A colon at position 0 means there is no host, and that is
  // refused.
  const size_t colon = v.rfind(':');
  if (colon == std::string_view::npos || colon == 0)
    throw std::invalid_argument("--listen vuole INDIRIZZO:PORTA, non \"" + std::string(v) + "\"");
  Listen l;
  l.host = std::string(v.substr(0, colon));
  // Brackets are stripped only when both are present around at least one character, so "[::1]"
  // becomes "::1".
  if (l.host.size() > 2 && l.host.front() == '[' && l.host.back() == ']')
    l.host = l.host.substr(1, l.host.size() - 2);
  const std::string_view p = v.substr(colon + 1);
  // from_chars must consume the whole port text, so "80x" or an empty port is refused. Port 0
  // passes this check.
  const auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), l.port);
  if (ec != std::errc() || end != p.data() + p.size() || l.port < 0 || l.port > 65535)
    throw std::invalid_argument("--listen: porta non valida \"" + std::string(p) + "\"");
  return l;
}

// 64 << 20 bytes is 64 MiB: one soft heap budget shared by every SQLite connection in the process.
constexpr sqlite3_int64 kSqliteHeap = 64 << 20;

constexpr const char* kUsage =
    "uso: negozio serve --data CARTELLA [--listen INDIRIZZO:PORTA] [--terminal NOME]\n"
    "                   [--tls-cert FILE --tls-key FILE] [--host NOME]... [--drive c:]\n"
    "                   [--start MASCHERA]\n";

// Exit code 2 is for a command line that cannot be used, and the usage text is printed with it.
// refuse() below gives 1 for a setup the command will not serve.
int usage(const std::string& problem) {
  std::fprintf(stderr, "negozio serve: %s\n%s", problem.c_str(), kUsage);
  return 2;
}

int refuse(const std::string& problem) {
  std::fprintf(stderr, "negozio serve: %s\n", problem.c_str());
  return 1;
}

// A purely textual test: only "localhost", "::1" and addresses written with a leading "127." count
// as this computer.
bool loopback(const std::string& host) {
  return host == "localhost" || host == "::1" || host.starts_with("127.");
}

// The whole file, or the reason it cannot be read.
bool readPem(const std::string& path, std::string& text, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = std::strerror(errno);
    return false;
  }
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  // Only the presence of a PEM header is checked here; whether certificate and key are valid or
  // match is not decided in this function.
  if (text.find("-----BEGIN ") == std::string::npos) {
    why = "non è un file PEM";
    return false;
  }
  return true;
}

}  // namespace

// Parses and checks the options, then picks between registered accounts and one open terminal. It
// then binds, prints where the tablets connect, and serves until a signal or a server failure. The
// return value is the process exit code: 0, 1 or 2.
int serveCommand(int argc, char** argv, const Screens& screens) {
  ServerOptions options;
  TerminalConfig& cfg = options.terminal;
  cfg.registerScreens = screens.registerScreens;
  cfg.startForm = screens.startForm;
  Listen listen;
  std::string tlsCert, tlsKey;
  int i = 1;
  // The subcommand's own name is skipped when it comes first, so argv may start either at "serve"
  // or at the options.
  if (i < argc && std::string_view(argv[i]) == "serve") ++i;
  try {
    for (; i < argc; ++i) {
      const std::string_view a = argv[i];
      if (a == "--help" || a == "-h") {
        std::printf(
            "%s\nServe le schermate ai tablet del negozio. Ogni tablet accede una volta con il\n"
            "nome del terminale e il PIN (negozio terminal add NOME --data CARTELLA).\n"
            "  --data CARTELLA        la cartella dati del negozio\n"
            "  --listen IND:PORTA     indirizzo di ascolto (127.0.0.1:8080; 0.0.0.0:8080 per\n"
            "                         la rete del negozio, solo con terminali registrati)\n"
            "  --terminal NOME        un solo tablet su questo computer, senza PIN\n"
            "  --tls-cert/--tls-key   HTTPS con questo certificato e chiave (PEM)\n"
            "  --host NOME            un altro nome con cui i tablet raggiungono il server\n"
            "                         (oltre all'indirizzo di ascolto e ai nomi della macchina)\n",
            kUsage);
        return 0;
      }
      // Every option except help takes the next argument as its value. This test runs before the
      // name is matched, so a lone last argument reports a missing value.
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
      else if (a == "--host")
        options.hostNames.push_back(v);
      else if (a == "--tls-cert")
        tlsCert = v;
      else if (a == "--tls-key")
        tlsKey = v;
      else
        throw std::invalid_argument("opzione sconosciuta: " + std::string(a));
    }
  } catch (const std::invalid_argument& e) {
    // Errors from parseListen and from the loop arrive here as invalid_argument, and their message
    // becomes the usage problem.
    return usage(e.what());
  }
  if (cfg.dataDir.empty()) return usage("serve vuole --data CARTELLA");
  if (!std::filesystem::is_directory(cfg.dataDir))
    return usage("la cartella dati " + cfg.dataDir + " non esiste");
  // The drive must be exactly a letter followed by a colon, like "c:". It is checked whether or
  // not --drive was given.
  if (cfg.drive.size() != 2 || cfg.drive[1] != ':' || !std::isalpha(uint8_t(cfg.drive[0])))
    return usage("--drive vuole una lettera e i due punti, come c:");
  // Both PEM files are read before anything binds, so an unreadable or non-PEM file stops the
  // start with exit code 1.
  if (tlsCert.empty() != tlsKey.empty()) return usage("--tls-cert e --tls-key vanno insieme");
  if (!tlsCert.empty()) {
    std::string why;
    if (!readPem(tlsCert, options.tlsCert, why))
      return refuse("impossibile leggere il certificato " + tlsCert + ": " + why);
    if (!readPem(tlsKey, options.tlsKey, why))
      return refuse("impossibile leggere la chiave " + tlsKey + ": " + why);
  }

  // Who may use the terminals: the store's accounts, or one tablet on this computer.
  const std::string accounts = accountsFile(cfg.dataDir);
  // Stays empty with --terminal or when no accounts file exists, and an empty list selects
  // single-terminal mode below.
  std::vector<std::string> names;
  try {
    if (cfg.terminalName.empty() && std::filesystem::exists(accounts))
      names = Accounts(accounts, false).list();
  } catch (const std::exception& e) {
    return refuse(e.what());
  }
  const std::string addTerminal =
      "aggiungere i terminali del negozio con\n  negozio terminal add TERM1 --data " + cfg.dataDir +
      "\n";
  // An open terminal without a PIN is served only on a loopback address; a network address needs
  // registered terminals.
  if (!cfg.terminalName.empty() && !loopback(listen.host))
    return refuse(
        "--terminal vale per un solo tablet su questo computer (127.0.0.1); per la "
        "rete del negozio " +
        addTerminal + "e avviare senza --terminal");
  if (names.empty() && !loopback(listen.host))
    return refuse("nessun terminale registrato: per servire la rete del negozio " + addTerminal);
  // With no accounts, the one terminal is named by --terminal or else by the OS user, then
  // replaced by what terminalName() returns when it returns a name. With accounts, the gate checks
  // PINs against the accounts file.
  if (names.empty()) {
    if (cfg.terminalName.empty()) cfg.terminalName = platform::osUserName();
    if (auto n = terminalName(cfg.terminalName)) cfg.terminalName = *n;
  } else {
    options.accountsFile = accounts;
  }

  // Memory of a server with a session per tablet: every session opens the store's databases,
  // and each connection would keep its own page cache of some megabytes, growing with the
  // tablets. SQLite shares one budget among them instead (pages are read again from the
  // operating system's cache); and a thread per connection would otherwise give the C
  // library an arena per core and more, each holding freed memory.
  sqlite3_soft_heap_limit64(kSqliteHeap);
  // Caps the C library's malloc at 4 arenas, however many threads serve connections.
  mallopt(M_ARENA_MAX, 4);

  // The signals are taken by one thread that stops the server: the threads that serve
  // requests (created after this) inherit the blocked mask.
  sigset_t stopSignals, previous;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // The old mask is kept so it can be restored at the end, after the server is gone.
  pthread_sigmask(SIG_BLOCK, &stopSignals, &previous);

  // Copied because options is moved into the Server on the next lines.
  const std::string name = cfg.terminalName;
  int rc = 0;
  {
    // The block ends the Server's life, and its destructor calls stop(), before the signal mask is
    // restored.
    Server server(std::move(options));
    if (!server.bind(listen.host, listen.port)) {
      std::fprintf(stderr, "negozio serve: %s\n", server.bindError().c_str());
      rc = 1;
    } else {
      // A colon marks an IPv6 literal, which a URL must wrap in brackets.
      const bool v6 = listen.host.find(':') != std::string::npos;
      const char* scheme = tlsCert.empty() ? "http" : "https";
      if (names.empty()) {
        std::printf("negozio: terminale %s su %s://%s%s%s:%d/\n", name.c_str(), scheme,
                    v6 ? "[" : "", listen.host.c_str(), v6 ? "]" : "", server.port());
      } else {
        std::string list;
        for (const auto& n : names) list += (list.empty() ? "" : ", ") + n;
        std::printf("negozio: %zu terminali (%s) su %s://%s%s%s:%d/\n", names.size(), list.c_str(),
                    scheme, v6 ? "[" : "", listen.host.c_str(), v6 ? "]" : "", server.port());
        // On every interface: the addresses the tablets can open.
        if (listen.host == "0.0.0.0" || listen.host == "::")
          for (const std::string& a : machineAddresses())
            if (!loopback(a) && a.find(':') == std::string::npos)
              std::printf("  sul tablet aprire %s://%s:%d/\n", scheme, a.c_str(), server.port());
      }
      std::fflush(stdout);
      // The waiter sees SIGINT or SIGTERM through sigwait, because every thread blocks them. It
      // then stops the server, which makes listen() return. The waiter captures by reference and
      // is joined before the Server is destroyed.
      std::thread waiter([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        server.stop();
      });
      // listen() blocks here, serving requests, until stop() or a failure.
      if (!server.listen()) {
        std::fprintf(stderr, "negozio serve: %s\n", server.bindError().c_str());
        rc = 1;
      }
      // Stopped otherwise than by a signal: wake the waiting thread with one of its own.
      pthread_kill(waiter.native_handle(), SIGTERM);
      waiter.join();
      std::printf("negozio: server fermato\n");
    }
  }
  // Restores the mask saved before the server started.
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return rc;
}

// Runs with a default-constructed Screens, so no screen registration or start form comes from a
// caller.
int serveCommand(int argc, char** argv) {
  return serveCommand(argc, argv, Screens{});
}

}  // namespace negozio::web
