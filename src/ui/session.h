#pragma once
// One terminal's session: its shared record, database engine, data folder and clock, the
// forms it has loaded (in front-to-back order), the focus, and the queue of message boxes.
// Events are applied one at a time; a failure escaping a handler becomes a critical message
// and the session goes on.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "data/database.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "state/modulo1.h"
#include "ui/dialog.h"
#include "ui/event.h"
#include "ui/form.h"

namespace negozio::ui {

class Session {
 public:
  using FormFactory = std::function<std::unique_ptr<Form>(Session&)>;
  using LogSink = std::function<void(const std::string&)>;

  // What the operator reads when the archive or a file fails under a handler; the failure
  // itself (statement, file name) goes to the log.
  static constexpr const char* kErroreArchivio =
      "Errore nell'archivio dati: l'operazione non è stata eseguita. Dettagli nel registro.";
  static constexpr const char* kErroreFile =
      "Errore su un file: l'operazione non è stata eseguita. Dettagli nel registro.";
  // Any other failure whose text was not written for the operator (a library's own words).
  static constexpr const char* kErroreImprevisto =
      "Errore imprevisto: l'operazione non è stata eseguita. Dettagli nel registro.";

  Session(std::string terminalName, platform::DataRoot root,
          std::shared_ptr<platform::Clock> clock = std::make_shared<platform::SystemClock>());
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Modulo1& modulo1() { return modulo1_; }
  data::Engine& engine() { return engine_; }
  const platform::DataRoot& root() const { return root_; }
  platform::Clock& clock() const { return *clock_; }

  // Where failures are written (standard error unless replaced). Each line starts with the
  // terminal's name and the time, so the back office can tell whose failure it was.
  void setLog(LogSink sink) { log_ = std::move(sink); }
  void log(const std::string& line) const;
  const std::string& terminalName() const { return terminal_; }

  // Screens are opened by name: each registers how to create it.
  void registerForm(std::string name, FormFactory factory);
  bool isRegistered(std::string_view name) const;

  // Shows the first screen, under the same protection as an event.
  EventResult start(std::string_view mainForm);
  // True once every form has closed or been hidden after start: nothing is left to operate.
  bool ended() const;

  // Loads the form if it is not loaded (its load handler runs), makes it visible and brings
  // it forward. UiError for a name nobody registered.
  Form& show(std::string_view name);
  // Loads without showing.
  Form& load(std::string_view name);
  void hide(std::string_view name);
  void unload(std::string_view name);
  Form* form(std::string_view name) const;  // loaded form, or null
  std::vector<Form*> forms() const;         // back to front
  Form* activeForm() const { return active_; }

  Control* focus() const { return focus_; }
  std::string focusName() const;  // "form.control", empty when nothing has the focus
  void setFocus(Control& c);

  // Message boxes (see dialog.h). `then` of a question gets true for Yes.
  void msgBox(std::string text, std::string title = {}, Icon icon = Icon::None);
  void ask(std::string text, std::string title, Icon icon, std::function<void(bool yes)> then);
  const Dialog* pendingDialog() const { return dialogs_.empty() ? nullptr : &dialogs_.front(); }
  const std::deque<Dialog>& dialogs() const { return dialogs_; }  // oldest first

  // Applies one event: while a message box is pending only its answer is accepted.
  EventResult dispatch(const Event& e);

  // Held by dispatch; the page's server holds it too while it reads the state.
  std::recursive_mutex& mutex() { return mutex_; }

 private:
  friend class Form;
  void show(Form& f);
  void hide(Form& f);
  void unload(Form& f);
  void queue(Dialog d);
  void activate(Form& f);
  void activateTop();
  void moveFocus(Control* c);
  EventResult answer(const Event& e);
  EventResult apply(Form& f, Control& c, const Event& e);
  static EventResult refuse(std::string why);
  // True when a visible form in front of `c`'s form hides the whole of it.
  bool covered(const Control& c) const;
  // Runs `fn`; whatever escapes becomes a critical message naming `where`.
  EventResult guarded(const std::string& where, const std::function<void()>& fn);

  std::string terminal_;
  Modulo1 modulo1_;
  data::Engine engine_;
  platform::DataRoot root_;
  std::shared_ptr<platform::Clock> clock_;
  LogSink log_;
  std::vector<std::pair<std::string, FormFactory>> factories_;
  std::vector<std::unique_ptr<Form>> forms_;   // back to front
  std::vector<std::unique_ptr<Form>> closed_;  // unloaded during the event being handled
  Form* active_ = nullptr;
  Control* focus_ = nullptr;
  std::deque<Dialog> dialogs_;
  bool started_ = false;
  int depth_ = 0;       // nesting of guarded calls
  int focusDepth_ = 0;  // focus moves started by focus handlers
  std::recursive_mutex mutex_;
};

}  // namespace negozio::ui
