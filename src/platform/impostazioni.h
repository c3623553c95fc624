#pragma once
// The store's settings file, "negozio.ini" in the data folder: "key = value" lines, "#"
// starts a comment. Only the label printer is set here; a missing file means the defaults.
#include <filesystem>
#include <string>

namespace negozio::platform {

// Where label jobs go. Every job is first written to the spool folder; a printer reached
// directly (raw TCP or a CUPS queue) then gets the jobs waiting there, which leave the
// folder once the printer has taken them.
struct StampanteEtichette {
  enum class Tipo { Cartella, Tcp, Cups };
  Tipo tipo = Tipo::Cartella;
  std::string host;  // Tcp
  int porta = 9100;  // Tcp
  std::string coda;  // Cups: the queue name
  std::filesystem::path cartella;
  int attesaSecondi = 5;  // how long a TCP printer or a print server may take to answer
  // What the operator knows the printer by: "192.168.1.50:9100", the queue, the folder.
  std::string nome() const;
};

inline constexpr const char* kFileImpostazioni = "negozio.ini";

// The label printer of the store under `dataRoot`. A value that makes no sense is a
// ConversionError naming the key, so a wrong setting is reported, never guessed around.
StampanteEtichette leggiStampanteEtichette(const std::filesystem::path& dataRoot);

}  // namespace negozio::platform
