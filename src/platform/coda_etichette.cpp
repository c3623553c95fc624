#include "platform/coda_etichette.h"

#include <algorithm>
#include <mutex>
#include <system_error>

#include "basic/errors.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/stampanti.h"

namespace negozio::platform {

namespace fs = std::filesystem;

namespace {

// Terminals of one server share the printer: a waiting job is sent by one of them only.
std::mutex& invio() {
  static std::mutex m;
  return m;
}

}  // namespace

CodaEtichette::CodaEtichette(StampanteEtichette stampante) : stampante_(std::move(stampante)) {}

void CodaEtichette::stampa(const std::vector<std::vector<std::string>>& lavori) {
  SpoolFolderSink cartella(stampante_.cartella);
  for (const auto& righe : lavori)
    if (!righe.empty()) cartella.send(righe);
  inviaInAttesa();
}

std::vector<fs::path> CodaEtichette::inAttesa() const {
  std::vector<fs::path> file;
  std::error_code ec;
  for (fs::directory_iterator it(stampante_.cartella, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string nome = it->path().filename().string();
    if (nome.starts_with("job-") && nome.ends_with(".prn")) file.push_back(it->path());
  }
  // The names carry growing numbers of equal width: name order is the order of writing.
  std::sort(file.begin(), file.end());
  return file;
}

void CodaEtichette::inviaInAttesa() {
  using Tipo = StampanteEtichette::Tipo;
  if (stampante_.tipo == Tipo::Cartella) return;
  std::lock_guard lock(invio());
  for (const fs::path& lavoro : inAttesa()) {
    const auto bytes = readBytes(lavoro);
    if (!bytes) continue;  // taken meanwhile
    if (stampante_.tipo == Tipo::Tcp)
      inviaTcp(stampante_.host, stampante_.porta, std::chrono::seconds(stampante_.attesaSecondi),
               *bytes);
    else
      inviaCups(stampante_.coda, lavoro.filename().string(), *bytes,
                std::chrono::seconds(stampante_.attesaSecondi));
    // Taken by the printer: it leaves the folder (a crash just before this sends it again,
    // which repeats labels but never loses them).
    deleteFile(lavoro);
  }
}

}  // namespace negozio::platform
