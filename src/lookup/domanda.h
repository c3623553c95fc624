#pragma once
// The prompt an entry screen opens when a scanned code is not in the archive: record it
// anyway ("SI") or go back to the entry screen ("NO"). The answers are labels that react to
// a touch. Each prompt gives its name, its drawing and the two answers; the three small
// boxes of price, margin and offer are shown empty.
#include <string>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/text_box.h"

namespace negozio::lookup {

struct DisegnoDomanda {
  std::string nome;
  ui::Size dimensioni;
  ui::Rect riquadro, domanda, si, no;
  std::string testoDomanda, testoSi, testoNo;
  ui::Rect prezzo, margine, offerta, precedente;  // labels; the boxes sit under the first three
};

class Domanda : public ui::Form {
 private:
  const DisegnoDomanda d_;  // first: the controls below are placed from it

 public:
  ui::Frame Frame1{*this, "Frame1", d_.riquadro};
  ui::Label Label15{Frame1, "Label15", d_.domanda, d_.testoDomanda};
  ui::Label Label16{Frame1, "Label16", d_.si, d_.testoSi};
  ui::Label Label17{Frame1, "Label17", d_.no, d_.testoNo};
  ui::Label Label1{Frame1, "Label1", d_.prezzo, "Prezzo Ven."};
  ui::TextBox Prezzow{Frame1, "Prezzow", sotto(d_.prezzo)};
  ui::Label Label2{Frame1, "Label2", d_.margine, "Marg."};
  ui::TextBox margw{Frame1, "margw", sotto(d_.margine)};
  ui::Label Label3{Frame1, "Label3", d_.offerta, "Offerta"};
  ui::TextBox offew{Frame1, "offew", sotto(d_.offerta)};
  ui::Label Label4{Frame1, "Label4", d_.precedente, "Q.Ord.prec."};

 protected:
  Domanda(ui::Session& s, DisegnoDomanda d);

  // Opening, after the shared steps (no article pending, price list blank, this year).
  virtual void apertura() {}
  virtual void si() = 0;
  virtual void no() = 0;

 private:
  static ui::Rect sotto(const ui::Rect& etichetta) {
    return {etichetta.left, etichetta.top + etichetta.height, etichetta.width, 495};
  }
};

}  // namespace negozio::lookup
