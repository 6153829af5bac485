// Ordinals 113, 120 and 122: the tool bar band and the per-window set-up of its colours.
#include <algorithm>
#include <map>

#include "K8LIB200.h"
#include "platform/gdi.h"
#include "window_checks.h"

using namespace platform;

namespace {

constexpr int kMaxShade = 100;

// Shade percentages set up per window by K8_BEGINDECORATION. Entries of windows that were
// destroyed without K8_ENDDECORATION are dropped when met.
std::map<HWND, int>& Shades() {
  static std::map<HWND, int> shades;
  return shades;
}

int ShadeOf(HWND window) {
  auto& shades = Shades();
  auto found = shades.find(window);
  if (found == shades.end()) return 0;
  if (!IsWindow(window)) {
    shades.erase(found);
    return 0;
  }
  return found->second;
}

// Each channel moved percent of the way towards target (0 black, 255 white).
COLORREF Towards(COLORREF color, int target, int percent) {
  auto channel = [&](int value) { return value + (target - value) * percent / kMaxShade; };
  return RGB(channel(GetRValue(color)), channel(GetGValue(color)), channel(GetBValue(color)));
}

void Line(HDC dc, COLORREF color, int x0, int y, int x1) {
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ previous = SelectObject(dc, pen);
  MoveToEx(dc, x0, y, nullptr);
  LineTo(dc, x1, y);
  SelectObject(dc, previous);
  DeleteObject(pen);
}

}  // namespace

extern "C" {

K8LIB_API int16_t K8_DRAWBAND(K8LIB_HANDLE window, K8LIB_HANDLE dc, int16_t style,
                              int16_t height) {
  if (!k8lib::IsWindowOfClass(window) || dc == 0 || height < 3) return 0;
  if (style != K8LIB_BAND_RAISED && style != K8LIB_BAND_SUNKEN) return 0;
  RECT client;
  GetClientRect(window, &client);
  RECT band{0, 0, client.right, height};

  COLORREF faceColor = GetSysColor(COLOR_BTNFACE);
  int shade = ShadeOf(window);
  COLORREF light = shade ? Towards(faceColor, 255, shade) : GetSysColor(COLOR_BTNHIGHLIGHT);
  COLORREF dark = shade ? Towards(faceColor, 0, shade) : GetSysColor(COLOR_BTNSHADOW);
  if (style == K8LIB_BAND_SUNKEN) std::swap(light, dark);

  HBRUSH face = CreateSolidBrush(faceColor);
  if (FillRect(dc, &band, face) == 0) {
    DeleteObject(face);
    return 0;
  }
  DeleteObject(face);
  Line(dc, light, 0, 0, band.right);
  Line(dc, dark, 0, height - 2, band.right);
  Line(dc, RGB(0, 0, 0), 0, height - 1, band.right);
  return 1;
}

K8LIB_API int16_t K8_BEGINDECORATION(K8LIB_HANDLE window, int16_t shade) {
  if (!k8lib::IsWindowOfClass(window) || shade < 1 || shade > kMaxShade) return 0;
  Shades()[window] = shade;
  return 1;
}

K8LIB_API int16_t K8_ENDDECORATION(K8LIB_HANDLE window) {
  return Shades().erase(window) > 0 ? 1 : 0;
}

}  // extern "C"
