/*
 * Sends a label job's bytes unchanged to a printer, either over a TCP stream socket or as a raw
 * job on a CUPS queue, and reports any failure as a PrinterError whose text starts with the
 * address or queue name. On the TCP path, getaddrinfo's results are tried one by one through
 * connetti, a connect bounded by poll; the bytes then go out with send, and poll waits whenever
 * the socket buffer is full. On the CUPS path, the job goes over a connection opened here: create
 * the job, start the document, write the bytes, finish, and cancel the job if any of these steps
 * fails.
 */
#include "platform/stampanti.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace negozio::platform {

namespace {

// Owns one socket descriptor and closes it when it leaves scope; -1 means none, so storing
// connetti's -1 after a failed attempt is harmless.
struct Descrittore {
  int fd = -1;
  ~Descrittore() {
    if (fd >= 0) ::close(fd);
  }
};

// Message prefix such as "printhost:9100", put in front of every error these functions throw.
std::string indirizzo(const std::string& host, int porta) {
  return host + ":" + std::to_string(porta);
}

// Waits until `fd` is ready for `evento`; false on timeout.
bool attendi(int fd, short evento, std::chrono::milliseconds attesa) {
  pollfd p{fd, evento, 0};
  for (;;) {
    // Each retry after EINTR starts the full timeout again, so an interrupted wait can last longer
    // than `attesa` in total.
    const int r = ::poll(&p, 1, static_cast<int>(attesa.count()));
    if (r > 0) return true;
    if (r == 0) return false;
    if (errno != EINTR) return false;
  }
}

// A non-blocking connect bounded by `attesa`; the socket is returned blocking-free.
int connetti(const addrinfo* a, std::chrono::milliseconds attesa, std::string& errore) {
  // SOCK_NONBLOCK makes connect return EINPROGRESS instead of blocking; the socket stays
  // non-blocking afterwards, which is why inviaTcp's send loop has to handle EAGAIN.
  const int fd =
      ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
  if (fd < 0) {
    errore = std::strerror(errno);
    return -1;
  }
  if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) return fd;
  if (errno != EINPROGRESS) {
    errore = std::strerror(errno);
    ::close(fd);
    return -1;
  }
  // Writability only means the connection attempt has ended; SO_ERROR below tells whether it
  // succeeded.
  if (!attendi(fd, POLLOUT, attesa)) {
    errore = "tempo scaduto nella connessione";
    ::close(fd);
    return -1;
  }
  int so = 0;
  socklen_t len = sizeof so;
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &so, &len) != 0 || so != 0) {
    // A pending socket error takes precedence; if getsockopt itself failed, its errno is reported
    // instead.
    errore = std::strerror(so ? so : errno);
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

void inviaTcp(const std::string& host, int porta, std::chrono::milliseconds attesa,
              std::string_view bytes) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* elenco = nullptr;
  const std::string servizio = std::to_string(porta);
  // getaddrinfo reports through its return code rather than errno, hence gai_strerror.
  if (const int r = ::getaddrinfo(host.c_str(), servizio.c_str(), &hints, &elenco); r != 0)
    throw PrinterError(indirizzo(host, porta) + ": " + ::gai_strerror(r));
  // Frees the address list on every exit, including the throws below.
  std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> libera(elenco, &::freeaddrinfo);

  Descrittore s;
  // Stays as the reason only when getaddrinfo returns no addresses at all.
  std::string errore = "nessun indirizzo";
  // Stops at the first address that connects; after a run of failures, `errore` holds the last
  // address's reason.
  for (const addrinfo* a = elenco; a && s.fd < 0; a = a->ai_next)
    s.fd = connetti(a, attesa, errore);
  if (s.fd < 0) throw PrinterError(indirizzo(host, porta) + ": " + errore);

  // A printer that stops reading is given up on after the timeout, not waited for forever.
  size_t inviati = 0;
  while (inviati < bytes.size()) {
    // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error instead of a SIGPIPE signal.
    const ssize_t n = ::send(s.fd, bytes.data() + inviati, bytes.size() - inviati, MSG_NOSIGNAL);
    if (n > 0) {
      inviati += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // A full buffer is waited on for up to `attesa`; if the printer drains it in time, the loop
    // sends the rest.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && attendi(s.fd, POLLOUT, attesa))
      continue;
    // A real send error gives its strerror text; otherwise the loop stopped because the wait for
    // buffer space ran out.
    const std::string motivo = n < 0 && errno != EAGAIN && errno != EWOULDBLOCK
                                   ? std::strerror(errno)
                                   : "tempo scaduto nell'invio";
    throw PrinterError(indirizzo(host, porta) + ": " + motivo);
  }
  ::shutdown(s.fd, SHUT_WR);
}

void inviaCups(const std::string& coda, const std::string& titolo, std::string_view bytes,
               std::chrono::milliseconds attesa) {
  // A connection of our own, so that a print server that does not answer is given up on
  // after the store's timeout rather than the library's.
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                              static_cast<int>(attesa.count()), nullptr);
  if (!http) throw PrinterError(coda + ": " + cupsServer() + " " + cupsLastErrorString());
  std::unique_ptr<http_t, decltype(&httpClose)> chiudi(http, &httpClose);
  // The timeout is set in seconds as a double; 2500 ms becomes 2.5.
  httpSetTimeout(http, std::chrono::duration<double>(attesa).count(), nullptr, nullptr);

  cups_option_t* opzioni = nullptr;
  // "raw" makes CUPS pass the bytes through without filtering them; the returned count (1) goes
  // along with the array.
  const int n = cupsAddOption("raw", "true", 0, &opzioni);
  const int job = cupsCreateJob(http, coda.c_str(), titolo.c_str(), n, opzioni);
  // The options are needed only to create the job, so they are freed before checking whether that
  // worked.
  cupsFreeOptions(n, opzioni);
  // A job id of 0 means the queue refused the job.
  if (job == 0) throw PrinterError(coda + ": " + cupsLastErrorString());
  // Short-circuits at the first step that fails, so cupsLastErrorString describes that step.
  if (cupsStartDocument(http, coda.c_str(), job, titolo.c_str(), CUPS_FORMAT_RAW, 1) !=
          HTTP_STATUS_CONTINUE ||
      cupsWriteRequestData(http, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE ||
      cupsFinishDocument(http, coda.c_str()) != IPP_STATUS_OK) {
    // Read before cupsCancelJob2, which makes its own request and can replace the last error.
    const std::string motivo = cupsLastErrorString();
    cupsCancelJob2(http, coda.c_str(), job, 0);
    throw PrinterError(coda + ": " + motivo);
  }
}

}  // namespace negozio::platform
