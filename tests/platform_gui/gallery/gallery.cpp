// The window layer's gallery: one dialog with every control kind, a window drawn through GDI,
// and a two-page printout. Used by the tests and for the screenshot in docs/.
//
//   k8_gallery                          runs until closed
//   k8_gallery --screenshot file.png    shows both windows, saves them as one picture, ends
//   k8_gallery --print file.pdf         prints the two pages into file.pdf
// (the two options combine).
#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstring>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/input.h"
#include "platform/menu.h"
#include "platform/message_queue.h"
#include "platform/msgbox.h"
#include "platform/printing.h"
#include "platform/qt_bridge.h"
#include "platform/scroll_bars.h"

using namespace platform;

namespace {

// The program shows a GDI picture in its main window and a modeless dialog full of controls beside
// it, and prints the same picture through a printer context. GalleryMain parses the options,
// registers the menu and dialog templates, creates both windows and keeps their handles in
// g_gallery, which the window procedures and the pump read. With an option given it prints or
// saves, destroys the windows and returns a status; otherwise it runs the message loop until the
// main window is destroyed. DrawGallery serves both screen and page, so its coordinates are
// logical units which the printing code scales.
constexpr int kCmdPrint = 201;
constexpr int kCmdExit = 202;
constexpr int kCmdAbout = 203;

constexpr int kEdit = 101;
constexpr int kReadOnly = 102;
constexpr int kSorted = 103;
constexpr int kPlain = 104;
constexpr int kCombo = 105;
constexpr int kComboEdit = 106;
constexpr int kCheck = 107;
constexpr int kThreeState = 108;
constexpr int kWeb = 110;
constexpr int kMail = 111;
constexpr int kFtp = 112;
constexpr int kOwnerDraw = 113;
constexpr int kScroll = 114;
constexpr int kStatus = 115;
constexpr int kApply = 116;

constexpr COLORREF kYellow = RGB(255, 255, 192);

struct Gallery {
  // GalleryMain sets this before any drawing, as DrawPictures loads its bitmaps through it.
  HINSTANCE instance = 0;
  HWND main = 0;
  HWND dialog = 0;
};
Gallery g_gallery;

// A negative height asks for that character height, a positive one for the height of the whole
// cell; the callers here all pass negative values. The caller owns the font and has to delete it
// after deselecting it.
HFONT Font(int height, int weight, bool italic, const char* face = "Arial") {
  return CreateFont(height, 0, 0, 0, weight, italic ? 255 : 0, 0, 0, 0, 0, 0, 0, 0, face);
}

// ---- the picture drawn through GDI (the window, and each printed page) ----

void DrawHeading(HDC dc, const RECT& area, const char* title) {
  HFONT bold = Font(-20, FW_BOLD, false);
  HFONT italic = Font(-13, FW_NORMAL, true);
  // Only the context's first font is kept. The later switch to italic can ignore its return value,
  // since the end goes straight back to this one.
  HGDIOBJ old = SelectObject(dc, bold);
  // This mode stays set when the function returns. The paragraph and the ruler caption set no mode
  // of their own and so draw their text with it.
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 128));
  TextOut(dc, area.left, area.top, std::string(title));
  SelectObject(dc, italic);
  SetTextColor(dc, RGB(128, 0, 0));
  TextOut(dc, area.left, area.top + 26,
          std::string("fonts, pens, brushes, bitmaps and text on Qt"));
  SelectObject(dc, old);
  DeleteObject(bold);
  DeleteObject(italic);
}

