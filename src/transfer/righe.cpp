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

}  // namespace

ArticoloListino cercaArticolo(data::TableRecordset& listi01, int32_t codcasa,
                              std::string_view campoCosto) {
  ArticoloListino a;
  a.codice = codcasa;
  listi01.seek(Value(int64_t{codcasa}));
  if (listi01.noMatch()) {
    a.descrizione = text::padRight(kArticoloNonTrovato, 35);
    a.gruppo = std::string(20, ' ');
    return a;
  }
  a.trovato = true;
  a.descrizione = text::padRight(listi01.field("desart").toText(), 35);
  a.imballo = numero(listi01, "imbart");
  a.costo = numero(listi01, campoCosto);
  if (const Value iva = listi01.field("ivart"); !iva.isNull()) a.iva = iva;
  a.unita = text::padRight(listi01.field("umart").toText(), 2);
  a.gruppo = text::padRight(listi01.field("desgru").toText(), 20);
  return a;
}

// Codes are stored blank-padded to 20 characters: the padding is not part of the length.
std::string eanNormalizzato(std::string_view eanrig) {
  return text::padLeft(text::rtrim(eanrig), 13, '0');
}

void ricalcolaGiacenze(data::TableRecordset& listi01, data::TableRecordset& codean, int32_t codcasa,
                       const std::string& ean) {
  listi01.seek(Value(int64_t{codcasa}));
  if (!listi01.noMatch()) {
    const double qgia = numero(listi01, "qacq") + numero(listi01, "qinv") -
                        numero(listi01, "qres") - numero(listi01, "qven");
    const double valgia = regional::roundHalfEven(qgia * numero(listi01, "cosmp"), 2);
    listi01.edit();
    listi01.setField("qgia", Value(qgia));
    listi01.setField("valgia", Value(valgia));
    listi01.update();
  }
  codean.seek(Value(ean));
  if (!codean.noMatch()) {
    const double egia = numero(codean, "eacq") + numero(codean, "einv") - numero(codean, "eres") -
                        numero(codean, "even");
    codean.edit();
    codean.setField("egia", Value(egia));
    codean.update();
  }
}

}  // namespace negozio::transfer
