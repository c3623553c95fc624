/*
 * Carries HttpRequest and HttpResponse over libmicrohttpd. bind resolves a numeric address and
 * opens the listening socket itself, and useTls stores PEM texts. run then starts a
 * thread-per-connection daemon on that socket with the HttpLimits and blocks until stop. For each
 * request the access callback runs at least twice: first when the headers are in, where it builds
 * a Pending and refuses ambiguous or oversized lengths; then once per body chunk; and finally with
 * no data, when it calls the handler and queues its answer. onCompleted frees the Pending however
 * the request ended.
 */
#include <arpa/inet.h>
#include <microhttpd.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdarg>
#include <cstring>
#include <iostream>
#include <mutex>

#include "web/http.h"

namespace negozio::web {

std::string HttpRequest::header(std::string_view lowerName) const {
  // A linear scan that returns the first match; later values of a repeated header are reachable
  // only through headers.
  for (const auto& [k, v] : headers)
    if (k == lowerName) return v;
  return {};
}

int HttpRequest::headerCount(std::string_view lowerName) const {
  int n = 0;
  for (const auto& h : headers) n += h.first == lowerName;
  return n;
}

namespace {

std::string lower(std::string s) {
  // ASCII only, so the result does not depend on the locale.
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// What one request gathers between the calls of the access handler.
struct Pending {
  HttpRequest request;
  bool tooLarge = false;
};

// Callback for MHD_get_connection_values; cls is the HttpRequest being filled.
MHD_Result collect(void* cls, MHD_ValueKind kind, const char* key, const char* value) {
  auto* r = static_cast<HttpRequest*>(cls);
  // Header names are lower-cased to suit header(), and a null value becomes empty. A query key
  // given twice keeps its first value, since emplace does not overwrite.
  if (kind == MHD_HEADER_KIND)
    r->headers.emplace_back(lower(key), value ? value : "");
  else if (kind == MHD_GET_ARGUMENT_KIND)
    r->query.emplace(key, value ? value : "");
  // MHD_YES keeps the iteration going over all values.
  return MHD_YES;
}

std::string peerAddress(MHD_Connection* c) {
  const auto* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  if (!info || !info->client_addr) return {};
  char host[NI_MAXHOST] = "";
  const socklen_t len =
      info->client_addr->sa_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
  // If the lookup fails, host stays empty and so does the peer.
  getnameinfo(info->client_addr, len, host, sizeof host, nullptr, 0, NI_NUMERICHOST);
  return host;
}

MHD_Result send(MHD_Connection* c, const HttpResponse& res) {
  // MUST_COPY lets the response outlive res, whose body belongs to the caller.
  MHD_Response* r = MHD_create_response_from_buffer(
      res.body.size(), const_cast<char*>(res.body.data()), MHD_RESPMEM_MUST_COPY);
  if (!r) return MHD_NO;
  for (const auto& [k, v] : res.headers) MHD_add_response_header(r, k.c_str(), v.c_str());
  if (res.close) MHD_add_response_header(r, MHD_HTTP_HEADER_CONNECTION, "close");
  const MHD_Result ok = MHD_queue_response(c, static_cast<unsigned>(res.status), r);
  // Drops only this reference; libmicrohttpd holds the queued response until it is sent.
  MHD_destroy_response(r);
  return ok;
}

HttpResponse refusal(int status, const char* text) {
  HttpResponse r;
  r.status = status;
  // The text goes in unescaped, so it must hold no quote or backslash.
  r.body = std::string("{\"error\":\"") + text + "\"}";
  r.set("Content-Type", "application/json; charset=utf-8");
  // A refusal may leave the body unread, so the connection is not reused.
  r.close = true;
  return r;
}

void logMhd(void*, const char* fmt, va_list ap) {
  char line[512];
  // Messages longer than the buffer are cut at 511 characters.
  std::vsnprintf(line, sizeof line, fmt, ap);
  std::string s = line;
  while (!s.empty() && s.back() == '\n') s.pop_back();
  // Tablets going away or asleep are the normal life of a store network.
  for (const char* routine : {"closed by remote side", "timed out", "connection reset",
                              "detected connection closure", "Application reported"})
    if (s.find(routine) != std::string::npos) return;
  std::cerr << "negozio serve (http): " << s << '\n';
}

}  // namespace

// State shared by the calling thread and libmicrohttpd's connection threads. stopping is read and
// written only under mutex, and stopped wakes run.
struct HttpDaemon::Impl {
  HttpHandler handler;
  HttpLimits limits;
  // The listening socket, owned here until run hands it to the daemon.
  int fd = -1;
  int port = -1;
  std::string cert, key;
  std::mutex mutex;
  std::condition_variable stopped;
  bool stopping = false;