void DrawParagraph(HDC dc, RECT box) {
  HFONT font = Font(-12, FW_NORMAL, false);
  HGDIOBJ old = SelectObject(dc, font);
  SetTextColor(dc, RGB(0, 0, 0));
  FrameRect(dc, &box, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  // A margin inside the frame: the box 16, 56, 300, 110 leaves 20, 58, 296, 108 for the text.
  RECT inner{box.left + 4, box.top + 2, box.right - 4, box.bottom - 2};
  DrawText(dc,
           "DrawText breaks this paragraph at word boundaries inside its rectangle and centres "
           "every line; the &mnemonic of a menu text is underlined.",
           -1, &inner, DT_CENTER | DT_WORDBREAK);
  SelectObject(dc, old);
  DeleteObject(font);
}

void DrawShapes(HDC dc, int left, int top) {
  struct Line {
    int style;
    int width;
    COLORREF color;
  };
  const Line lines[] = {{PS_SOLID, 1, RGB(200, 0, 0)}, {PS_DOT, 1, RGB(0, 0, 0)},
                        {PS_DASH, 1, RGB(0, 128, 0)}, {PS_SOLID, 3, RGB(0, 0, 200)}};
  int y = top;
  for (const Line& line : lines) {
    // Every sample line needs its own pen, created, selected, deselected and deleted within one
    // pass.
    HPEN pen = CreatePen(line.style, line.width, line.color);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, left, y, nullptr);
    LineTo(dc, left + 120, y);
    SelectObject(dc, old);
    DeleteObject(pen);
    // The four lines lie at top, top + 10, top + 20 and top + 30, which keeps them clear of the
    // shapes that begin at top + 48.
    y += 10;
  }
  HBRUSH blue = CreateSolidBrush(RGB(160, 200, 255));
  HBRUSH green = CreateSolidBrush(RGB(120, 220, 120));
  HBRUSH orange = CreateSolidBrush(RGB(255, 180, 80));
  // As with the fonts, the first brush returned is the one to restore; after that none of the
  // three is selected and all can be deleted. The outlines use the context's own pen, since each
  // line pen was deselected above.
  HGDIOBJ oldBrush = SelectObject(dc, blue);
  Rectangle(dc, left, top + 48, left + 60, top + 98);
  SelectObject(dc, green);
  Ellipse(dc, left + 70, top + 48, left + 140, top + 98);
  SelectObject(dc, orange);
  RoundRect(dc, left + 150, top + 48, left + 210, top + 98, 16, 16);
  POINT triangle[] = {{left + 250, top + 48}, {left + 220, top + 98}, {left + 280, top + 98}};
  Polygon(dc, triangle, 3);
  SelectObject(dc, oldBrush);
  DeleteObject(blue);
  DeleteObject(green);
  DeleteObject(orange);
}

// The computer picture copied, and (on screen) drawn transparently through its mask over a
// striped ground. Printers take copies only, so the printout shows the copy alone.
void DrawPictures(HDC dc, int left, int top, bool printer) {
  HBRUSH stripe = CreateSolidBrush(RGB(255, 200, 200));
  for (int i = 0; i < 6; ++i) {
    // Stripes 5 high at a distance of 10. The six cover 55 units in height, more than the 48 of
    // the pictures drawn over them.
    RECT band{left, top + i * 10, left + 120, top + i * 10 + 5};
    FillRect(dc, &band, stripe);
  }
  DeleteObject(stripe);
  HBITMAP picture = LoadBitmap(g_gallery.instance, "GALLERY_PC");
  HBITMAP mask = LoadBitmap(g_gallery.instance, "GALLERY_PC_MASK");
  if (!picture || !mask) return;
  // Bitmaps can only be selected into memory contexts, so the picture and its mask need one each.
  HDC pictureDc = CreateCompatibleDC(dc);
  HDC maskDc = CreateCompatibleDC(dc);
  HGDIOBJ oldPicture = SelectObject(pictureDc, picture);
  HGDIOBJ oldMask = SelectObject(maskDc, mask);
  BitBlt(dc, left, top, 48, 48, pictureDc, 0, 0, SRCCOPY);
  // Transparent: destination AND mask, then OR the picture whose ground the inverted mask
  // blacked out.
  if (!printer) {
    // The mask is white around the computer. Inverted, it is black there, and the AND into the
    // picture blackens the ground, so that the final OR adds nothing outside the shape.
    BitBlt(maskDc, 0, 0, 48, 48, maskDc, 0, 0, DSTINVERT);
    BitBlt(pictureDc, 0, 0, 48, 48, maskDc, 0, 0, SRCAND);
    // Inverts the mask back, since the AND on the destination needs white where the stripes are to
    // stay.
    BitBlt(maskDc, 0, 0, 48, 48, maskDc, 0, 0, DSTINVERT);
    // Cuts a black hole in the shape of the computer into the stripes. It must come before the OR,
    // which would otherwise mix the picture with the stripes. The offset of 64 leaves 16 units
    // between the plain copy and this one.
    BitBlt(dc, left + 64, top, 48, 48, maskDc, 0, 0, SRCAND);
    BitBlt(dc, left + 64, top, 48, 48, pictureDc, 0, 0, SRCPAINT);
  }
  // The bitmaps must be out of their contexts before they are deleted. They are loaded anew for
  // each drawing, so each drawing deletes them.
  SelectObject(pictureDc, oldPicture);
  SelectObject(maskDc, oldMask);
  DeleteDC(pictureDc);
  DeleteDC(maskDc);
  DeleteObject(picture);
  DeleteObject(mask);
}

