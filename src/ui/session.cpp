/*
 * Keeps one terminal's screens. Named factories build forms on demand, and loaded forms live in
 * forms_ from back to front, with the front one last. The focus and a queue of message boxes are
 * kept alongside them. dispatch takes the recursive mutex and refuses any event that arrives while
 * a dialog waits, or whose target is closed, hidden, disabled or covered; otherwise apply brings
 * the form forward, moves the focus, delivers typed text and calls the control's handler. Handler
 * code runs inside guarded, which turns an escaping exception into a log line and a critical
 * message box, and frees forms unloaded meanwhile when the outermost call ends.
 */
#include "ui/session.h"

#include <algorithm>
#include <iostream>

#include "basic/errors.h"
#include "basic/regional.h"
#include "basic/text.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/text_box.h"
#include "ui/ui_error.h"

namespace negozio::ui {

// terminal_ copies the name before modulo1_ receives the moved string; this depends on terminal_
// being declared before modulo1_, since members are initialised in declaration order.
Session::Session(std::string terminalName, platform::DataRoot root,
                 std::shared_ptr<platform::Clock> clock)
    : terminal_(terminalName),
      modulo1_(std::move(terminalName)),
      root_(std::move(root)),
      clock_(std::move(clock)) {}

// Forms go first: their controls and continuations refer to the session.
Session::~Session() {
  // Raw pointers into the forms are cleared before any form is destroyed, so no later teardown
  // step can reach a freed form through them.
  active_ = nullptr;
  focus_ = nullptr;
  dialogs_.clear();
  forms_.clear();
  closed_.clear();
}

void Session::log(const std::string& line) const {
  // A logged line reads like "CASSA1 <short date> <time> text", stamped from the session's clock.
  const DateTime now = clock_->now();
  const std::string stamped =
      terminal_ + " " + regional::shortDate(now) + " " + regional::timeOfDay(now) + " " + line;
  if (log_)
    log_(stamped);
  else
    std::cerr << stamped << '\n';
}

// Registering a name again replaces its factory in place; a new name is appended.
void Session::registerForm(std::string name, FormFactory factory) {
  for (auto& [n, f] : factories_)
    if (n == name) {
      f = std::move(factory);
      return;
    }
  factories_.emplace_back(std::move(name), std::move(factory));
}

bool Session::isRegistered(std::string_view name) const {
  return std::any_of(factories_.begin(), factories_.end(),
                     [&](const auto& f) { return f.first == name; });
}

// If the main form cannot be created, guarded reports it, and with no form visible ended() becomes
// true at once.
EventResult Session::start(std::string_view mainForm) {
  std::lock_guard lock(mutex_);
  started_ = true;
  return guarded(std::string(mainForm), [&] { show(mainForm); });
}

bool Session::ended() const {
  // ended() is false before start even though no form exists yet.
  return started_ &&
         std::none_of(forms_.begin(), forms_.end(), [](const auto& f) { return f->visible(); });
}

// ---- forms -------------------------------------------------------------------------------

Form* Session::form(std::string_view name) const {
  for (const auto& f : forms_)
    if (f->name() == name) return f.get();
  return nullptr;
}

std::vector<Form*> Session::forms() const {
  std::vector<Form*> r;
  for (const auto& f : forms_) r.push_back(f.get());
  return r;
}

Form& Session::load(std::string_view name) {
  // An already loaded form is returned as is; its load handler does not run again.
  if (Form* f = form(name)) return *f;
  auto it = std::find_if(factories_.begin(), factories_.end(),
                         [&](const auto& f) { return f.first == name; });
  if (it == factories_.end()) throw UiError("Maschera " + std::string(name) + " inesistente");
  // Copied: a load handler may register forms and move the registry.
  FormFactory factory = it->second;
  std::unique_ptr<Form> made = factory(*this);
  // A factory that returns null, or a form with another name, is an error.
  if (!made || made->name() != name)
    throw UiError("Maschera " + std::string(name) + ": costruita con un altro nome");
  Form& f = *made;
  // The form is stored before its load handler runs, so form(name) finds it during the handler and
  // after the handler throws.
  forms_.push_back(std::move(made));
  if (f.load_) f.load_();
  return f;
}

// show(name) first loads the form if needed, then shows it.
Form& Session::show(std::string_view name) {
  Form* f = form(name);
  if (!f) {
    try {
      f = &load(name);
    } catch (...) {
      // A screen whose load failed is still shown, so the operator can go on or leave.
      if (Form* half = form(name)) show(*half);
      // The exception still reaches the caller, normally guarded, which reports it.
      throw;
    }
  }
  // A form unloaded by its own load handler is kept alive in closed_ but reports loaded() false,
  // so it is not shown.
  if (f->loaded()) show(*f);
  return *f;
}

void Session::hide(std::string_view name) {
  if (Form* f = form(name)) hide(*f);
}

void Session::unload(std::string_view name) {
  if (Form* f = form(name)) unload(*f);
}

void Session::show(Form& f) {
  f.visible_ = true;
  // Showing the form that is already active only makes it visible.
  if (active_ != &f) activate(f);
}

void Session::hide(Form& f) {
  f.visible_ = false;
  // Hiding the front form passes activation to the frontmost form still visible.
  if (active_ == &f) activateTop();
}

void Session::unload(Form& f) {
  // The unload handler runs first and may itself unload the form, which the search below detects.
  if (f.unload_) f.unload_();
  auto it =
      std::find_if(forms_.begin(), forms_.end(), [&](const auto& p) { return p.get() == &f; });
  if (it == forms_.end()) return;  // the unload handler closed it already
  f.loaded_ = false;
  f.visible_ = false;
  // The focus is dropped directly, without lostFocus, because moveFocus only calls lostFocus on a
  // form that is still loaded.
  if (focus_ && &focus_->form() == &f) focus_ = nullptr;
  // Kept alive until the current event ends: the caller may be one of the form's own
  // handlers, or a test still holding it.
  closed_.push_back(std::move(*it));
  forms_.erase(it);
  if (active_ == &f) activateTop();
}

void Session::activate(Form& f) {
  auto it =
      std::find_if(forms_.begin(), forms_.end(), [&](const auto& p) { return p.get() == &f; });
  // The form is rotated to the front: with A,B,C, activating A gives B,C,A.
  if (it != forms_.end()) std::rotate(it, it + 1, forms_.end());
  active_ = &f;
  if (f.activate_) f.activate_();
  // The activate handler may have brought another form forward; the focus is moved only if this
  // form is still the active one.
  if (active_ == &f) moveFocus(f.focusTarget());
}

void Session::activateTop() {
  for (auto it = forms_.rbegin(); it != forms_.rend(); ++it)
    if ((*it)->visible()) return activate(**it);
  active_ = nullptr;
  moveFocus(nullptr);
}

// ---- focus -------------------------------------------------------------------------------

std::string Session::focusName() const {
  return focus_ ? focus_->path() : std::string();
}

void Session::setFocus(Control& c) {
  if (!c.canTakeFocus())
    throw UiError("Impossibile dare lo stato attivo a " + c.path() +
                  ": controllo nascosto, disattivato o che non lo riceve");
  Form& f = c.form();
  // The form remembers the control even when the focus cannot move yet.
  f.focus_ = &c;
  // A form not yet shown (its load handler is running) gives the focus when it comes forward.
  if (!f.visible()) return;
  if (active_ != &f)
    activate(f);
  else
    moveFocus(&c);
}

void Session::moveFocus(Control* c) {
  if (focus_ == c) return;
  // Focus handlers that keep sending the focus to each other would never end.
  if (focusDepth_ >= 32)
    throw UiError("Lo stato attivo passa da un controllo all'altro senza fine");
  // Depth decrements the counter on every exit, including when a handler throws.
  struct Depth {
    int& d;
    ~Depth() { --d; }
  } depth{++focusDepth_};
  Control* old = focus_;
  focus_ = c;
  // The new control's form records it as its own focus too.
  if (c) c->form().focus_ = c;
  if (old && old->form().loaded()) old->lostFocus();
  // If lostFocus sent the focus elsewhere, focus_ no longer equals c and c gets no gotFocus.
  if (c && focus_ == c) c->gotFocus();
}

// ---- message boxes -----------------------------------------------------------------------

void Session::msgBox(std::string text, std::string title, Icon icon) {
  queue(Dialog{std::move(text), std::move(title), icon, Buttons::Ok, "ok", {}, {}, false});
}

void Session::ask(std::string text, std::string title, Icon icon,
                  std::function<void(bool yes)> then) {
  // A question defaults to "no", so an empty answer calls then(false).
  queue(Dialog{
      std::move(text), std::move(title), icon, Buttons::YesNo, "no", std::move(then), {}, false});
}

void Session::queue(Dialog d) {
  dialogs_.push_back(std::move(d));
}

EventResult Session::answer(const Event& e) {
  // Only the oldest waiting dialog can be answered.
  if (dialogs_.empty()) return refuse("Nessun messaggio in attesa di risposta");
  const Dialog& d = dialogs_.front();
  std::string a = e.text.value_or("");
  if (a.empty()) a = d.defaultButton;
  // An Ok box accepts only "ok"; a question accepts only "yes" or "no".
  const bool valid = d.buttons == Buttons::Ok ? a == "ok" : a == "yes" || a == "no";
  if (!valid)
    return refuse("Risposta \"" + a + "\" non valida per il messaggio \"" + d.text + "\"");
  // The dialog leaves the queue before its continuation runs, so any dialog the continuation
  // queues waits behind the ones already pending.
  Dialog done = std::move(dialogs_.front());
  dialogs_.pop_front();
  if (!done.then) return {};
  // A dialog tied to an owner that has expired is dropped with a log line instead of running its
  // continuation.
  if (done.hasOwner && done.owner.expired()) {
    log("Risposta a \"" + done.text + "\" ignorata: la maschera che l'ha chiesta è chiusa");
    return {};
  }
  return guarded("risposta a \"" + done.text + "\"", [&] { done.then(a == "yes"); });
}

// ---- events ------------------------------------------------------------------------------

EventResult Session::refuse(std::string why) {
  return EventResult{false, false, std::move(why)};
}

EventResult Session::dispatch(const Event& e) {
  std::lock_guard lock(mutex_);
  // Answers are checked first, since every other event is refused while a dialog waits.
  if (e.type == EventType::Answer) return answer(e);
  if (const Dialog* d = pendingDialog())
    return refuse("Evento rifiutato: rispondere prima al messaggio \"" + d->text + "\"");
  Form* f = form(e.form);
  if (!f || !f->visible()) return refuse("Maschera " + e.form + " non aperta");
  Control* c = f->find(e.control);
  if (!c) return refuse("Controllo " + e.form + "." + e.control + " inesistente");
  if (!c->shown() || !c->active())
    return refuse("Controllo " + c->path() + " nascosto o disattivato");
  if (covered(*c)) return refuse("Controllo " + c->path() + " coperto da un'altra maschera");
  if (e.type == EventType::Change) {
    auto* t = dynamic_cast<TextBox*>(c);
    if (!t) return refuse("Controllo " + c->path() + ": non contiene testo");
    if (t->locked()) return refuse("Controllo " + c->path() + ": bloccato, non si scrive");
  }
  if (e.type == EventType::Focus && !c->focusable())
    return refuse("Controllo " + c->path() + ": non riceve lo stato attivo");
  if (e.type == EventType::KeyDown && e.key.empty())
    return refuse("Controllo " + c->path() + ": tasto mancante");
  // A missing coordinate takes the grid's current one; on a 5-row grid, row 5 is refused.
  if (auto* g = dynamic_cast<Grid*>(c); g && (e.row || e.col)) {
    const int r = e.row.value_or(g->row()), col = e.col.value_or(g->col());
    if (r < 0 || r >= g->rows() || col < 0 || col >= g->cols())
      return refuse("Griglia " + c->path() + ": cella " + std::to_string(r) + "," +
                    std::to_string(col) + " inesistente");
  }
  return apply(*f, *c, e);
}

// Forms are drawn from the top left corner, each as large as its design or as the visible
// controls it holds beyond it (the page grows a form to show them).
bool Session::covered(const Control& c) const {
  // The control's rectangle in its form's coordinates.
  const int left = c.formLeft(), top = c.formTop();
  const int right = left + c.width(), bottom = top + c.height();
  auto it = std::find_if(forms_.begin(), forms_.end(),
                         [&](const auto& p) { return p.get() == &c.form(); });
  if (it == forms_.end()) return false;
  // Only forms after the control's own form in forms_ are in front of it.
  for (++it; it != forms_.end(); ++it) {
    const Form& above = **it;
    if (!above.visible()) continue;
    int width = above.design().width, height = above.design().height;
    for (const Control* x : above.controls()) {
      // Only visible top-level controls widen a form; controls inside a container do not.
      if (x->parent() || !x->visible()) continue;
      width = std::max(width, x->left() + x->width());
      height = std::max(height, x->top() + x->height());
    }
    // The whole rectangle must fit inside one front form. A control at 10,10 sized 50x20 reaches
    // 60,30, so a 100x40 form covers it; two forms that overlap it only together do not.
    if (left >= 0 && top >= 0 && right <= width && bottom <= height) return true;
  }
  return false;
}

EventResult Session::apply(Form& f, Control& c, const Event& e) {
  const std::string where = c.path() + " (" + eventTypeName(e.type) + ")";
  return guarded(where, [&] {
    // As under a pointer: the touched form comes forward with the touched control taking
    // the focus, then what was typed arrives, then the control's handler runs.
    if (c.canTakeFocus()) f.focus_ = &c;
    if (active_ != &f)
      activate(f);
    else if (c.canTakeFocus())
      moveFocus(&c);
    // Text sent with any kind of event reaches a text box before the handler, and typed runs the
    // change handler if the text differs.
    if (auto* t = dynamic_cast<TextBox*>(&c); t && e.text) t->typed(*e.text);
    if (e.type == EventType::Focus) return;
    if (auto* g = dynamic_cast<Grid*>(&c); g && (e.row || e.col))
      g->touch(e.row.value_or(g->row()), e.col.value_or(g->col()));
    switch (e.type) {
      case EventType::Click:
        // The box is toggled before its click handler, so the handler reads the new state.
        if (auto* box = dynamic_cast<CheckBox*>(&c)) box->setChecked(!box->checked());
        c.click();
        break;
      case EventType::DblClick:
        c.dblClick();
        break;
      case EventType::Enter:
        c.enter();
        break;
      case EventType::KeyDown:
        c.keyDown(e.key);
        break;
      case EventType::Change:
        break;  // the text applied above ran the change handler
      case EventType::Focus:
      case EventType::Answer:
        break;
    }
  });
}

namespace {

bool writtenForOperator(const std::exception& ex) {
  // These four types carry messages written for the operator.
  return dynamic_cast<const ConversionError*>(&ex) || dynamic_cast<const OverflowError*>(&ex) ||
         dynamic_cast<const NullValueError*>(&ex) || dynamic_cast<const UiError*>(&ex);
}

}  // namespace

EventResult Session::guarded(const std::string& where, const std::function<void()>& fn) {
  EventResult result;
  std::string what;
  std::string shown;  // what the operator reads, when it is not `what` itself
  // guarded may nest, for example when a handler shows a form through start.
  ++depth_;
  try {
    fn();
  } catch (const DatabaseError& ex) {
    // The database's own text names statements and files: the log keeps it.
    result.failed = true;
    what = ex.what();
    shown = kErroreArchivio;
  } catch (const FileError& ex) {
    result.failed = true;
    what = ex.what();
    shown = kErroreFile;
  } catch (const std::exception& ex) {
    result.failed = true;
    what = ex.what();
    // Our own failures speak Italian and name the value (cut: it may be very long); a
    // library's text is for the log only.
    shown = writtenForOperator(ex) ? "Errore: " + text::left(what, 200) : kErroreImprevisto;
  } catch (...) {
    result.failed = true;
    what = "errore non previsto";
  }
  // Unloaded forms are freed only after the outermost handler returns, because an inner handler
  // may still be running on them.
  if (--depth_ == 0) closed_.clear();
  if (result.failed) {
    result.error = what;
    log("errore in " + where + ": " + what);
    // The error box is queued, so every further event is refused until the operator answers it.
    msgBox(shown.empty() ? "Errore: " + what : shown, where, Icon::Critical);
  }
  return result;
}

}  // namespace negozio::ui