  MHD_Result access(MHD_Connection* c, const char* url, const char* method, const char* uploadData,
                    size_t* uploadSize, void** state) {
    auto* p = static_cast<Pending*>(*state);
    // A null state marks the first call of a request, made once its headers are in.
    if (!p) {
      // Headers complete, body not read yet: refuse what can be refused before the body.
      p = new Pending;
      *state = p;
      HttpRequest& r = p->request;
      r.method = method;
      r.path = url;
      MHD_get_connection_values(c, MHD_HEADER_KIND, collect, &r);
      MHD_get_connection_values(c, MHD_GET_ARGUMENT_KIND, collect, &r);
      r.peer = peerAddress(c);
      // Two lengths, or a length beside chunking: the request's end is ambiguous, and a
      // proxy on the way may read it otherwise.
      const int lengths = r.headerCount("content-length");
      // Example: "Content-Length: 5" together with "Transfer-Encoding: chunked" is refused here.
      if (lengths > 1 || (lengths == 1 && r.headerCount("transfer-encoding") > 0))
        return send(c, refusal(400, "lunghezza della richiesta ambigua"));
      const std::string length = r.header("content-length");
      // More than 12 digits is over any limit and is refused before stoull. With the default 64
      // KiB limit, a length of 70000 gets 413 before any body is read.
      if (!length.empty() && (length.size() > 12 || std::stoull(length) > limits.maxBody))
        return send(c, refusal(413, "richiesta troppo grande"));
      // No response yet, so libmicrohttpd goes on reading the body and calls again.
      return MHD_YES;
    }
    if (*uploadSize > 0) {
      // Chunked or unannounced bodies are counted as they come; past the limit the
      // connection is dropped before the rest is read.
      if (p->request.body.size() + *uploadSize > limits.maxBody) {
        std::cerr << "negozio serve: " << p->request.method << ' ' << p->request.path << " da "
                  << p->request.peer << ": corpo oltre " << limits.maxBody
                  << " byte, connessione chiusa\n";
        // MHD_NO makes libmicrohttpd close the connection.
        return MHD_NO;
      }
      // Setting *uploadSize to 0 afterwards tells libmicrohttpd the chunk was consumed.
      p->request.body.append(uploadData, *uploadSize);
      *uploadSize = 0;
      return MHD_YES;
    }
    // The last call, with no data: the whole body is in, so the handler runs once per request.
    HttpResponse res;
    try {
      res = handler(p->request);
    } catch (const std::exception& e) {
      std::cerr << "negozio serve: " << p->request.method << ' ' << p->request.path << ": "
                << e.what() << '\n';
      res = refusal(500, "errore non previsto del server");
      // The body was read in full, so the connection may stay open for the next request.
      res.close = false;
    }
    return send(c, res);
  }

  // Plain-function entry point; cls is the Impl passed to MHD_start_daemon.
  static MHD_Result onAccess(void* cls, MHD_Connection* c, const char* url, const char* method,
                             const char*, const char* uploadData, size_t* uploadSize,
                             void** state) {
    return static_cast<Impl*>(cls)->access(c, url, method, uploadData, uploadSize, state);
  }

  // Runs at the end of every request, refused or not, so each Pending made in access is freed.
  static void onCompleted(void*, MHD_Connection*, void** state, MHD_RequestTerminationCode) {
    delete static_cast<Pending*>(*state);
    *state = nullptr;
  }
};

HttpDaemon::HttpDaemon(HttpHandler handler, HttpLimits limits) : impl_(std::make_unique<Impl>()) {
  impl_->handler = std::move(handler);
  impl_->limits = limits;
}

HttpDaemon::~HttpDaemon() {
  // stop first wakes any run still waiting.
  stop();
  // The socket is still owned here only when run never handed it to a daemon.
  if (impl_->fd >= 0) close(impl_->fd);
}

std::string HttpDaemon::bind(const std::string& host, int port) {
  const std::string where = host + ":" + std::to_string(port);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  // AI_NUMERICHOST refuses names such as localhost without a lookup. Only the first result is
  // used.
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV | AI_PASSIVE;
  addrinfo* ai = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &ai) != 0 || !ai)
    return "indirizzo non valido: " + host + " (serve un indirizzo IP, come 0.0.0.0)";
  // SOCK_CLOEXEC keeps the socket out of any child process.
  const int fd = socket(ai->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    freeaddrinfo(ai);
    return std::string("impossibile aprire un socket: ") + std::strerror(errno);
  }
  // SO_REUSEADDR lets a restarted server take its port back at once; SO_REUSEPORT is not
  // set, so a second server on a port in use fails instead of sharing the tablets.
  const int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (::bind(fd, ai->ai_addr, ai->ai_addrlen) != 0 || ::listen(fd, 128) != 0) {
    const int err = errno;
    freeaddrinfo(ai);
    close(fd);
    if (err == EADDRINUSE)
      return "la porta " + std::to_string(port) + " di " + host +
             " è già in uso (un altro negozio serve è già avviato?)";
    if (err == EACCES)
      return "permesso negato per la porta " + std::to_string(port) +
             " (le porte sotto 1024 richiedono privilegi: usare per esempio 8080)";
    return "impossibile ascoltare su " + where + ": " + std::strerror(err);
  }
  freeaddrinfo(ai);
  sockaddr_storage a{};
  socklen_t len = sizeof a;
  // Reads the bound port back, so a bind to port 0 reports the port the kernel chose.
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  impl_->port = ntohs(a.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(a).sin6_port
                                              : reinterpret_cast<sockaddr_in&>(a).sin_port);
  impl_->fd = fd;
  return {};
}

