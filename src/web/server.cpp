/*
 * Serves the tablet page over HTTP or HTTPS. Each request first has its Host checked, is then
 * routed by method and path to login, logout, state, viewport, events, grid rows, restart or the
 * page's built-in files, and always leaves with the same security headers. A device is known by a
 * cookie token that the Gate turns into a terminal name. Terminals gives the terminal whose
 * session handles events under its lock. Server wraps an Impl built from the options: bind() must
 * succeed before listen(), which blocks until stop(), and bind() also fixes the host names that
 * are allowed.
 */
#include "web/server.h"

#include <atomic>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "ui/form.h"
#include "ui/grid.h"
#include "web/assets.h"
#include "web/gate.h"
#include "web/hosts.h"

namespace negozio::web {

namespace {

// Holds the device token: cookieToken() reads it and Impl::cookie() writes it.
constexpr const char* kCookie = "negozio_terminale";
constexpr const char* kJson = "application/json; charset=utf-8";
// The page draws from its own files only and may not be framed by another site.
constexpr const char* kPolicy =
    "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
    "img-src 'self' data:; font-src 'self'; connect-src 'self'; object-src 'none'; "
    "base-uri 'none'; form-action 'self'; frame-ancestors 'none'";

// A missing or unreadable file yields an empty string, not an error.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Chosen by extension alone; any other name gets octet-stream, which the nosniff header keeps
// browsers from reinterpreting.
std::string contentType(std::string_view path) {
  auto ends = [&](std::string_view e) { return path.ends_with(e); };
  if (ends(".html")) return "text/html; charset=utf-8";
  if (ends(".js") || ends(".mjs")) return "text/javascript; charset=utf-8";
  if (ends(".css")) return "text/css; charset=utf-8";
  if (ends(".svg")) return "image/svg+xml";
  if (ends(".png")) return "image/png";
  if (ends(".jpg") || ends(".jpeg")) return "image/jpeg";
  if (ends(".gif")) return "image/gif";
  if (ends(".ttf")) return "font/ttf";
  return "application/octet-stream";
}

// The device token of the request's cookie, or empty.
std::string cookieToken(const HttpRequest& req) {
  const std::string key = std::string(kCookie) + "=";
  for (const auto& [name, header] : req.headers) {
    if (name != "cookie") continue;
    for (size_t pos = 0; pos < header.size();) {
      size_t end = header.find(';', pos);
      if (end == std::string::npos) end = header.size();
      // When only spaces remain, find_first_not_of returns npos, and the start < end test skips
      // that piece.
      size_t start = header.find_first_not_of(' ', pos);
      if (start < end && header.compare(start, key.size(), key) == 0)
        return header.substr(start + key.size(), end - start - key.size());
      // Steps past the semicolon; after the last piece pos exceeds the size and the loop ends.
      pos = end + 1;
    }
  }
  return {};
}

// `body` is JSON text.
HttpResponse json(int status, std::string body) {
  HttpResponse res;
  res.status = status;
  res.body = std::move(body);
  res.set("Content-Type", kJson);
  return res;
}

// Serialises through dump(), so invalid UTF-8 in a message becomes U+FFFD instead of failing the
// answer.
HttpResponse json(int status, const nlohmann::json& body) {
  return json(status, dump(body));
}

HttpResponse error(int status, const std::string& message) {
  return json(status, {{"error", message}});
}

// A page's POST carries JSON: a cross-site form cannot send that without the browser asking
// first, so no other site can drive a terminal through the operator's browser.
std::optional<HttpResponse> jsonBody(const HttpRequest& req, nlohmann::json& body) {
  // rfind at position 0 is a prefix test, so "application/json; charset=utf-8" passes. Any other
  // type gets 415 before the body is parsed.
  if (req.header("content-type").rfind("application/json", 0) != 0)
    return error(415, "il corpo della richiesta deve essere JSON");
  // Parsing with exceptions off turns malformed text into a discarded value, which is answered
  // with 400.
  body = nlohmann::json::parse(req.body, nullptr, false);
  if (body.is_discarded()) return error(400, "JSON non valido");
  return std::nullopt;
}

// The whole value must be an integer: "12a" or an empty value is treated like a missing parameter.
// Negative numbers pass.
std::optional<int> intParam(const HttpRequest& req, const char* name) {
  const auto it = req.query.find(name);
  if (it == req.query.end()) return std::nullopt;
  const std::string& v = it->second;
  int n = 0;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (ec != std::errc() || end != v.data() + v.size()) return std::nullopt;
  return n;
}

std::string param(const HttpRequest& req, const char* name) {
  const auto it = req.query.find(name);
  return it == req.query.end() ? std::string() : it->second;
}

// A missing field or a non-string field gives an empty string, so the gate sees an empty name or
// PIN.
std::string stringField(const nlohmann::json& body, const char* name) {
  const auto it = body.find(name);
  return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// Members are built in declaration order. options comes first, so the initialisers below can
// already read it, and gate chooses between one open terminal and the accounts file.
struct Server::Impl {
  explicit Impl(ServerOptions o)
      : options(std::move(o)),
        gate(options.accountsFile.empty()
                 ? Gate(options.terminal.terminalName)
                 : Gate(std::make_unique<Accounts>(options.accountsFile, false))),
        terminals(options.terminal),
        http([this](const HttpRequest& r) { return answer(r); }, options.limits) {
    // Uses the first listed font file that exists; with none, the font path answers 404.
    for (const std::string& f : options.fontFiles)
      if (std::filesystem::is_regular_file(f)) {
        font = readFile(f);
        break;
      }
    // TLS is configured on the daemon at construction, before any bind.
    if (!options.tlsCert.empty()) http.useTls(options.tlsCert, options.tlsKey);
  }

  bool tls() const { return !options.tlsCert.empty(); }

  // HttpOnly hides the token from scripts and SameSite=Strict keeps other sites' requests from
  // carrying it. Secure is added only under TLS. An empty token with Max-Age=0 deletes the cookie;
  // 31536000 is 365 × 86400 seconds.
  std::string cookie(const std::string& token, bool forget = false) const {
    // A year: the tablet logs in once; the token is revoked on the server, not by expiry.
    return std::string(kCookie) + "=" + token + "; Path=/; HttpOnly; SameSite=Strict" +
           (forget ? "; Max-Age=0" : "; Max-Age=31536000") + (tls() ? "; Secure" : "");
  }

  // The terminal the request's device token belongs to; otherwise the 401 the page answers
  // with its login form (an open terminal logs in by itself).
  std::shared_ptr<Terminal> terminal(const HttpRequest& req, HttpResponse& refused) {
    // Only an active device gets a terminal. A replaced device is told its terminal moved;
    // otherwise, a token that was sent but failed means revoked or expired access, and no token
    // means first login.
    const DeviceCheck d = gate.check(cookieToken(req));
    if (d.status == DeviceCheck::Status::active) return terminals.get(d.terminal);
    std::string message = "Accedere con il nome del terminale e il PIN";
    if (d.status == DeviceCheck::Status::replaced)
      message = "Il terminale " + d.terminal + " è stato aperto su un altro dispositivo";
    else if (!cookieToken(req).empty())
      message = "Accesso revocato o scaduto: accedere di nuovo";
    refused = json(401, {{"error", message},
                         {"login", true},
                         {"open", gate.open()},
                         {"replaced", d.status == DeviceCheck::Status::replaced}});
    return nullptr;
  }

  HttpResponse answer(const HttpRequest& req) {
    // The Host check comes before routing, so not even login or the page's files are served under
    // an unknown name.
    if (!hosts.allows(req)) {
      // Logged for the store's technician, a few times: a page of another site may keep trying.
      if (refusedHosts++ < 20)
        std::cerr << "negozio serve: rifiutata una richiesta per Host \"" << req.header("host")
                  << "\" Origin \"" << req.header("origin") << "\" da " << req.peer
                  << " (un nome del server? aggiungerlo con --host)\n";
      HttpResponse res = error(403, "Indirizzo del server non riconosciuto");
      res.set("Content-Security-Policy", kPolicy);
      return res;
    }
    HttpResponse res = route(req);
    res.set("Content-Security-Policy", kPolicy);
    res.set("X-Frame-Options", "DENY");
    res.set("Referrer-Policy", "no-referrer");
    res.set("X-Content-Type-Options", "nosniff");
    // Answers under /api/ are never cached, since each one reflects live terminal state.
    if (req.path.starts_with("/api/")) res.set("Cache-Control", "no-store");
    return res;
  }

  HttpResponse route(const HttpRequest& req) {
    // HEAD is routed exactly like GET.
    const bool get = req.method == "GET" || req.method == "HEAD";
    const bool post = req.method == "POST";
    const std::string& p = req.path;
    if (post && p == "/api/login") return login(req);
    if (post && p == "/api/logout") return logout(req);
    if (get && p == "/api/state") return state(req);
    if (post && p == "/api/viewport") return viewport(req);
    if (post && p == "/api/event") return event(req);
    if (get && p == "/api/grid") return grid(req);
    if (post && p == "/api/restart") return restart(req);
    // Any other GET is looked up as a page file. Other methods get 405 under /api/ and 404
    // elsewhere.
    if (get) return asset(p);
    return error(p.starts_with("/api/") ? 405 : 404, "non trovato");
  }

  HttpResponse login(const HttpRequest& req) {
    nlohmann::json body;
    if (auto refused = jsonBody(req, body)) return *refused;
    // Success is status 200 from the gate; any other status is passed on with the gate's message,
    // and no cookie is set.
    const LoginOutcome o =
        gate.login(stringField(body, "terminal"), stringField(body, "pin"), req.peer);
    if (o.status != 200) return error(o.status, o.error);
    std::cerr << "negozio serve: terminale " << o.terminal << " collegato da " << req.peer << '\n';
    HttpResponse res = json(200, {{"terminal", o.terminal}});
    res.set("Set-Cookie", cookie(o.token));
    return res;
  }

  HttpResponse logout(const HttpRequest& req) {
    // No valid token is required: the cookie is always cleared and the answer is an empty object.
    gate.logout(cookieToken(req));
    HttpResponse res = json(200, nlohmann::json::object());
    res.set("Set-Cookie", cookie("", true));
    return res;
  }

  HttpResponse state(const HttpRequest& req) {
    HttpResponse refused;
    auto t = terminal(req, refused);
    if (!t) return refused;
    // The terminal is started before either answer is built, as in event().
    t->startOnce();
    // The page says which answer it holds ("have"); tools that ask without get the whole state.
    const auto have = intParam(req, "have");
    // A non-numeric "have" is treated as absent, and the whole state is returned.
    return have ? json(200, t->answer(*have)) : json(200, t->state());
  }

  HttpResponse viewport(const HttpRequest& req) {
    nlohmann::json body;
    if (auto refused = jsonBody(req, body)) return *refused;
    // The size is checked before the device, so a bad body gets 400 even without login. Example:
    // 1280 × 800 pixels gives scale min(1280/9135, 800/11520) = 0.0694, so the screen is 18432 ×
    // 11520 twips.
    const auto w = body.find("width"), h = body.find("height");
    std::optional<ScreenSize> s;
    if (w != body.end() && h != body.end() && w->is_number() && h->is_number())
      s = screenForViewport(w->get<double>(), h->get<double>());
    if (!s) return error(400, "viewport: servono width e height positivi, in pixel");
    HttpResponse refused;
    auto t = terminal(req, refused);
    if (!t) return refused;
    t->setScreen(*s);
    return json(200, {{"screen", {{"width", s->width}, {"height", s->height}}}});
  }

  HttpResponse event(const HttpRequest& req) {
    nlohmann::json body;
    if (auto refused = jsonBody(req, body)) return *refused;
    PageEvent e;
    try {
      // The event is parsed before the device check, so a malformed event is a 400 whatever the
      // cookie.
      e = parseEvent(body);
    } catch (const std::invalid_argument& ex) {
      return error(400, ex.what());
    }
    HttpResponse refused;
    auto t = terminal(req, refused);
    if (!t) return refused;
    // Here "have" is read from the body as a 64-bit integer; any other type falls back to the
    // whole state.
    const auto have = body.find("have");
    // The lock is held until return, so no other event can run between handle() and the answer
    // built from its state.
    auto guard = t->lock();  // the event and the state it produces, together
    t->startOnce();
    const Terminal::Outcome o = t->handle(e);
    AnswerNote note;
    // A refused event carries its error with status 409. An applied event is marked duplicate when
    // handle() recognised a repeated seq and client.
    if (!o.result.applied)
      note.error = o.result.error;
    else
      note.duplicate = o.duplicate;
    const int status = o.result.applied ? 200 : 409;
    if (have != body.end() && have->is_number_integer())
      return json(status, t->answer(have->get<std::int64_t>(), note));
    // A tool that holds no answer gets the whole state.
    nlohmann::json s = t->state();
    if (note.error) s["error"] = *note.error;
    if (note.duplicate) s["duplicate"] = true;
    return json(status, s);
  }

  HttpResponse grid(const HttpRequest& req) {
    const auto from = intParam(req, "from");
    const auto count = intParam(req, "count");
    // The range is checked before the device: from must be at least 0 and count between 1 and 500.
    // A from beyond the last row is clamped to rows().
    if (!from || !count || *from < 0 || *count < 1 || *count > kGridMaxCount)
      return error(400, "griglia: from >= 0 e count da 1 a " + std::to_string(kGridMaxCount));
    HttpResponse refused;
    auto t = terminal(req, refused);
    if (!t) return refused;
    auto guard = t->lock();
    const ui::Form* f = t->session().form(param(req, "form"));
    // A missing form, a missing control, or a control that is not a Grid all give null here, and
    // so 404.
    const auto* g = f ? dynamic_cast<const ui::Grid*>(f->find(param(req, "control"))) : nullptr;
    if (!g) return error(404, "griglia inesistente");
    nlohmann::json rows = gridRowsJson(*g, std::min(*from, g->rows()), *count);
    // The version lets the page tell whether these rows belong to the state it holds.
    rows["version"] = t->version();
    return json(200, rows);
  }

  // After "USCITA": the terminal's session starts again from the first screen.
  HttpResponse restart(const HttpRequest& req) {
    HttpResponse refused;
    auto t = terminal(req, refused);
    if (!t) return refused;
    // Drops the terminal by name without touching the gate, so the device's cookie stays valid.
    terminals.remove(t->name());
    return json(200, nlohmann::json::object());
  }

  HttpResponse asset(const std::string& path) {
    HttpResponse res;
    if (path == "/font/heavy.ttf") {
      if (font.empty()) return error(404, "nessun carattere pesante installato");
      res.body = font;
      // The font is served from memory and cached for a day (86400 s).
      res.set("Content-Type", "font/ttf").set("Cache-Control", "max-age=86400");
      return res;
    }
    // Only the page's own files, looked up by name in the program: no path reaches the disk.
    const bool image = path.starts_with("/img/");
    // "/" serves index.html, and the content type comes from the name actually looked up.
    const std::string file = path == "/" ? "/index.html" : path;
    const auto body = webAsset(file);
    if (!body) return error(404, "non trovato");
    res.body = std::string(*body);
    // Images are cached for an hour; other files must be revalidated every time.
    res.set("Content-Type", contentType(file))
        .set("Cache-Control", image ? "max-age=3600" : "no-cache");
    return res;
  }

  ServerOptions options;
  Gate gate;
  Terminals terminals;
  AllowedHosts hosts;
  std::string font;
  std::atomic<int> refusedHosts{0};
  // Declared last, so it is built after every member its handler uses and destroyed before them.
  HttpDaemon http;
  // Set by bind() and by listen(), and read by the caller after either fails.
  std::string bindError;
};

Server::Server(ServerOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}
// Stops the daemon, so a Server dropped while serving ends its run first.
Server::~Server() {
  stop();
}

bool Server::bind(const std::string& host, int port) {
  impl_->bindError = impl_->http.bind(host, port);
  if (!impl_->bindError.empty()) return false;
  // Allowed hosts come from the bound address and the daemon's actual port, plus each --host name.
  impl_->hosts = AllowedHosts::forAddress(host, impl_->http.port(), impl_->tls());
  for (const std::string& name : impl_->options.hostNames) impl_->hosts.add(name);
  return true;
}

const std::string& Server::bindError() const {
  return impl_->bindError;
}

int Server::port() const {
  return impl_->http.port();
}

// run() blocks until stop() or a failure; a failure's reason is kept in bindError.
bool Server::listen() {
  const std::string why = impl_->http.run();
  if (!why.empty()) impl_->bindError = why;
  return why.empty();
}

void Server::stop() {
  impl_->http.stop();
}

Terminals& Server::terminals() {
  return impl_->terminals;
}

}  // namespace negozio::web
