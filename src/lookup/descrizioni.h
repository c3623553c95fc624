#pragma once
// The descriptions of a terminal file's articles, read once and shared by every session of
// the server, for the description search: with a large article master a LIKE '%…%' reads
// every row of the table on each search, while this answers from memory in a few
// milliseconds and keeps one copy for all the tablets.
//
// The copy follows the file: it is read again when the file's schema version or its highest
// article row changed. Every writer of article descriptions changes one of them: the article
// import empties the table and rebuilds its indexes, a new store or a migration creates the
// tables, an article added takes a new row. No screen edits or removes an article.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace negozio::data {
class Database;
}

namespace negozio::lookup {

class Descrizioni {
 public:
  // Every article with a description, ordered as "ORDER BY desart" orders them.
  struct Elenco {
    int64_t versione = 0;             // schema version of the file when it was read
    std::string maiuscole;            // descriptions, ASCII letters upper case, each ended by NUL
    std::string testi;                // descriptions as stored, at the same offsets
    std::vector<uint32_t> inizi;      // offset of each description; one more for the end
    std::vector<std::string> codici;  // supplier code of each row ("" when Null)

    size_t size() const { return codici.size(); }
    std::string_view descrizione(size_t i) const {
      return std::string_view(testi).substr(inizi[i], inizi[i + 1] - inizi[i] - 1);
    }
    // Rows whose description holds `testo`, ASCII letters compared without case as LIKE
    // compares them, in the list's order.
    std::vector<uint32_t> contenenti(std::string_view testo) const;
  };

  // The current list of the file `db` belongs to, read now when there is none yet or the
  // file changed since.
  static std::shared_ptr<const Elenco> di(data::Database& db);

  // Whether `testo` can be answered from the list: the search pattern's "*" and "?" and a
  // NUL are left to the database.
  static bool semplice(std::string_view testo);
};

}  // namespace negozio::lookup
