#pragma once
// Label printers reached directly: a raw TCP socket (port 9100 of a label printer) and a
// CUPS queue in raw mode. Both get the job's bytes unchanged.
#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>

namespace negozio::platform {

// The printer did not take the job. what() carries the technical reason for the log.
struct PrinterError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Connects within `attesa`, writes every byte (each write within `attesa`) and closes.
void inviaTcp(const std::string& host, int porta, std::chrono::milliseconds attesa,
              std::string_view bytes);

// One raw job on the CUPS queue `coda`, named `titolo`; the print server must answer within
// `attesa`.
void inviaCups(const std::string& coda, const std::string& titolo, std::string_view bytes,
               std::chrono::milliseconds attesa);

}  // namespace negozio::platform
