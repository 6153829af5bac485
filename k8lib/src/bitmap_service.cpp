// Ordinal 23: a bitmap painted over a button's face.
#include <algorithm>

#include "K8LIB200.h"
#include "platform/gdi.h"
#include "window_checks.h"

using namespace platform;

namespace {

// Where a side of the bitmap starts on the face: centred, or at 0.
int Origin(int faceSize, int bitmapSize, bool centred) {
  return centred ? (faceSize - bitmapSize) / 2 : 0;
}

}  // namespace

extern "C" K8LIB_API int16_t K8_PAINTBUTTONBITMAP(K8LIB_HANDLE button, K8LIB_HANDLE bitmap,
                                                  int32_t placement, uint32_t rop) {
  if (!k8lib::IsWindowOfClass(button, "BUTTON")) return 0;
  BITMAP info;
  if (GetObject(bitmap, sizeof(info), &info) != sizeof(info)) return 0;

  RECT face;
  GetClientRect(button, &face);
  int x = Origin(face.Width(), info.bmWidth, placement & K8LIB_CENTER_HORIZONTALLY);
  int y = Origin(face.Height(), info.bmHeight, placement & K8LIB_CENTER_VERTICALLY);
  // Only the part of the bitmap that lies on the face is transferred.
  int sourceX = std::max(0, -x), sourceY = std::max(0, -y);
  int width = std::min(info.bmWidth - sourceX, face.Width() - std::max(0, x));
  int height = std::min(info.bmHeight - sourceY, face.Height() - std::max(0, y));

  HDC dc = GetDC(button);
  if (dc == 0) return 0;
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ previous = memory ? SelectObject(memory, bitmap) : 0;
  bool painted = previous != 0 &&
                 (width <= 0 || height <= 0 ||
                  BitBlt(dc, std::max(0, x), std::max(0, y), width, height, memory, sourceX,
                         sourceY, rop));
  if (previous) SelectObject(memory, previous);
  if (memory) DeleteDC(memory);
  ReleaseDC(button, dc);
  return painted ? 1 : 0;
}
