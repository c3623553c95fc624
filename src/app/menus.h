#pragma once
// The menus that lead from the main screen to the working screens, and what they share:
// the look of their buttons, opening a screen by name, and emptying a working table after
// the operator has confirmed it.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "lookup/operatore.h"

namespace negozio::ui {
class Control;
class Form;
class Session;
}  // namespace negozio::ui

namespace negozio::app {

// Registers quova01, quova01b, quova01r, quovaf, mirt07, quova01f and quova07.
void registerMenus(ui::Session& s);

namespace menu {

// Full-width menus (quova01, quova07) and the narrow ones of the supplier work.
inline constexpr int kWideLeft = 120;
inline constexpr int kWideButton = 8775;
inline constexpr int kNarrowForm = 4215;
inline constexpr int kNarrowLeft = 180;
inline constexpr int kNarrowButton = 3855;
inline constexpr int kButtonHeight = 1575;
inline constexpr int kTitleHeight = 735;

// Touch buttons in Arial Black; `size` larger on the full-width menus.
void touchFont(std::initializer_list<ui::Control*> controls, double size);
// The light-yellow title bar of a menu.
void titleBar(ui::Control& title);

// Shows `name` when this terminal has it installed; otherwise the button has no effect.
void open(ui::Session& s, std::string_view name);

// The questions before emptying a working table.
inline constexpr const char* kCancelloOrdine =
    "Attenzione  !!  Sei sicuro di voler Cancellare questo Ordine ?";
inline constexpr const char* kTitoloOrdine = "Cancellazione Ordine";
inline constexpr const char* kCancelloResi =
    "Attenzione  !!  Sei sicuro di voler Cancellare questi Resi ?";
inline constexpr const char* kTitoloResi = "Cancellazione Resi";

// The operator number typed on a menu (the receipts menu reads its receipt number the same
// way).
using lookup::numeroOperatore;

// Asks `question` (Yes/No, question icon, No as default) and runs `empty` on Yes.
void askToEmpty(ui::Form& f, std::string question, std::string title, std::function<void()> empty);

// Deletes every row of the query, row by row through a recordset, in one transaction: a
// failure half-way leaves the table as it was.
void emptyTable(ui::Session& s, std::string_view windowsPath, std::string_view jetSql);

}  // namespace menu
}  // namespace negozio::app