// A ruler in millimetres through MM_LOMETRIC (y upwards) from the logical point left, top.
void DrawRuler(HDC dc, int left, int top) {
  POINT origin{left, top};
  // The viewport origin is given in device units, so the point is converted while the old mapping
  // still holds. On a 600 dpi page with 96 units to the inch, left 16 becomes 100 dots; on the
  // unmapped screen it stays 16.
  LPtoDP(dc, &origin, 1);
  // Brings back the map mode, the origin and the text alignment at the end, so the caller's
  // mapping is unharmed.
  int savedDc = SaveDC(dc);
  SetMapMode(dc, MM_LOMETRIC);
  SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
  HFONT font = Font(-30, FW_NORMAL, false);  // 3 mm
  HGDIOBJ old = SelectObject(dc, font);
  MoveToEx(dc, 0, 0, nullptr);
  // One unit is a tenth of a millimetre, so 500 units are the 5 cm of the caption.
  LineTo(dc, 500, 0);
  for (int mm = 0; mm <= 50; mm += 5) {
    MoveToEx(dc, mm * 10, 0, nullptr);
    // With y pointing upwards, negative values go down. Full centimetres get ticks of 4 mm, the
    // steps between them 2 mm: 15 mm gives a short tick at x = 150.
    LineTo(dc, mm * 10, mm % 10 == 0 ? -40 : -20);
  }
  SetTextAlign(dc, TA_LEFT | TA_TOP);
  // Starts just below the longest ticks, which end at -40.
  TextOut(dc, 0, -50, std::string("0 to 5 cm in MM_LOMETRIC"));
  // The font is deselected before it is deleted; RestoreDC comes last.
  SelectObject(dc, old);
  DeleteObject(font);
  RestoreDC(dc, savedDc);
}

// The picture in screen pixels; a printer maps them onto the page.
void DrawGallery(HDC dc, bool printer, const char* title) {
  // DrawHeading uses only left and top, so the other two can be zero.
  DrawHeading(dc, RECT{16, 10, 0, 0}, title);
  DrawParagraph(dc, RECT{16, 56, 300, 110});
  DrawShapes(dc, 16, 126);
  DrawPictures(dc, 310, 56, printer);
  DrawRuler(dc, 16, 250);
}

// ---- the printout ----

bool PrintGallery(const std::string& file) {
  HDC dc = CreatePrinterDC();
  if (!dc) return false;
  DOCINFO doc;
  doc.lpszDocName = "K8 platform gallery";
  doc.lpszOutput = file;
  // StartDoc returns a positive job number on success. Pages and EndDoc are attempted only after
  // that.
  bool ok = StartDoc(dc, doc) > 0;
  if (ok && StartPage(dc) > 0) {
    // The extents below count only in a mode that lets them be chosen, so the mode has to be set
    // first.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 96, 96, nullptr);
    // Window extent 96 against the dots of one inch makes 96 logical units one inch on paper. At
    // 600 dpi a unit is 6.25 dots, and the 120 units of a sample line become 750 dots or 1.25
    // inches.
    SetViewportExtEx(dc, GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY), nullptr);
    DrawGallery(dc, true, "K8 platform gallery - page 1");
    EndPage(dc);
  }
  if (ok && StartPage(dc) > 0) {
    // Converts 11 points into dots: at 600 dpi 11 * 600 / 72 is 91.67, which MulDiv rounds to 92.
    HFONT font = Font(-MulDiv(11, GetDeviceCaps(dc, LOGPIXELSY), 72), FW_NORMAL, false);
    HGDIOBJ old = SelectObject(dc, font);
    RECT box{0, 0, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)};
    DrawText(dc,
             "K8 platform gallery - page 2\n\nThe second page of the printout: a text set with "
             "DrawText and word breaks in the printable area of the page.",
             -1, &box, DT_LEFT | DT_WORDBREAK);
    SelectObject(dc, old);
    DeleteObject(font);
    EndPage(dc);
  }
  ok = ok && EndDoc(dc) > 0;
  // Reached whether or not the job worked, so the context is released in either case.
  DeleteDC(dc);
  return ok;
}

