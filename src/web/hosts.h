#pragma once
// The names a request may give the server in Host and Origin: the address it listens on,
// or, listening on every interface, the machine's own names and addresses. A page of another
// site that renames itself to the server's address (DNS rebinding) still sends its own name,
// and is refused.
#include <set>
#include <string>
#include <vector>

#include "web/http.h"

namespace negozio::web {

// The machine's own addresses (IPv6 without brackets), loopback ones included.
std::vector<std::string> machineAddresses();

class AllowedHosts {
 public:
  // For a server bound to `host`:`port`.
  static AllowedHosts forAddress(const std::string& host, int port, bool tls);
  // Adds a name or address the tablets use (lower case, IPv6 without brackets).
  void add(const std::string& name);

  // Host names one of ours (with our port) and Origin, when sent, is one of ours.
  bool allows(const HttpRequest& req) const;
  bool allowsHost(const std::string& hostHeader) const;
  bool allowsOrigin(const std::string& origin) const;

 private:
  std::set<std::string> names_;
  int port_ = 0;
  bool tls_ = false;
};

}  // namespace negozio::web
