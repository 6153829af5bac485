// Running Qt's own dialogs (message boxes, file and print dialogs) inside the program's message
// loop.
#include <QDialog>

#include "platform/message_queue.h"
#include "window/window_internal.h"

namespace platform::detail {

bool RunQtDialog(QDialog* dialog) {
  // The loop looks at the dialog after each message, so closing it posts one.
  QObject::connect(dialog, &QDialog::finished, dialog, [] { PostMessage(0, WM_NULL, 0, 0); });
  dialog->setWindowModality(Qt::ApplicationModal);
  dialog->show();
  while (dialog->isVisible()) {
    MSG msg;
    int got = GetMessage(&msg, 0, 0, 0);
    if (got == 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      dialog->reject();
      return false;
    }
    if (got < 0) break;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return true;
}

}  // namespace platform::detail
