/*
 * String names for a dialog's icon and buttons, as the dialog header spells them.
 */
#include "ui/dialog.h"

namespace negozio::ui {

const char* iconName(Icon icon) {
  switch (icon) {
    case Icon::None:
      return "none";
    case Icon::Critical:
      return "critical";
    case Icon::Question:
      return "question";
    case Icon::Exclamation:
      return "exclamation";
    case Icon::Information:
      return "information";
  }
  return "none";
}

const char* buttonsName(Buttons buttons) {
  // Any Buttons value other than YesNo is named "ok".
  return buttons == Buttons::YesNo ? "yesno" : "ok";
}

}  // namespace negozio::ui
