// The clipboard, for text: Qt's clipboard (shared between programs under X) when a Qt
// application runs, the layer's own otherwise.
#pragma once
#include <string>
#include "platform/types.h"
#include "platform/window.h"

namespace platform {

constexpr UINT CF_TEXT = 1;

// One owner at a time: false while another window holds it open.
K8_PLATFORM_API bool OpenClipboard(HWND owner);
K8_PLATFORM_API bool CloseClipboard();
// Needs the clipboard open.
K8_PLATFORM_API bool EmptyClipboard();
// CF_TEXT data; needs the clipboard open.
K8_PLATFORM_API bool SetClipboardText(const std::string& text);
// False when the clipboard holds no text (it need not be open).
K8_PLATFORM_API bool GetClipboardText(std::string* text);
K8_PLATFORM_API bool IsClipboardFormatAvailable(UINT format);

}  // namespace platform
