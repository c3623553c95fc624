#pragma once
// HTTP for the terminal server: requests and answers as plain values, and the daemon that
// carries them (libmicrohttpd: one thread per connection, so a slow confirmation or a slow
// client holds only its own connection; limits on connections, header memory, body size and
// idle time, so nothing on the store network can starve the tablets; TLS through GnuTLS).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace negozio::web {

struct HttpRequest {
  std::string method;
  std::string path;
  std::map<std::string, std::string> query;
  // Names in lower case, in the order received (a name may come more than once).
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string peer;  // the client's address

  // The first value of the header, or empty.
  std::string header(std::string_view lowerName) const;
  int headerCount(std::string_view lowerName) const;
};

struct HttpResponse {
  int status = 200;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  bool close = false;  // close the connection after this answer

  HttpResponse& set(std::string name, std::string value) {
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
  }
};

using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;

struct HttpLimits {
  std::size_t maxBody = 64 * 1024;          // larger bodies, in any transfer encoding: 413
  std::size_t headerMemory = 32 * 1024;     // request line and headers of one request
  unsigned idleSeconds = 30;                // a connection silent this long is closed
  unsigned maxConnections = 1000;           // all clients together
  unsigned maxConnectionsPerAddress = 256;  // one client address
};

class HttpDaemon {
 public:
  HttpDaemon(HttpHandler handler, HttpLimits limits);
  ~HttpDaemon();
  HttpDaemon(const HttpDaemon&) = delete;
  HttpDaemon& operator=(const HttpDaemon&) = delete;

  // Takes the address; port 0 takes a free one. Empty when done, else the reason (in the
  // operator's words, naming the address and port).
  std::string bind(const std::string& host, int port);
  int port() const;
  // Serves HTTPS with this certificate and key (PEM). Call before run().
  void useTls(std::string certPem, std::string keyPem);
  // Serves until stop(); empty when it served and stopped, else the reason it could not.
  std::string run();
  // Safe from any thread, before or during run().
  void stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace negozio::web