int HttpDaemon::port() const {
  return impl_->port;
}

void HttpDaemon::useTls(std::string certPem, std::string keyPem) {
  impl_->cert = std::move(certPem);
  impl_->key = std::move(keyPem);
}

std::string HttpDaemon::run() {
  Impl& d = *impl_;
  // bind must have succeeded first.
  if (d.fd < 0) return "nessun indirizzo su cui ascoltare";
  {
    std::lock_guard guard(d.mutex);
    // A stop() before run() makes run return at once instead of serving.
    if (d.stopping) return "fermato prima di partire";
  }
  // Thread-per-connection needs the internal polling thread; ITC lets MHD_stop_daemon wake it.
  unsigned flags = MHD_USE_THREAD_PER_CONNECTION | MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_POLL |
                   MHD_USE_ITC | MHD_USE_ERROR_LOG;
  const bool tls = !d.cert.empty();
  if (tls) {
    if (MHD_is_feature_supported(MHD_FEATURE_TLS) != MHD_YES)
      return "questa libmicrohttpd non supporta TLS";
    flags |= MHD_USE_TLS;
  }
  // Without TLS the certificate entry becomes MHD_OPTION_END, so the list ends there and the key
  // entry is never read.
  MHD_OptionItem options[] = {
      {MHD_OPTION_EXTERNAL_LOGGER, reinterpret_cast<intptr_t>(&logMhd), nullptr},
      {MHD_OPTION_LISTEN_SOCKET, d.fd, nullptr},
      {MHD_OPTION_CONNECTION_TIMEOUT, static_cast<intptr_t>(d.limits.idleSeconds), nullptr},
      {MHD_OPTION_CONNECTION_LIMIT, static_cast<intptr_t>(d.limits.maxConnections), nullptr},
      {MHD_OPTION_PER_IP_CONNECTION_LIMIT, static_cast<intptr_t>(d.limits.maxConnectionsPerAddress),
       nullptr},
      {MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<intptr_t>(d.limits.headerMemory), nullptr},
      {MHD_OPTION_NOTIFY_COMPLETED, reinterpret_cast<intptr_t>(&Impl::onCompleted), nullptr},
      {tls ? MHD_OPTION_HTTPS_MEM_CERT : MHD_OPTION_END, 0, const_cast<char*>(d.cert.c_str())},
      {MHD_OPTION_HTTPS_MEM_KEY, 0, const_cast<char*>(d.key.c_str())},
      {MHD_OPTION_END, 0, nullptr},
  };
  MHD_Daemon* daemon = MHD_start_daemon(flags, 0, nullptr, nullptr, &Impl::onAccess, &d,
                                        MHD_OPTION_ARRAY, options, MHD_OPTION_END);
  // On failure the socket is still owned here, and the destructor closes it.
  if (!daemon)
    return tls ? "impossibile avviare HTTPS: certificato o chiave non validi"
               : "impossibile avviare il server HTTP";
  {
    std::unique_lock lock(d.mutex);
    // The predicate covers spurious wakeups and a stop() that came before the wait began.
    d.stopped.wait(lock, [&] { return d.stopping; });
  }
  // The daemon owns the socket from now on.
  MHD_stop_daemon(daemon);
  // This keeps the destructor from closing the socket a second time.
  d.fd = -1;
  return {};
}

void HttpDaemon::stop() {
  std::lock_guard guard(impl_->mutex);
  // Set under the mutex so run's wait cannot miss it.
  impl_->stopping = true;
  impl_->stopped.notify_all();
}

}  // namespace negozio::web