// ---- the main window ----

LRESULT MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      DrawGallery(dc, false, "K8 platform gallery");
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_COMMAND:
      switch (CommandId(wParam)) {
        case kCmdPrint: {
          PRINTDLG pd;
          pd.hwndOwner = hwnd;
          pd.Flags = PD_RETURNDC | PD_NOSELECTION;
          if (PrintDlg(&pd)) {
            // PD_RETURNDC makes the print dialog hand over a context that the caller owns. It is
            // deleted unused, because PrintGallery creates its own.
            DeleteDC(pd.hDC);
            PrintGallery("");
          }
          return 0;
        }
        case kCmdAbout:
          MessageBox(hwnd, "The window layer of the K8 system, on Qt 6.", "About the gallery",
                     MB_OK | MB_ICONINFORMATION);
          return 0;
        case kCmdExit:
          // Leads to WM_DESTROY below, whose quit message ends the loop in GalleryMain.
          DestroyWindow(hwnd);
          return 0;
        default:
          return 0;
      }
    case WM_DESTROY:
      // Closing the main window by any route passes here, so the end of the program hangs on this
      // window and not on the dialog.
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

// ---- the dialog with every control kind ----

DialogTemplate ControlsTemplate() {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  t.cx = 250;
  t.cy = 196;
  t.caption = "Every Control";
  t.fontFace = "Helv";
  t.pointSize = 8;
  t.items = {
      {"STATIC", "&Name:", -1, SS_LEFT, 6, 8, 34, 8},
      {"EDIT", "Smith", kEdit, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 42, 6, 80, 12},
      {"STATIC", "Address:", -1, SS_LEFT, 6, 24, 34, 8},
      {"EDIT", "http://www.example.com/", kReadOnly, WS_BORDER | ES_READONLY, 42, 22, 80, 12},
      {"BUTTON", "Type", -1, BS_GROUPBOX, 128, 2, 116, 50},
      {"BUTTON", "&World Wide Web", kWeb, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 134, 12, 100,
       10},
      {"BUTTON", "&E-Mail", kMail, BS_AUTORADIOBUTTON, 134, 24, 100, 10},
      {"BUTTON", "&FTP", kFtp, BS_AUTORADIOBUTTON, 134, 36, 100, 10},
      {"STATIC", "Sorted, with tab stops:", -1, SS_LEFT, 6, 40, 116, 8},
      {"LISTBOX", "", kSorted,
       LBS_SORT | LBS_NOTIFY | LBS_USETABSTOPS | WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 6,
       50, 116, 52},
      {"STATIC", "In order:", -1, SS_LEFT, 128, 56, 116, 8},
      {"LISTBOX", "", kPlain, LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 128, 66, 116, 36},
      {"COMBOBOX", "", kCombo, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 6, 108, 116, 60},
      {"COMBOBOX", "", kComboEdit, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 128, 108, 116, 60},
      {"BUTTON", "&Favourite place", kCheck, BS_AUTOCHECKBOX | WS_TABSTOP, 6, 126, 80, 10},
      {"BUTTON", "&Visited", kThreeState, BS_AUTO3STATE | WS_TABSTOP, 90, 126, 60, 10},
      {"SCROLLBAR", "", kScroll, SBS_HORZ, 156, 126, 88, 10},
      {"STATIC", "", -1, SS_BLACKFRAME, 6, 140, 238, 1},
      {"STATIC", "GALLERY_ICON", -1, SS_ICON, 8, 146, 20, 20},
      {"STATIC", "Ready.", kStatus, SS_LEFT, 34, 150, 100, 8},
      {"STATIC", "", -1, SS_GRAYRECT, 34, 162, 100, 4},
      {"BUTTON", "", kOwnerDraw, BS_OWNERDRAW | WS_TABSTOP, 140, 146, 30, 20},
      {"BUTTON", "&Apply", kApply, BS_PUSHBUTTON | WS_TABSTOP, 6, 176, 50, 14},
      {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 140, 176, 50, 14},
      {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 194, 176, 50, 14},
  };
  return t;
}

