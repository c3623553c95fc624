/*
 * Builds the lower-case set of host names and addresses a request may put in Host and Origin, and
 * checks requests against it. forAddress fills the set from the address the server is bound to.
 * allowsHost splits a Host value into name and port and needs both to match. allowsOrigin and
 * allows build on allowsHost.
 */
#include "web/hosts.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <unistd.h>

#include <cctype>

namespace negozio::web {

namespace {

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool loopback(const std::string& h) {
  // Any 127.x.y.z address counts, since the whole 127/8 block is loopback.
  return h == "127.0.0.1" || h == "::1" || h == "localhost" || h.starts_with("127.");
}

}  // namespace

std::vector<std::string> machineAddresses() {
  std::vector<std::string> out;
  ifaddrs* list = nullptr;
  // On failure the list is simply empty.
  if (getifaddrs(&list) != 0) return out;
  for (ifaddrs* i = list; i; i = i->ifa_next) {
    // Some interfaces carry no address.
    if (!i->ifa_addr) continue;
    const int family = i->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    char addr[NI_MAXHOST] = "";
    // getnameinfo needs the exact size of the address structure for its family.
    const socklen_t len = family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
    if (getnameinfo(i->ifa_addr, len, addr, sizeof addr, nullptr, 0, NI_NUMERICHOST) == 0) {
      const std::string s = addr;
      out.push_back(s.substr(0, s.find('%')));  // without a link-local scope
    }
  }
  freeifaddrs(list);
  return out;
}

AllowedHosts AllowedHosts::forAddress(const std::string& host, int port, bool tls) {
  AllowedHosts a;
  a.port_ = port;
  a.tls_ = tls;
  a.add(host);
  // A specific non-loopback address allows only itself. A loopback one adds the three loopback
  // spellings. The wildcard adds those, the host name, its .local form, the canonical name and
  // every interface address.
  if (loopback(host)) {
    for (const char* n : {"127.0.0.1", "::1", "localhost"}) a.add(n);
  } else if (host == "0.0.0.0" || host == "::") {
    for (const char* n : {"127.0.0.1", "::1", "localhost"}) a.add(n);
    char name[256] = "";
    // Passing one byte less than the zeroed buffer keeps a terminating null even if the name is
    // cut.
    if (gethostname(name, sizeof name - 1) == 0 && *name) {
      a.add(name);
      a.add(std::string(name) + ".local");
      // The fully qualified name too, when the resolver knows one.
      addrinfo hints{};
      hints.ai_flags = AI_CANONNAME;
      addrinfo* ai = nullptr;
      if (getaddrinfo(name, nullptr, &hints, &ai) == 0 && ai) {
        if (ai->ai_canonname) a.add(ai->ai_canonname);
        freeaddrinfo(ai);
      }
    }
    for (const std::string& addr : machineAddresses()) a.add(addr);
  }
  return a;
}

void AllowedHosts::add(const std::string& name) {
  names_.insert(lower(name));
}

bool AllowedHosts::allowsHost(const std::string& hostHeader) const {
  std::string h = lower(hostHeader);
  // Without a port the scheme's default is assumed, so a server on 8080 refuses a bare name.
  int port = tls_ ? 443 : 80;
  std::string name = h;
  // Bracketed IPv6: "[::1]:8080" gives name ::1 and port 8080.
  if (!h.empty() && h.front() == '[') {
    const size_t close = h.find(']');
    if (close == std::string::npos) return false;
    name = h.substr(1, close - 1);
    const std::string rest = h.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return false;
      try {
        port = std::stoi(rest.substr(1));
      } catch (...) {
        return false;
      }
    }
  } else if (const size_t colon = h.rfind(':'); colon != std::string::npos) {
    name = h.substr(0, colon);
    try {
      size_t used = 0;
      port = std::stoi(h.substr(colon + 1), &used);
      // The whole port must be digits: "host:80x" parses 80 with 2 of 3 characters used and is
      // refused.
      if (used != h.size() - colon - 1) return false;
    } catch (...) {
      return false;
    }
  }
  return port == port_ && names_.count(name) > 0;
}

bool AllowedHosts::allowsOrigin(const std::string& origin) const {
  const std::string scheme = tls_ ? "https://" : "http://";
  // The scheme must match the server's, so an http origin is refused by an HTTPS server.
  if (origin.rfind(scheme, 0) != 0) return false;
  return allowsHost(origin.substr(scheme.size()));
}

bool AllowedHosts::allows(const HttpRequest& req) const {
  // Exactly one Host is required, so a request carrying two cannot pass on either of them.
  if (req.headerCount("host") != 1 || !allowsHost(req.header("host"))) return false;
  const std::string origin = req.header("origin");
  // A missing Origin is accepted, as non-browser clients and many same-origin requests send none.
  return origin.empty() || allowsOrigin(origin);
}

}  // namespace negozio::web
