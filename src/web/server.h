#pragma once
// The terminal server: serves the page and its JSON protocol to the store's tablets, one
// screen session per terminal. A tablet logs in once (terminal name and PIN) and then carries
// a device token in an HttpOnly cookie; without accounts, the one open terminal on this
// computer needs no PIN.
//
//   POST /api/login                   {terminal, pin} -> cookie; 401 wrong, 429 wait
//   POST /api/logout                  forgets this device's token
//   GET  /api/state                   the session's forms, focus and pending message box
//   POST /api/event                   {form, control, type, text?, key?, row?, col?} -> state
//   GET  /api/grid?form&control&from&count    more rows of a grid
//   POST /api/viewport                {width, height} of the drawing area in CSS pixels
//   POST /api/restart                 a new session after the program was closed
//   GET  /, /renderer.js, /style.css, /font/heavy.ttf
#include <memory>
#include <string>
#include <vector>

#include "web/http.h"
#include "web/terminals.h"

namespace negozio::web {

struct ServerOptions {
  TerminalConfig terminal;
  // The store's accounts (see accounts.h); empty: only the open terminal
  // `terminal.terminalName`, for a tablet on this computer.
  std::string accountsFile;
  // Names or addresses the tablets reach the server by, besides the address it listens on and
  // the machine's own (a name the store's router gives it, for example).
  std::vector<std::string> hostNames;
  // HTTPS with this certificate and key (PEM text); empty: plain HTTP.
  std::string tlsCert, tlsKey;
  HttpLimits limits;
  // The heavy font for the buttons: the first of these files that exists.
  std::vector<std::string> fontFiles = {
      "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Black.ttf",
      "/usr/share/fonts/truetype/roboto/hinted/Roboto-Black.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
      "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
  };
};

class Server {
 public:
  explicit Server(ServerOptions options);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Binds the listening socket; port 0 takes a free one. False when the address is taken or
  // not valid (bindError() says why). Requests must name this address (or, on 0.0.0.0 / ::,
  // one of the machine's names and addresses) in Host and Origin.
  bool bind(const std::string& host, int port);
  const std::string& bindError() const;
  int port() const;
  // Serves until stop(). False when it could not serve.
  bool listen();
  // Safe from any thread, before or during listen().
  void stop();

  Terminals& terminals();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Screens a served session can open, and the first one.
struct Screens {
  std::function<void(ui::Session&)> registerScreens;
  std::string startForm = "quovam";
};

// negozio serve --data DIR [--listen ADDR:PORT] [--terminal NAME] [--drive c:] [--start FORM]
// argv[0] is the program; argv[1] may be the subcommand "serve". Stops on SIGINT/SIGTERM.
int serveCommand(int argc, char** argv, const Screens& screens);
int serveCommand(int argc, char** argv);

// negozio terminal add|remove|revoke|list NAME --data DIR [--pin PIN]: the store's accounts.
int terminalCommand(int argc, char** argv);

}  // namespace negozio::web
