// Message boxes. Three forms, tried in order:
//  1. a test hook, when installed: it records the box and returns the scripted answer;
//  2. a Qt message box, when a GUI application runs (or the presenter installed in its place);
//     the program's messages are dispatched while it is open;
//  3. otherwise a line on stderr, "K8 MessageBox [<caption>]: <text>" with line breaks written as
//     " | ", answered by the default button or by the setting K8_MSGBOX_ANSWER (ok, cancel,
//     yes, no, retry, abort, ignore) when the box has that button.
#pragma once
#include <functional>
#include <string>
#include "platform/types.h"

namespace platform {

// Styles (the Windows values).
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONASTERISK = 0x0040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x00F0;
constexpr UINT MB_DEFBUTTON1 = 0x0000;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_DEFBUTTON3 = 0x0200;
constexpr UINT MB_DEFMASK = 0x0F00;
constexpr UINT MB_APPLMODAL = 0x0000;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;

// Answers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

struct MessageBoxCall {
  HWND owner;
  std::string text;
  std::string caption;
  UINT style;
};

// The hook returns the answer; install an empty function to remove it.
using MessageBoxHook = std::function<int(const MessageBoxCall&)>;
K8_PLATFORM_API void SetMessageBoxHook(MessageBoxHook hook);

// Replaces the GUI form (the Qt message box), for programs that show boxes their own way.
using MessageBoxPresenter = std::function<int(const MessageBoxCall&)>;
K8_PLATFORM_API void SetMessageBoxPresenter(MessageBoxPresenter presenter);

K8_PLATFORM_API int MessageBox(HWND owner, const std::string& text, const std::string& caption,
                               UINT style);
// A beep when a GUI application runs; nothing otherwise.
K8_PLATFORM_API void MessageBeep(UINT type);

// The answer a box of this style gives without a person: its default button, or the answer
// named by K8_MSGBOX_ANSWER when the box has that button.
K8_PLATFORM_API int DefaultMessageBoxAnswer(UINT style);
// The stable one-line console form of a box.
K8_PLATFORM_API std::string ConsoleMessageBoxLine(const std::string& caption, const std::string& text);

}  // namespace platform
