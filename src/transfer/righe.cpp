/*
 * Looks up articles in the price list, gives barcodes their 13-digit form and keeps the stock
 * counters of articles and barcodes in step with a line's movement. Each update seeks the record,
 * reads the stored counters, then changes them in one edit and update. Article stock is qacq +
 * qinv - qres - qven, and barcode stock is eacq + einv - eres - even. Either is computed before
 * the edit with the moving quantity already counted in.
 */
#include "transfer/righe.h"

#include "basic/regional.h"
#include "basic/text.h"
#include "data/database.h"

namespace negozio::transfer {

namespace {

// A counter field that was never written counts as 0.
double numero(const data::TableRecordset& rs, std::string_view field) {
  const Value v = rs.field(field);
  return v.isNull() ? 0.0 : v.toNumber();
}

// The counter named by `mosso` counts with `quantita` added, so the stock matches the value about
// to be stored. Example: qacq 10, qinv 0, qres 2, qven 3, mosso "qacq", quantita 5 gives 15 + 0 -
// 2 - 3 = 10. An empty `mosso` reads the stored counters only.
double qgia(const data::TableRecordset& listi01, std::string_view mosso, double quantita) {
  const auto v = [&](std::string_view f) {
    return numero(listi01, f) + (f == mosso ? quantita : 0);
  };
  return v("qacq") + v("qinv") - v("qres") - v("qven");
}

// Same rule as qgia, on the barcode's counters.
double egia(const data::TableRecordset& codean, std::string_view mosso, double quantita) {
  const auto v = [&](std::string_view f) {
    return numero(codean, f) + (f == mosso ? quantita : 0);
  };
  return v("eacq") + v("einv") - v("eres") - v("even");
}

}  // namespace

ArticoloListino cercaArticolo(data::TableRecordset& listi01, int32_t codcasa,
                              std::string_view campoCosto) {
  ArticoloListino a;
  a.codice = codcasa;
  listi01.seek(Value(int64_t{codcasa}));
  // A missing article gets the not-found text and a blank group. Every other field keeps its
  // default: cost and pack 0, VAT 0, unit "00", trovato false.
  if (listi01.noMatch()) {
    a.descrizione = text::padRight(kArticoloNonTrovato, 35);
    a.gruppo = std::string(20, ' ');
    return a;
  }
  a.trovato = true;
  a.descrizione = text::padRight(listi01.field("desart").toText(), 35);
  a.imballo = numero(listi01, "imbart");
  a.costo = numero(listi01, campoCosto);
  // A Null VAT code leaves the default 0.
  if (const Value iva = listi01.field("ivart"); !iva.isNull()) a.iva = iva;
  a.unita = text::padRight(listi01.field("umart").toText(), 2);
  a.gruppo = text::padRight(listi01.field("desgru").toText(), 20);
  return a;
}

// Codes are stored blank-padded to 20 characters: the padding is not part of the length.
std::string eanNormalizzato(std::string_view eanrig) {
  // Example: "12345" followed by blanks is trimmed to "12345" and padded to "0000000012345".
  return text::padLeft(text::rtrim(eanrig), 13, '0');
}

void registraMovimento(data::TableRecordset& listi01, data::TableRecordset& codean, int32_t codcasa,
                       const std::string& ean, const Movimento& m, const Value& oggi) {
  // The article is sought only when the movement names a stock counter or a packages field.
  if (m.campoListino || m.campoColli) {
    listi01.seek(Value(int64_t{codcasa}));
    if (!listi01.noMatch()) {
      // Read before the edit: the fields show the stored values until the update.
      const double nuovo = m.campoListino ? numero(listi01, m.campoListino) + m.quantita : 0;
      const double giacenza = m.campoListino ? qgia(listi01, m.campoListino, m.quantita) : 0;
      const double cosmp = numero(listi01, "cosmp");
      listi01.edit();
      // Whenever campoColli is named, campoData is written with `oggi` in the same edit.
      if (m.campoColli) {
        listi01.setField(m.campoColli, Value(m.colli));
        listi01.setField(m.campoData, oggi);
      }
      if (m.campoListino) {
        listi01.setField(m.campoListino, Value(nuovo));
        listi01.setField("qgia", Value(giacenza));
        // valgia is the new stock times the average cost cosmp, rounded half-even to 2 decimals,
        // e.g. 10 x 1.25 = 12.50.
        listi01.setField("valgia", Value(regional::roundHalfEven(giacenza * cosmp, 2)));
      }
      listi01.update();
    }
  }
  if (m.campoEan) {
    // The key is `ean` as passed, so the caller must pass the normalised form to match.
    codean.seek(Value(ean));
    if (!codean.noMatch()) {
      const double nuovo = numero(codean, m.campoEan) + m.quantita;
      const double giacenza = egia(codean, m.campoEan, m.quantita);
      codean.edit();
      codean.setField(m.campoEan, Value(nuovo));
      codean.setField("egia", Value(giacenza));
      codean.update();
    }
  }
}

void ricalcolaGiacenze(data::TableRecordset& listi01, data::TableRecordset& codean, int32_t codcasa,
                       const std::string& ean) {
  listi01.seek(Value(int64_t{codcasa}));
  if (!listi01.noMatch()) {
    // An empty counter name and zero quantity recompute from the stored counters alone.
    const double giacenza = qgia(listi01, "", 0);
    const double valgia = regional::roundHalfEven(giacenza * numero(listi01, "cosmp"), 2);
    listi01.edit();
    listi01.setField("qgia", Value(giacenza));
    listi01.setField("valgia", Value(valgia));
    listi01.update();
  }
  // The barcode is recomputed whether or not the article was found.
  codean.seek(Value(ean));
  if (!codean.noMatch()) {
    const double giacenza = egia(codean, "", 0);
    codean.edit();
    codean.setField("egia", Value(giacenza));
    codean.update();
  }
}

}  // namespace negozio::transfer
