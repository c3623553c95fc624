#pragma once
// Message boxes. They never block a thread: an OK box is queued and the handler goes on; a
// Yes/No question carries the rest of the handler as a continuation. While one is pending
// the session accepts only its answer, so the outcome is that of a blocking box.
#include <functional>
#include <memory>
#include <string>

namespace negozio::ui {

enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Buttons { Ok, YesNo };

// "none", "critical", "question", "exclamation", "information"; "ok", "yesno".
const char* iconName(Icon icon);
const char* buttonsName(Buttons buttons);

struct Dialog {
  std::string text;
  std::string title;
  Icon icon = Icon::None;
  Buttons buttons = Buttons::Ok;
  std::string defaultButton = "ok";  // "ok"; "no" for the questions before deletions
  std::function<void(bool yes)> then;
  // Set when a form asked: the continuation runs only while that form is still open.
  std::weak_ptr<int> owner;
  bool hasOwner = false;
};

}  // namespace negozio::ui
