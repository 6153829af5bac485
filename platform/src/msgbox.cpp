// Message boxes: the test hook, the GUI form through the window layer, else one line on stderr.
#include "platform/msgbox.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "msgbox_internal.h"
#include "qt_half.h"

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

}  // namespace

// The order matters: DefaultMessageBoxAnswer counts default buttons by position in this list. An
// unknown type gets a single OK, so the list is not empty.
std::vector<int> MessageBoxButtons(UINT style) {
  switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
  }
}

namespace {

// Names must match in lower case. An unknown one gives 0, which is no button's value.
int AnswerNamed(const std::string& name) {
  static const std::map<std::string, int> kNames = {
      {"ok", IDOK},         {"cancel", IDCANCEL}, {"yes", IDYES},   {"no", IDNO},
      {"retry", IDRETRY},   {"abort", IDABORT},   {"ignore", IDIGNORE}};
  auto it = kNames.find(name);
  return it == kNames.end() ? 0 : it->second;
}

}  // namespace

void SetMessageBoxHook(MessageBoxHook hook) { State().hook = std::move(hook); }
void SetMessageBoxPresenter(MessageBoxPresenter presenter) {
  State().presenter = std::move(presenter);
}

int DefaultMessageBoxAnswer(UINT style) {
  std::vector<int> buttons = MessageBoxButtons(style);
  // The setting counts only if the box has that button: "yes" for an OK/Cancel box falls through
  // to the default button.
  if (const char* setting = std::getenv("K8_MSGBOX_ANSWER"); setting && *setting) {
    int wanted = AnswerNamed(setting);
    for (int b : buttons) {
      if (b == wanted) return b;
    }
  }
  // MB_DEFBUTTON2 is 0x100, so the shift gives index 1, which is No for MB_YESNO. An index past
  // the last button gives the first one.
  size_t index = (style & MB_DEFMASK) >> 8;
  return index < buttons.size() ? buttons[index] : buttons.front();
}

std::string ConsoleMessageBoxLine(const std::string& caption, const std::string& text) {
  std::string flat;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      flat += " | ";
      // Skips the second half of a CR LF pair, so "a\r\nb" becomes "a | b" with one separator.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      flat += c;
    }
  }
  return "K8 MessageBox [" + caption + "]: " + flat;
}

int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT style) {
  MessageBoxCall call{owner, text, caption, style};
  MessageBoxState& state = State();
  // The first answer wins: a hook keeps even the presenter from running, so tests see no window.
  if (state.hook) return state.hook(call);
  if (state.presenter) return state.presenter(call);
  const detail::QtHalf* half = detail::LoadedQtHalf();
  if (half && half->GuiAvailable()) return half->ShowMessageBox(call);
  std::string line = ConsoleMessageBoxLine(caption, text);
  std::fprintf(stderr, "%s\n", line.c_str());
  // Flushed at once, so the line is out before the caller acts on the answer.
  std::fflush(stderr);
  return DefaultMessageBoxAnswer(style);
}

void MessageBeep(UINT) {
  // Does nothing when the Qt half is not loaded.
  if (const detail::QtHalf* half = detail::LoadedQtHalf()) half->Beep();
}

}  // namespace platform
