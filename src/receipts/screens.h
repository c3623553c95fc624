#pragma once
// The pre-receipt screens of the terminal.
namespace negozio::ui {
class Session;
}

namespace negozio::receipts {

// Registers sco01, sco02, sco03, sco04 and sco05.
void registerReceiptScreens(ui::Session& s);

}  // namespace negozio::receipts
