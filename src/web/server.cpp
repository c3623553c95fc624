#include "web/server.h"

#include <httplib.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "platform/user.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "web/assets.h"

namespace negozio::web {

namespace {

constexpr const char* kCookie = "negozio_terminale";
constexpr const char* kJson = "application/json; charset=utf-8";

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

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

// The session id of the request's cookie, or empty.
std::string cookieId(const httplib::Request& req) {
  const std::string header = req.get_header_value("Cookie");
  const std::string key = std::string(kCookie) + "=";
  for (size_t pos = 0; pos < header.size();) {
    size_t end = header.find(';', pos);
    if (end == std::string::npos) end = header.size();
    size_t start = header.find_first_not_of(' ', pos);
    if (start < end && header.compare(start, key.size(), key) == 0)
      return header.substr(start + key.size(), end - start - key.size());
    pos = end + 1;
  }
  return {};
}

void sendJson(httplib::Response& res, int status, const nlohmann::json& body) {
  res.status = status;
  res.set_header("Cache-Control", "no-store");
  res.set_content(dump(body), kJson);
}

void sendError(httplib::Response& res, int status, const std::string& message) {
  sendJson(res, status, {{"error", message}});
}

// A page's POST carries JSON: a cross-site form cannot send that without the browser asking
// first, so no other site can drive a terminal through the operator's browser.
bool jsonBody(const httplib::Request& req, httplib::Response& res, nlohmann::json& body) {
  if (req.get_header_value("Content-Type").rfind("application/json", 0) != 0) {
    sendError(res, 415, "il corpo della richiesta deve essere JSON");
    return false;
  }
  body = nlohmann::json::parse(req.body, nullptr, false);
  if (body.is_discarded()) {
    sendError(res, 400, "JSON non valido");
    return false;
  }
  return true;
}

std::optional<int> intParam(const httplib::Request& req, const char* name) {
  if (!req.has_param(name)) return std::nullopt;
  const std::string v = req.get_param_value(name);
  int n = 0;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (ec != std::errc() || end != v.data() + v.size()) return std::nullopt;
  return n;
}

}  // namespace

struct Server::Impl {
  explicit Impl(ServerOptions o) : options(std::move(o)), terminals(options.terminal) {
    for (const std::string& f : options.fontFiles)
      if (std::filesystem::is_regular_file(f)) {
        font = readFile(f);
        break;
      }
    routes();
  }

  // The terminal of the request's cookie; a new one (and its cookie) when `create`.
  std::shared_ptr<Terminal> terminal(const httplib::Request& req, httplib::Response& res,
                                     bool create) {
    if (auto t = terminals.find(cookieId(req))) return t;
    if (!create) {
      sendError(res, 410, "sessione scaduta o sconosciuta: ricaricare la pagina");
      return nullptr;
    }
    auto t = terminals.create();
    res.set_header("Set-Cookie",
                   std::string(kCookie) + "=" + t->id() + "; Path=/; HttpOnly; SameSite=Strict");
    return t;
  }

