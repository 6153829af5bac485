/*
 * Shows a message box by the first route available: the hook, then the presenter, then a Qt box
 * when there is a GUI, and last a line on stderr with a default answer. The Qt box and the default
 * answer take their buttons from the same table, so both return ids that belong to the box's type.
 * The hook and the presenter sit in one process-wide state that the setters replace.
 */
#include "platform/msgbox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "platform/message_queue.h"
#include "window/window_internal.h"

namespace platform {
namespace {

struct MessageBoxState {
  MessageBoxHook hook;
  MessageBoxPresenter presenter;
};

MessageBoxState& State() {
  static MessageBoxState* state = new MessageBoxState();
  return *state;
}

// The buttons of each box type, left to right.
std::vector<int> ButtonsOf(UINT style) {
  // The default case covers plain OK boxes and unknown types alike.
  switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
  }
}

// Names must match exactly, in lower case. An unknown name gives 0, which is no button's id, so
// the caller's search finds nothing.
int AnswerNamed(const std::string& name) {
  static const std::map<std::string, int> kNames = {
      {"ok", IDOK},         {"cancel", IDCANCEL}, {"yes", IDYES},   {"no", IDNO},
      {"retry", IDRETRY},   {"abort", IDABORT},   {"ignore", IDIGNORE}};
  auto it = kNames.find(name);
  return it == kNames.end() ? 0 : it->second;
}

QString ButtonLabel(int answer) {
  switch (answer) {
    case IDCANCEL: return QStringLiteral("Cancel");
    case IDABORT: return QStringLiteral("&Abort");
    case IDRETRY: return QStringLiteral("&Retry");
    case IDIGNORE: return QStringLiteral("&Ignore");
    case IDYES: return QStringLiteral("&Yes");
    case IDNO: return QStringLiteral("&No");
    default: return QStringLiteral("OK");
  }
}

QMessageBox::Icon IconOf(UINT style) {
  switch (style & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// The GUI form: a Qt message box, while the program's messages keep being dispatched (as during
// a box on Windows). Esc answers Cancel where the box has it (or OK in an OK box).
int QtMessageBox(const MessageBoxCall& call) {
  detail::WindowRecord* owner = detail::FindWindowRecord(call.owner);
  // Uses the owner's top-level window as parent; without a known owner the box has none.
  QWidget* parent = owner && owner->widget ? owner->widget->window() : nullptr;
  QMessageBox box(parent);
  box.setWindowTitle(detail::QtText(call.caption));
  box.setText(detail::QtText(call.text));
  box.setIcon(IconOf(call.style));
  std::vector<int> answers = ButtonsOf(call.style);
  std::map<QAbstractButton*, int> answerOf;
  QPushButton* defaultButton = nullptr;
  // Turns the default-button bits into an index: MB_DEFBUTTON2 is 0x100, which gives 1.
  size_t defaultIndex = (call.style & MB_DEFMASK) >> 8;
  for (size_t i = 0; i < answers.size(); ++i) {
    // All buttons share one role, so the answer is found through answerOf by the button clicked,
    // not by role.
    QPushButton* button = box.addButton(ButtonLabel(answers[i]), QMessageBox::AcceptRole);
    answerOf[button] = answers[i];
    // The first button is taken at once and replaced if the requested index turns up, so an index
    // past the last button leaves the first as default.
    if (i == defaultIndex || (i == 0 && !defaultButton)) defaultButton = button;
    if (answers[i] == IDCANCEL || answers.size() == 1) box.setEscapeButton(button);
  }
  box.setDefaultButton(defaultButton);
  detail::RunQtDialog(&box);
  // No button may have been clicked when the dialog ends; the box then answers as it would without
  // a GUI.
  auto it = answerOf.find(box.clickedButton());
  if (it != answerOf.end()) return it->second;
  return DefaultMessageBoxAnswer(call.style);
}

}  // namespace

// An empty hook switches this route off again, since MessageBox tests it before calling; the same
// holds for the presenter.
void SetMessageBoxHook(MessageBoxHook hook) { State().hook = std::move(hook); }
void SetMessageBoxPresenter(MessageBoxPresenter presenter) {
  State().presenter = std::move(presenter);
}

// K8_MSGBOX_ANSWER wins only if the box has that button: "yes" is ignored in an OK/Cancel box,
// which then answers with its default button, or the first if the index is out of range.
int DefaultMessageBoxAnswer(UINT style) {
  std::vector<int> buttons = ButtonsOf(style);
  if (const char* setting = std::getenv("K8_MSGBOX_ANSWER"); setting && *setting) {
    int wanted = AnswerNamed(setting);
    for (int b : buttons) {
      if (b == wanted) return b;
    }
  }
  size_t index = (style & MB_DEFMASK) >> 8;
  return index < buttons.size() ? buttons[index] : buttons.front();
}

std::string ConsoleMessageBoxLine(const std::string& caption, const std::string& text) {
  std::string flat;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // Each line break becomes one separator, with "\r\n" counted once: "a\r\nb" gives "a | b".
    // This keeps the message on a single output line.
    if (c == '\r' || c == '\n') {
      flat += " | ";
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      flat += c;
    }
  }
  return "K8 MessageBox [" + caption + "]: " + flat;
}

// The text comes before the caption here, but ConsoleMessageBoxLine takes them the other way
// round.
int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT style) {
  MessageBoxCall call{owner, text, caption, style};
  MessageBoxState& state = State();
  if (state.hook) return state.hook(call);
  if (state.presenter) return state.presenter(call);
  if (detail::GuiAvailable()) return QtMessageBox(call);
  std::string line = ConsoleMessageBoxLine(caption, text);
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  return DefaultMessageBoxAnswer(style);
}

void MessageBeep(UINT) {
  if (detail::GuiAvailable()) QApplication::beep();
}

}  // namespace platform
