#pragma once
// The confirmation screens that turn working lines into documents of the back office:
// "cnford" (store order).
namespace negozio::ui {
class Session;
}

namespace negozio::transfer {

void registerTransferScreens(ui::Session& s);

}  // namespace negozio::transfer
