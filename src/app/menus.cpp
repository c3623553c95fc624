/*
 * Maps each menu screen name to a factory that builds its form, and provides the helpers the menus
 * share: fonts, title bars, opening a screen only when it is registered, a Yes/No confirmation,
 * and deleting the rows of a query in one transaction.
 */
#include "app/menus.h"

#include <memory>

#include "app/mirt07.h"
#include "app/quova01.h"
#include "app/quova01b.h"
#include "app/quova01f.h"
#include "app/quova01r.h"
#include "app/quova04.h"
#include "app/quova07.h"
#include "app/quovaf.h"
#include "basic/regional.h"
#include "basic/text.h"
#include "data/connection.h"
#include "data/database.h"
#include "state/schermi.h"
#include "ui/colours.h"
#include "ui/form.h"
#include "ui/session.h"

namespace negozio::app {

void registerMenus(ui::Session& s) {
  s.registerForm(schermi::quova01, [](ui::Session& s) { return std::make_unique<Quova01>(s); });
  s.registerForm(schermi::quova01b, [](ui::Session& s) { return std::make_unique<Quova01b>(s); });
  s.registerForm(schermi::quova01r, [](ui::Session& s) { return std::make_unique<Quova01r>(s); });
  s.registerForm(schermi::quovaf, [](ui::Session& s) { return std::make_unique<Quovaf>(s); });
  s.registerForm(schermi::mirt07, [](ui::Session& s) { return std::make_unique<Mirt07>(s); });
  s.registerForm(schermi::quova01f, [](ui::Session& s) { return std::make_unique<Quova01f>(s); });
  s.registerForm(schermi::quova07, [](ui::Session& s) { return std::make_unique<Quova07>(s); });
  s.registerForm(schermi::quova04, [](ui::Session& s) { return std::make_unique<Quova04>(s); });
}

namespace menu {

void touchFont(std::initializer_list<ui::Control*> controls, double size) {
  // Each control gets the same bold Arial Black at the given size.
  for (ui::Control* c : controls) c->setFont({"Arial Black", size, true});
}

void titleBar(ui::Control& title) {
  title.setBackColour(ui::kLightYellow);
  title.setFont({"Arial Black", 12, true});
}

void open(ui::Session& s, std::string_view name) {
  // An unregistered name is ignored rather than shown.
  if (s.isRegistered(name)) s.show(name);
}

void askToEmpty(ui::Form& f, std::string question, std::string title, std::function<void()> empty) {
  // The callback owns `empty` by move and runs it only on a Yes answer.
  f.ask(std::move(question), std::move(title), ui::Icon::Question,
        [empty = std::move(empty)](bool yes) {
          if (yes) empty();
        });
}

void emptyTable(ui::Session& s, std::string_view windowsPath, std::string_view jetSql) {
  // The Windows path is resolved under the session's data root before the database is opened.
  auto db = s.engine().open(s.root().database(windowsPath));
  data::Transaction tx(db->connection());
  auto rs = db->openRecordset(jetSql);
  // moveFirst is called only when the query returned rows.
  if (!rs->eof()) rs->moveFirst();
  // Deletes the current row, then moves on until end of file; the commit below runs only once
  // every row is gone.
  while (!rs->eof()) {
    rs->del();
    rs->moveNext();
  }
  tx.commit();
}

}  // namespace menu
}  // namespace negozio::app
