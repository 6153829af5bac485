// Drawing a bitmap resource over a window with a transparency mask, by AND and OR blits on a
// work bitmap so that the window never shows a half-drawn picture.
#include "bindings/busy_window.h"
#include "platform/gdi.h"

namespace k8::bindings {

using namespace platform;

// Combines a picture with what the target window already shows, so that only the opaque pixels
// change. The mask is white where the window shows through, and comes from the mask resource or,
// when none is named or loaded, from the pixels that equal the background colour. For an opaque
// pixel the mask clears the window's copy and the inverse keeps the picture; for a transparent one
// the reverse happens, and the OR joins both. A negative width or height takes the picture's own
// size. A picture that fails to load ends the call before any other resource is taken.
void DrawTransparentBitmap(HWND target, const char* bitmapName, const char* maskName, int x, int y,
                           int width, int height, COLORREF background) {
  HBITMAP picture = LoadBitmap(0, bitmapName);
  if (picture == 0) return;
  HBITMAP loadedMask = maskName && *maskName ? LoadBitmap(0, maskName) : 0;
  BITMAP info;
  GetObject(picture, sizeof info, &info);
  if (width < 0) width = info.bmWidth;
  if (height < 0) height = info.bmHeight;

  // Pending painting is finished first, because the window's current pixels are copied below as
  // the backdrop.
  UpdateWindow(target);
  HDC dc = GetDC(target);
  HDC source = CreateCompatibleDC(dc);
  HDC image = CreateCompatibleDC(dc);
  HDC mask = CreateCompatibleDC(dc);
  HDC inverse = CreateCompatibleDC(dc);
  HDC work = CreateCompatibleDC(dc);
  HBITMAP imageBits = CreateCompatibleBitmap(dc, width, height);
  HBITMAP maskBits = CreateBitmap(width, height, 1, 1, nullptr);
  HBITMAP inverseBits = CreateBitmap(width, height, 1, 1, nullptr);
  HBITMAP workBits = CreateCompatibleBitmap(dc, width, height);
  HGDIOBJ oldSource = SelectObject(source, picture);
  HGDIOBJ oldImage = SelectObject(image, imageBits);
  HGDIOBJ oldMask = SelectObject(mask, maskBits);
  HGDIOBJ oldInverse = SelectObject(inverse, inverseBits);
  HGDIOBJ oldWork = SelectObject(work, workBits);

  BitBlt(image, 0, 0, width, height, source, 0, 0, SRCCOPY);
  if (loadedMask) {
    SelectObject(source, loadedMask);
    BitBlt(mask, 0, 0, width, height, source, 0, 0, SRCCOPY);
  } else {
    // Pixels of the background colour become white (transparent) in the mask.
    const COLORREF oldBk = SetBkColor(image, background);
    BitBlt(mask, 0, 0, width, height, image, 0, 0, SRCCOPY);
    // The default white has to return before the AND below: a one-bit source blitted into a colour
    // context takes its 1 bits from that context's background colour.
    SetBkColor(image, oldBk);
  }
  BitBlt(inverse, 0, 0, width, height, mask, 0, 0, NOTSRCCOPY);
  BitBlt(work, 0, 0, width, height, dc, x, y, SRCCOPY);
  BitBlt(work, 0, 0, width, height, mask, 0, 0, SRCAND);
  BitBlt(image, 0, 0, width, height, inverse, 0, 0, SRCAND);
  BitBlt(work, 0, 0, width, height, image, 0, 0, SRCPAINT);
  BitBlt(dc, x, y, width, height, work, 0, 0, SRCCOPY);

  // The old objects go back first, since GDI does not delete a bitmap that is still selected into
  // a context.
  SelectObject(source, oldSource);
  SelectObject(image, oldImage);
  SelectObject(mask, oldMask);
  SelectObject(inverse, oldInverse);
  SelectObject(work, oldWork);
  for (HDC context : {source, image, mask, inverse, work}) DeleteDC(context);
  for (HBITMAP bitmap : {imageBits, maskBits, inverseBits, workBits, picture, loadedMask}) {
    if (bitmap) DeleteObject(bitmap);
  }
  ReleaseDC(target, dc);
}

}  // namespace k8::bindings
