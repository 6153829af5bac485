// The window services of the companion library K8LIB200 that the address book calls, bound by
// ordinal. Where the loaded library does not have an ordinal, the program does the same with
// standard window calls, as the library would.
#pragma once
#include <cstdint>

#include "platform/window.h"

namespace mailbox::companion {

using platform::HBITMAP;
using platform::HDC;
using platform::HFONT;
using platform::HWND;

// Ordinal 23: paints the bitmap over the button's face (the caller deletes the bitmap).
void PaintButtonBitmap(HWND button, HBITMAP bitmap);
// Ordinal 42: closes the window as its close request does.
void CloseWindow(HWND window);
// Ordinal 43: opens the help file at the keyword's topic (HELP_KEY).
void ShowHelp(const char* helpFile, const char* keyword);
// Ordinal 47: shows the radio button as not checked.
void UncheckButton(HWND button);
// Ordinal 50: selects the whole text of an edit control.
void SelectAllText(HWND edit);
// Ordinal 61: empties a list box.
void ClearListBox(HWND listBox);
// Ordinal 103: an "Arial" font of that character height, weight and italic flag; 0 on failure.
HFONT MakeArialFont(int height, int weight, bool italic);
// Ordinal 109: runs the button's command as if it were clicked.
void ClickButton(HWND button);
// Ordinal 113: draws the toolbar band (30 pixels high) across the window's top.
void DrawToolbarBand(HWND window, HDC dc);
// Ordinals 120 and 122: per-window set-up and its undoing.
void SetUpWindow(HWND window);
void UndoWindowSetUp(HWND window);

}  // namespace mailbox::companion
