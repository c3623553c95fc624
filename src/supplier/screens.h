#pragma once
// The follow-up of supplier orders: the list "mirt08", the order "mirt10" and the receiving
// of one of its lines "mirt09".
namespace negozio::ui {
class Session;
}

namespace negozio::supplier {

void registerSupplierScreens(ui::Session& s);

}  // namespace negozio::supplier
