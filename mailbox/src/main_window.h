// The main window: its class, its procedure WNDPROC_MAINWINDOW and the address lists it keeps.
#pragma once
#include <string>

#include "platform/window.h"

extern "C" __attribute__((visibility("default"))) platform::LRESULT WNDPROC_MAINWINDOW(
    platform::HWND hwnd, platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);

namespace mailbox {

// Registers "MAILBOXMainWindow Class"; false when registration fails.
bool RegisterMainWindowClass(platform::HINSTANCE instance);

// The type button of an Internet type code.
int TypeButtonId(int typeCode);

// What the main window does, for its procedure and the dialogs that act on it.
void ChooseType(platform::HWND hwnd, int typeCode);
void FillInOrder(platform::HWND hwnd, int orderButton);
void ShowSelectedAddress(platform::HWND hwnd);
void VisitAddress(platform::HWND hwnd);

// The File menu's bookmark commands (bookmark_commands.cpp).
void ImportBookmarksCommand(platform::HWND hwnd);
void ExportBookmarksCommand(platform::HWND hwnd);

// The condition "<prefix>^<text>^" for a text, or false (after telling the user, when owner is
// given) when the text holds "^", which a condition literal cannot carry.
bool LiteralCondition(const std::string& prefix, const std::string& text, std::string* out);

}  // namespace mailbox
