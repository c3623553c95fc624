#pragma once
// The run-time record every screen of a terminal session reads and writes: drive and
// databases in use, the chain logged in, the current article, supplier and document, and
// the pieces of the query behind the current grid. Screens pass nothing to each other but
// this record. Each session owns one, so terminals served by one process never share it.
// Nothing in it is saved.
#include <cstdint>
#include <string>

#include "basic/fixed_text.h"
#include "basic/value.h"

namespace negozio {

class Modulo1 {
 public:
  // `terminalName`: the user name the system gives for this terminal (see getNomeUser).
  explicit Modulo1(std::string terminalName = "");

  // Login and database locations.
  std::string unitaDati;     // data drive, letter and colon ("c:")
  std::string dbTerminale;   // terminal database path
  std::string dbOrigine;     // where the confirmation screens read the working lines
  std::string dbGestionale;  // back-office database path
  std::string dbCassa;       // cash-register database path
  std::string catena;        // chain code of the login used
  FixedText<35> descCliente;
  int16_t codNegozio = 0;
  int16_t codUtente = 0;
  std::string nomeUtente;  // upper case, without the terminating null
  std::string sqlOrdine;   // query of this terminal's order table (orderTableQuery)

  // Current article and quantities.
  FixedText<20> eanCorr;
  int32_t codartCorr = 0;  // 0: no article found
  int16_t ultimaTaglia = 0;
  std::string importo;  // amount text rewritten by formattaImporto

  // Supplier, document and department.
  int16_t codforSel = 0;
  FixedText<45> desforSel;
  int16_t rigaSel = 0;
  int16_t operatore = 0;
  FixedText<1> tipoOrdine;  // never assigned by a screen: keeps its null character
  FixedText<12> tipoDoc;
  FixedText<2> tipoNumeratore;
  FixedText<2> codListino;
  int32_t annoDoc = 0;
  int32_t numDoc = 0;
  int16_t progressivo = 0;

  // Grid state: a grid's record source is sqlSelect & sqlWhere & sqlOrder.
  std::string sqlSelect;
  std::string sqlWhere;
  std::string sqlOrder;
  FixedText<4> verso;  // sort direction after " ORDER BY [descrizione]"
  int32_t numRighe = 0;
  int16_t pagina = 0;
  int16_t righePagina = 0;

  // Screen height in twips, read once at start-up.
  int32_t altezzaSchermo = 0;

  // Amount typed on a touch keypad -> "#,###,##0.00". Null or empty `value` is set to 0.
  // With `centesimi` and no separator the digits are cents ("125" -> "1,25"); a dot that
  // comes after the last comma is a decimal dot and the separators are swapped.
  // ConversionError when bare digits are not a number ("12a" with `centesimi`).
  std::string formatImporto(Value& value, bool centesimi);
  // importo := formatImporto(importo, true).
  void formattaImporto();
  // The terminal's user name as the system call gave it: the name followed by its
  // terminating '\0'.
  std::string getNomeUser() const;

  // "SELECT * FROM ordine  " for TERM1 and any other user, "SELECT * FROM ordineN  " for
  // TERM2..TERM6 (exact, upper-case names; each query ends with two blanks).
  static std::string orderTableQuery(const std::string& nomeUtente);
  // The table alone: "ordine" or "ordine2".."ordine6", by the same rule.
  static std::string orderTable(const std::string& nomeUtente);
  // This terminal's order table (its user name with blanks trimmed).
  std::string tabellaOrdine() const;

  // The layouts were drawn for a screen 11520 twips high; tops scale by this factor
  // (1 while the height is not known yet).
  double verticalScale() const;
  int stretch(int designTop) const;

  // Re-sort on a grid: "DESC" becomes "ASC ", anything else (blank included) "DESC".
  void toggleVerso();

 private:
  std::string terminalName_;
};

}  // namespace negozio
