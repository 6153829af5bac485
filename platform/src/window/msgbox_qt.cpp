// The GUI form of message boxes: a Qt message box (used while a Qt Widgets application runs).
#include <QMessageBox>
#include <QPushButton>

#include <map>
#include <vector>

#include "msgbox_internal.h"
#include "platform/msgbox.h"
#include "window/window_internal.h"

namespace platform {
namespace {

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

}  // namespace

// A Qt message box, while the program's messages keep being dispatched (as during a box on
// Windows). Esc answers Cancel where the box has it (or OK in an OK box).
int QtMessageBox(const MessageBoxCall& call) {
  detail::WindowRecord* owner = detail::FindWindowRecord(call.owner);
  QWidget* parent = owner && detail::QtState(owner).widget ? detail::QtState(owner).widget->window() : nullptr;
  QMessageBox box(parent);
  box.setWindowTitle(detail::QtText(call.caption));
  box.setText(detail::QtText(call.text));
  box.setIcon(IconOf(call.style));
  std::vector<int> answers = MessageBoxButtons(call.style);
  std::map<QAbstractButton*, int> answerOf;
  QPushButton* defaultButton = nullptr;
  size_t defaultIndex = (call.style & MB_DEFMASK) >> 8;
  for (size_t i = 0; i < answers.size(); ++i) {
    QPushButton* button = box.addButton(ButtonLabel(answers[i]), QMessageBox::AcceptRole);
    answerOf[button] = answers[i];
    if (i == defaultIndex || (i == 0 && !defaultButton)) defaultButton = button;
    if (answers[i] == IDCANCEL || answers.size() == 1) box.setEscapeButton(button);
  }
  box.setDefaultButton(defaultButton);
  detail::RunQtDialog(&box);
  auto it = answerOf.find(box.clickedButton());
  if (it != answerOf.end()) return it->second;
  return DefaultMessageBoxAnswer(call.style);
}

}  // namespace platform
