// Redrawing of a list or combo box switched off for the length of a fill, and on again
// whichever way the fill ends.
#pragma once
#include "platform/window.h"

namespace k8::bindings {

class RedrawOff {
 public:
  explicit RedrawOff(platform::HWND control) : control_(control) {
    platform::SendMessage(control_, platform::WM_SETREDRAW, 0, 0);
  }
  ~RedrawOff() { platform::SendMessage(control_, platform::WM_SETREDRAW, 1, 0); }
  RedrawOff(const RedrawOff&) = delete;
  RedrawOff& operator=(const RedrawOff&) = delete;

 private:
  platform::HWND control_;
};

}  // namespace k8::bindings