  void routes() {
    svr.set_payload_max_length(64 * 1024);
    // An answer goes out as headers then body: with Nagle's algorithm the body waits for the
    // page's delayed acknowledgement of the headers, some 40 ms on every event.
    svr.set_tcp_nodelay(true);
    svr.set_exception_handler(
        [](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
          std::string what = "errore non previsto";
          try {
            std::rethrow_exception(ep);
          } catch (const std::exception& e) {
            what = e.what();
          } catch (...) {
          }
          std::cerr << "negozio serve: " << req.method << ' ' << req.path << ": " << what << '\n';
          sendError(res, 500, what);
        });

    svr.Get("/api/state", [this](const httplib::Request& req, httplib::Response& res) {
      auto t = terminal(req, res, true);
      t->startOnce();
      sendJson(res, 200, t->state());
    });

    svr.Post("/api/viewport", [this](const httplib::Request& req, httplib::Response& res) {
      nlohmann::json body;
      if (!jsonBody(req, res, body)) return;
      const auto w = body.find("width"), h = body.find("height");
      std::optional<ScreenSize> s;
      if (w != body.end() && h != body.end() && w->is_number() && h->is_number())
        s = screenForViewport(w->get<double>(), h->get<double>());
      if (!s) return sendError(res, 400, "viewport: servono width e height positivi, in pixel");
      auto t = terminal(req, res, true);
      t->setScreen(*s);
      sendJson(res, 200, {{"screen", {{"width", s->width}, {"height", s->height}}}});
    });

    svr.Post("/api/event", [this](const httplib::Request& req, httplib::Response& res) {
      nlohmann::json body;
      if (!jsonBody(req, res, body)) return;
      PageEvent e;
      try {
        e = parseEvent(body);
      } catch (const std::invalid_argument& ex) {
        return sendError(res, 400, ex.what());
      }
      auto t = terminal(req, res, false);
      if (!t) return;
      auto guard = t->lock();  // the event and the state it produces, together
      t->startOnce();
      const Terminal::Outcome o = t->handle(e);
      nlohmann::json state = t->state();
      if (!o.result.applied) {
        state["error"] = o.result.error;
        return sendJson(res, 409, state);
      }
      if (o.duplicate) state["duplicate"] = true;
      sendJson(res, 200, state);
    });

    svr.Get("/api/grid", [this](const httplib::Request& req, httplib::Response& res) {
      const auto from = intParam(req, "from");
      const auto count = intParam(req, "count");
      if (!from || !count || *from < 0 || *count < 1 || *count > kGridMaxCount)
        return sendError(res, 400,
                         "griglia: from >= 0 e count da 1 a " + std::to_string(kGridMaxCount));
      auto t = terminal(req, res, false);
      if (!t) return;
      auto guard = t->lock();
      const ui::Form* f = t->session().form(req.get_param_value("form"));
      const auto* g =
          f ? dynamic_cast<const ui::Grid*>(f->find(req.get_param_value("control"))) : nullptr;
      if (!g) return sendError(res, 404, "griglia inesistente");
      nlohmann::json rows = gridRowsJson(*g, std::min(*from, g->rows()), *count);
      rows["version"] = t->state()["version"];
      sendJson(res, 200, rows);
    });

    svr.Post("/api/restart", [this](const httplib::Request& req, httplib::Response& res) {
      terminals.remove(cookieId(req));
      terminal(req, res, true);
      sendJson(res, 200, nlohmann::json::object());
    });

    auto asset = [](const std::string& path) {
      return [path](const httplib::Request&, httplib::Response& res) {
        const auto body = webAsset(path);
        if (!body) return sendError(res, 404, "non trovato");
        res.set_header("Cache-Control", "no-cache");
        res.set_header("X-Content-Type-Options", "nosniff");
        res.set_content(std::string(*body), contentType(path));
      };
    };
    svr.Get("/", asset("/index.html"));
    svr.Get("/img/([A-Za-z0-9_.-]+)", [](const httplib::Request& req, httplib::Response& res) {
      const std::string path = "/img/" + std::string(req.matches[1]);
      const auto body = webAsset(path);
      if (!body) return sendError(res, 404, "non trovato");
      res.set_header("Cache-Control", "max-age=3600");
      res.set_content(std::string(*body), contentType(path));
    });
    for (const char* p : {"/index.html", "/renderer.js", "/style.css"}) svr.Get(p, asset(p));
    for (const char* p : {"/scanner.js", "/offline.js"}) svr.Get(p, asset(p));
    svr.Get("/font/heavy.ttf", [this](const httplib::Request&, httplib::Response& res) {
      if (font.empty()) return sendError(res, 404, "nessun carattere pesante installato");
      res.set_header("Cache-Control", "max-age=86400");
      res.set_content(font, "font/ttf");
    });
  }

  ServerOptions options;
  Terminals terminals;
  std::string font;
  httplib::Server svr;
  int port = -1;
  std::atomic<bool> listening{false};
  std::atomic<bool> stopping{false};
};

Server::Server(ServerOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}
Server::~Server() {
  stop();
}

bool Server::bind(const std::string& host, int port) {
  if (port == 0) {
    impl_->port = impl_->svr.bind_to_any_port(host);
    return impl_->port > 0;
  }
  if (!impl_->svr.bind_to_port(host, port)) return false;
  impl_->port = port;
  return true;
}

int Server::port() const {
  return impl_->port;
}

bool Server::listen() {
  // stop() sets `stopping` before it looks at `listening`; this sets `listening` before it looks
  // at `stopping`: a stop() racing with the start is never missed.
  impl_->listening = true;
  bool ok = false;
  if (!impl_->stopping) ok = impl_->svr.listen_after_bind();
  impl_->listening = false;
  return ok;
}

void Server::stop() {
  impl_->stopping = true;
  while (impl_->listening && !impl_->svr.is_running()) std::this_thread::yield();
  impl_->svr.stop();
}

Terminals& Server::terminals() {
  return impl_->terminals;
}

}  // namespace negozio::web
