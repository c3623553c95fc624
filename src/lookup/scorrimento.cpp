/*
 * Scrolls a result grid one row per touch by moving its rows, keeping the position in Modulo1's
 * pagina, righePagina and numRighe.
 */
#include "lookup/scorrimento.h"

#include "basic/regional.h"
#include "state/modulo1.h"
#include "ui/grid.h"

namespace negozio::lookup {

int righeVisibili(const ui::Grid& grid) {
  const int altezza = grid.rowHeight();
  return altezza > 0 ? grid.height() / altezza - 1 : 0;
}

void paginaIniziale(Modulo1& m, const ui::Grid& grid) {
  m.pagina = 1;
  m.numRighe = grid.rows() - grid.fixedRows();
  m.righePagina = static_cast<int16_t>(righeVisibili(grid));
}

void rigaSu(Modulo1& m, ui::Grid& grid) {
  if (m.pagina > 1 && grid.rows() > 1) {
    grid.moveRow(grid.rows() - 1, 1);
    m.pagina = static_cast<int16_t>(m.pagina - 1);
  }
}

void rigaGiu(Modulo1& m, ui::Grid& grid) {
  // Ten data rows, four fitting: pagina stops at 7, when rows 7 to 10 fill the page.
  if (m.pagina - 1 < m.numRighe - m.righePagina && grid.rows() > 1) {
    grid.moveRow(1, grid.rows() - 1);
    m.pagina = regional::increment16(m.pagina);
  }
}

}  // namespace negozio::lookup
