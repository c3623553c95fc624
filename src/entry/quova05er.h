#pragma once
// The prompt of the stock count for a code the archive lacks: count it anyway ("SI") or go
// back with the code selected ("NO"). Both answers lead to the stock count quova05, which
// waits behind the prompt with its standing quantity.
#include "lookup/domanda.h"

namespace negozio::entry {

class Quova05er : public lookup::Domanda {
 public:
  explicit Quova05er(ui::Session& s);

  static constexpr const char* kDomanda =
      "       ATTENZIONE ! ! !       Codice articolo non presente in archivio       Lo vuoi "
      "inserire ?";

 private:
  void si() override;
  void no() override;
};

}  // namespace negozio::entry
