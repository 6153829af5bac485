// Clipboard text over QClipboard, or the layer's own store without a Qt application.
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "window/window_internal.h"

namespace platform {
namespace detail {
namespace {

// hasText tells an empty text that was set from no text at all. The open flag and owner gate the
// calls that change the contents.
struct ClipboardState {
  bool open = false;
  HWND owner = 0;
  std::string text;  // without a Qt application
  bool hasText = false;
};

// Created on first use and never freed, so it outlives static objects that may still use it at
// exit.
ClipboardState& Clipboard() {
  static auto* state = new ClipboardState();
  return *state;
}

QClipboard* QtClipboard() {
  // The cast fails for a plain QCoreApplication as well as for none, and both cases fall back to
  // the stored text.
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  return app ? QGuiApplication::clipboard() : nullptr;
}

}  // namespace
}  // namespace detail

bool OpenClipboard(HWND owner) {
  detail::ClipboardState& state = detail::Clipboard();
  // The same owner may open again, but opens are not counted: one CloseClipboard ends them all.
  if (state.open && state.owner != owner) return false;
  state.open = true;
  state.owner = owner;
  return true;
}

bool CloseClipboard() {
  detail::ClipboardState& state = detail::Clipboard();
  bool wasOpen = state.open;
  state.open = false;
  state.owner = 0;
  return wasOpen;
}

bool EmptyClipboard() {
  detail::ClipboardState& state = detail::Clipboard();
  if (!state.open) return false;
  state.text.clear();
  state.hasText = false;
  if (QClipboard* clipboard = detail::QtClipboard()) clipboard->clear();
  return true;
}

bool SetClipboardText(const std::string& text) {
  detail::ClipboardState& state = detail::Clipboard();
  if (!state.open) return false;
  // The store is filled even when Qt has the clipboard, though reads then go to Qt.
  state.text = text;
  state.hasText = true;
  if (QClipboard* clipboard = detail::QtClipboard()) clipboard->setText(detail::QtText(text));
  return true;
}

bool GetClipboardText(std::string* text) {
  if (QClipboard* clipboard = detail::QtClipboard()) {
    QString value = clipboard->text();
    // A null string means no text is there, while an empty one that is not null counts as text.
    if (value.isNull()) return false;
    if (text) *text = detail::AnsiText(value);
    return true;
  }
  detail::ClipboardState& state = detail::Clipboard();
  if (!state.hasText) return false;
  if (text) *text = state.text;
  return true;
}

bool IsClipboardFormatAvailable(UINT format) {
  // A null target makes the read a mere test for text.
  return format == CF_TEXT && GetClipboardText(nullptr);
}

}  // namespace platform