// Runs from WM_INITDIALOG, when the controls exist. List and combo messages take their strings and
// arrays as pointers cast to LPARAM.
void FillControls(HWND dialog) {
  const char* sorted[] = {"Smith\tWeb\t12", "jones\tMail\t3", "Adams\tFTP\t7", "Brown\tNews\t1"};
  for (const char* item : sorted) {
    SendDlgItemMessage(dialog, kSorted, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  }
  const int stops[] = {40, 70};
  // The 2 is the number of entries in stops and has to follow that array. The stops line up the
  // three columns that the tabs in the items separate.
  SendDlgItemMessage(dialog, kSorted, LB_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(stops));
  // The index counts in sorted order. LBS_SORT ignores case, giving Adams, Brown, jones, Smith, so
  // 1 selects Brown and not the second string added.
  SendDlgItemMessage(dialog, kSorted, LB_SETCURSEL, 1, 0);
  for (const char* item : {"Zeta", "Alpha", "Mu"}) {
    SendDlgItemMessage(dialog, kPlain, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  }
  for (const char* item : {"World Wide Web", "Gopher", "E-Mail", "News Groups", "FTP"}) {
    SendDlgItemMessage(dialog, kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendDlgItemMessage(dialog, kComboEdit, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  }
  // This combo does not sort, so index 2 is the third string added, "E-Mail".
  SendDlgItemMessage(dialog, kCombo, CB_SETCURSEL, 2, 0);
  SetDlgItemText(dialog, kComboEdit, "typed text");
  // Checks kMail and clears the others from kWeb to kFtp, which requires the ids of the group to
  // be consecutive.
  CheckRadioButton(dialog, kWeb, kFtp, kMail);
  CheckDlgButton(dialog, kCheck, BST_CHECKED);
  CheckDlgButton(dialog, kThreeState, BST_INDETERMINATE);
  HWND bar = GetDlgItem(dialog, kScroll);
  // The range comes first, so that the position 40 falls inside it.
  SetScrollRange(bar, SB_CTL, 0, 100, true);
  SetScrollPos(bar, SB_CTL, 40, true);
}

void DrawOwnerButton(const DRAWITEMSTRUCT* dis) {
  bool pushed = dis->itemState & ODS_SELECTED;
  HBRUSH face = CreateSolidBrush(pushed ? RGB(0, 0, 160) : RGB(0, 128, 128));
  // Each call paints the whole button anew, which also wipes a focus rectangle left from an
  // earlier state.
  FillRect(dis->hDC, &dis->rcItem, face);
  DeleteObject(face);
  FrameRect(dis->hDC, &dis->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  HFONT font = Font(-11, FW_BOLD, false);
  HGDIOBJ old = SelectObject(dis->hDC, font);
  SetBkMode(dis->hDC, TRANSPARENT);
  SetTextColor(dis->hDC, RGB(255, 255, 255));
  RECT text = dis->rcItem;
  DrawText(dis->hDC, pushed ? "ON" : "GO", -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SelectObject(dis->hDC, old);
  DeleteObject(font);
  // Drawn last and set in by 3 units, since DrawFocusRect inverts what is already there and would
  // be lost under the face.
  if (dis->itemState & ODS_FOCUS) {
    RECT focus{text.left + 3, text.top + 3, text.right - 3, text.bottom - 3};
    DrawFocusRect(dis->hDC, &focus);
  }
}

BOOL ControlsProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      FillControls(hwnd);
      return 1;
    case WM_DRAWITEM:
      DrawOwnerButton(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return 1;
    case WM_HSCROLL: {
      // Here lParam packs two values: the handle of the bar in the high word and, for thumb
      // messages, the position in the low word.
      HWND bar = static_cast<HWND>(HIWORD(lParam));
      int pos = GetScrollPos(bar, SB_CTL);
      // The bar does not move by itself, so the new position is worked out here: a line is 1 and a
      // page 10, so a page down from 40 gives 50.
      if (wParam == SB_LINEDOWN || wParam == SB_PAGEDOWN) pos += wParam == SB_LINEDOWN ? 1 : 10;
      if (wParam == SB_LINEUP || wParam == SB_PAGEUP) pos -= wParam == SB_LINEUP ? 1 : 10;
      if (wParam == SB_THUMBTRACK || wParam == SB_THUMBPOSITION) pos = LOWORD(lParam);
      SetScrollPos(bar, SB_CTL, pos, true);
      // Reads the position back instead of showing pos, so the status line gives the value the bar
      // really took, even if a step led past an end of the range.
      SetDlgItemInt(hwnd, kStatus, GetScrollPos(bar, SB_CTL), false);
      return 1;
    }
    case WM_COMMAND: {
      UINT id = CommandId(wParam);
      if (CommandCode(lParam) == LBN_SELCHANGE && id == kSorted) {
        // LB_GETTEXT is given no buffer size, so this must hold the longest item with its
        // terminator. The longest ones from FillControls have 12 characters and need 13.
        char line[64] = "";
        LRESULT index = SendDlgItemMessage(hwnd, kSorted, LB_GETCURSEL, 0, 0);
        SendDlgItemMessage(hwnd, kSorted, LB_GETTEXT, static_cast<WPARAM>(index),
                           reinterpret_cast<LPARAM>(line));
        // Keeps only the first column: "Brown", tab, "News", tab, "1" becomes "Brown" in the edit.
        if (char* tab = std::strchr(line, '\t')) *tab = '\0';
        SetDlgItemText(hwnd, kEdit, line);
      }
      if (CommandCode(lParam) == BN_CLICKED && (id == IDOK || id == IDCANCEL)) {
        EndDialog(hwnd, id);
        // EndDialog merely hides a modeless dialog. Destroying the main window is what ends the
        // program, for OK and Cancel alike.
        DestroyWindow(g_gallery.main);
      }
      return 1;
    }
    default:
      return 0;
  }
}

// ---- start-up ----

void RegisterGalleryResources() {
  MenuTemplate menu;
  MenuItemTemplate file;
  file.text = "&File";
  file.popup = {{"&Print...", kCmdPrint, {}, false}, MenuSeparator(),
                {"E&xit\tAlt+F4", kCmdExit, {}, false}};
  MenuItemTemplate help;
  help.text = "&Help";
  help.popup = {{"&About...", kCmdAbout, {}, false}};
  menu.items = {file, help};
  // Both names are looked up later, by the window class and by CreateDialog, so they must match
  // there and be registered before the windows are created.
  RegisterMenuTemplate("GalleryMenu", menu);
  RegisterDialogTemplate("EVERYCONTROL", ControlsTemplate());
}

void Pump() {
  // Handling a message can cause new Qt events and the other way round, so both queues are emptied
  // in turn. The fixed number of rounds makes sure the function returns.
  for (int round = 0; round < 5; ++round) {
    QCoreApplication::processEvents();
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return;
      // The dialog gets the first look, as in the main loop; a message it has handled must not be
      // dispatched again.
      if (!IsDialogMessage(g_gallery.dialog, &msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
    }
  }
}

// Both windows side by side on one picture.
bool SaveScreenshot(const std::string& file) {
  // Lets pending layout and painting happen before the widgets are grabbed.
  Pump();
  QImage main = WidgetOfWindow(g_gallery.main)->grab().toImage();
  QImage dialog = WidgetOfWindow(g_gallery.dialog)->grab().toImage();
  constexpr int kMargin = 12;
  // Three margins across, for left, middle and right, and two down. Windows 440 and 500 wide give
  // 440 + 500 + 36 = 976.
  QImage shot(main.width() + dialog.width() + 3 * kMargin,
              std::max(main.height(), dialog.height()) + 2 * kMargin, QImage::Format_RGB32);
  shot.fill(QColor(0, 128, 128));
  QPainter painter(&shot);
  painter.drawImage(kMargin, kMargin, main);
  painter.drawImage(2 * kMargin + main.width(), kMargin, dialog);
  // The painter has to let go of the image before it is saved.
  painter.end();
  return shot.save(QString::fromStdString(file));
}

// An empty string means that the option was not given.
struct Options {
  std::string screenshot;
  std::string print;
};

Options ParseOptions(const char* commandLine) {
  Options options;
  std::vector<std::string> words;
  std::string word;
  // The terminator counts as a separator too, so the last word is stored before the loop ends.
  // Runs of spaces give no empty words, and a file name containing a space falls into two words.
  for (const char* p = commandLine; ; ++p) {
    if (*p == ' ' || *p == '\0') {
      if (!word.empty()) words.push_back(word);
      word.clear();
      if (*p == '\0') break;
    } else {
      word += *p;
    }
  }
  // Each option needs a word after it, so one standing last is ignored. Writing i + 1 on the left
  // also keeps an empty list from wrapping the unsigned size below zero.
  for (size_t i = 0; i + 1 < words.size(); ++i) {
    if (words[i] == "--screenshot") options.screenshot = words[i + 1];
    if (words[i] == "--print") options.print = words[i + 1];
  }
  return options;
}

// Returns 1 if a window cannot be set up, 2 if printing fails and 3 if the screenshot fails. If
// both of the latter fail, the 3 replaces the 2.
int GalleryMain(HINSTANCE instance, HINSTANCE, const char* commandLine, int show) {
  g_gallery.instance = instance;
  Options options = ParseOptions(commandLine);
  RegisterGalleryResources();
  WNDCLASS wc;
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = MainProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  // The class keeps using this brush for erasing, so it is not deleted here.
  wc.hbrBackground = CreateSolidBrush(kYellow);
  wc.lpszMenuName = "GalleryMenu";
  wc.lpszClassName = "K8GalleryMain";
  if (!RegisterClass(wc)) return 1;
  g_gallery.main = CreateWindow("K8GalleryMain", "K8 Gallery", WS_OVERLAPPEDWINDOW, 40, 40, 440,
                                330, 0, 0, instance, nullptr);
  if (!g_gallery.main) return 1;
  ShowWindow(g_gallery.main, show);
  UpdateWindow(g_gallery.main);
  // Created without an owner, so the dialog and the main window stand side by side as independent
  // windows.
  g_gallery.dialog = CreateDialog(instance, "EVERYCONTROL", 0, ControlsProc);
  if (!g_gallery.dialog) return 1;
  // SWP_NOSIZE makes the two zeros for the size ignored. At x = 500 the dialog clears the main
  // window, which spans 40 to 480.
  SetWindowPos(g_gallery.dialog, 0, 500, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ShowWindow(g_gallery.dialog, SW_SHOW);
  int status = 0;
  if (!options.print.empty() && !PrintGallery(options.print)) status = 2;
  if (!options.screenshot.empty()) {
    if (!SaveScreenshot(options.screenshot)) status = 3;
  }
  // Either option makes this a run without a message loop, so the windows are destroyed here and
  // the status goes straight back.
  if (!options.print.empty() || !options.screenshot.empty()) {
    DestroyWindow(g_gallery.dialog);
    DestroyWindow(g_gallery.main);
    return status;
  }
  MSG msg;
  // GetMessage returns 0 for WM_QUIT and -1 for an error; the comparison ends the loop on both.
  while (GetMessage(&msg, 0, 0, 0) > 0) {
    // The dialog must see messages first, or Tab, Enter and Esc would not work in it. IsWindow
    // guards against a handle whose window is already gone.
    if (IsWindow(g_gallery.dialog) && IsDialogMessage(g_gallery.dialog, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  // The last message is WM_QUIT, whose wParam is the value given to PostQuitMessage.
  return static_cast<int>(msg.wParam);
}

}  // namespace

int main(int argc, char** argv) { return RunWinMain(argc, argv, GalleryMain); }
