#pragma once
// One-row scrolling of a result grid: the touch screens have no scroll bar, so two buttons
// move the grid's rows instead of re-reading them. The position lives in the shared record
// (pagina = first data row shown, from 1; righePagina = data rows that fit; numRighe = data
// rows), as every result grid of the terminal keeps it.
namespace negozio {
class Modulo1;
}

namespace negozio::ui {
class Grid;
}

namespace negozio::lookup {

// Data rows that fit in the grid under its header (0 when the row height is not known).
int righeVisibili(const ui::Grid& grid);
// The grid was just filled: its first row is on top.
void paginaIniziale(Modulo1& m, const ui::Grid& grid);
// Up: the last row comes back on top. Down: the top row goes to the bottom. Nothing past
// either end, and nothing on a grid without data rows.
void rigaSu(Modulo1& m, ui::Grid& grid);
void rigaGiu(Modulo1& m, ui::Grid& grid);

}  // namespace negozio::lookup
