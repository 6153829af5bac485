// WNDPROC_MAINWINDOW: creation with its children and fonts, painting, the owner-drawn toolbar,
// the commands.
#include "main_window.h"

#include <cstdio>

#include "companion.h"
#include "dialogs.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dosfile.h"
#include "platform/gdi.h"
#include "platform/handles.h"
#include "platform/input.h"
#include "platform/msgbox.h"
#include "platform/shell.h"
#include "program.h"
#include "resource_ids.h"
#include "settings.h"
#include "startup.h"

using namespace platform;

namespace mailbox {
namespace {

// Runs the main window: WNDPROC_MAINWINDOW passes messages to helpers that share a per-window
// record and the Program. The record is made at WM_NCCREATE and freed at WM_NCDESTROY, while its
// brush and fonts live from WM_CREATE to WM_DESTROY. Creation also builds the children, checks the
// configured programs and opens the list table that the edit dialog uses too. Commands are split
// by origin: controls go to OnChildCommand, menu items to OnMenuCommand, whose type items click
// the matching toolbar button and so take the same path.
constexpr int kExtraBytes = 22;
constexpr COLORREF kLightYellow = RGB(255, 255, 192);

// The window's private record; its registry handle is in the first window word.
struct MainWindowRecord {
  HBRUSH background = 0;
  HFONT fontA = 0;  // type description list, order buttons
  HFONT fontB = 0;  // Call, Add, Exit
  HFONT fontC = 0;  // address field
  HFONT fontD = 0;  // address list
};

// Window words hold 16 bits, too few for a pointer, so the word keeps a registry handle that is
// looked up here. OnNcDestroy sets the word to 0, and handlers that may run without a record test
// the result.
MainWindowRecord* RecordOf(HWND hwnd) {
  return LookupAs<MainWindowRecord>(GetWindowWord(hwnd, 0), HandleKind::kEngineOther);
}

// The font is named by a pointer to member because the table is constant while the fonts are made
// later, per window. A null entry means that no font is sent.
struct ChildSpec {
  int id;
  const char* cls;
  const char* text;
  int x, y, cx, cy;
  uint32_t style;
  HFONT MainWindowRecord::*font;
};

constexpr uint32_t kOwnerDrawn = BS_OWNERDRAW;
constexpr uint32_t kOrderRadio = BS_AUTORADIOBUTTON;

// The order matters: the five order radios stand together, and WS_GROUP on Call ends their group,
// so checking one clears the others. The toolbar buttons are 40 wide and sit side by side: 11, 51,
// 91, 131, 171 and 211.
const ChildSpec kChildren[] = {
    {kTypeDescriptionList, "LISTBOX", "", 112, 305, 243, 40,
     LBS_SORT | LBS_NOTIFY | WS_VSCROLL | LBS_DISABLENOSCROLL | WS_BORDER,
     &MainWindowRecord::fontA},
    {kReverseAlphaButton, "BUTTON", "Reverse Alpha", 131, 264, 129, 21, kOrderRadio,
     &MainWindowRecord::fontA},
    {kAlphabeticalButton, "BUTTON", "Alphabetical Order", 131, 243, 129, 21, kOrderRadio,
     &MainWindowRecord::fontA},
    {kFavoritePlacesButton, "BUTTON", "Favorite Places", 131, 222, 129, 21, kOrderRadio,
     &MainWindowRecord::fontA},
    {kMostFrequentButton, "BUTTON", "Most Frequently Visited", 131, 201, 160, 21, kOrderRadio,
     &MainWindowRecord::fontA},
    {kMostRecentButton, "BUTTON", "Most Recently Visited", 131, 179, 160, 21, kOrderRadio,
     &MainWindowRecord::fontA},
    {kCallButton, "BUTTON", "Call", 8, 221, 60, 30, BS_PUSHBUTTON | WS_GROUP,
     &MainWindowRecord::fontB},
    {kAddButton, "BUTTON", "Add", 8, 174, 60, 30, BS_PUSHBUTTON | WS_GROUP,
     &MainWindowRecord::fontB},
    {kExitButton, "BUTTON", "Exit", 8, 270, 60, 30, BS_PUSHBUTTON | WS_GROUP,
     &MainWindowRecord::fontB},
    {kHelpButton, "BUTTON", "", 315, 2, 40, 25, kOwnerDrawn, nullptr},
    {kFtpButton, "BUTTON", "", 171, 2, 40, 25, kOwnerDrawn, nullptr},
    {kNewsButton, "BUTTON", "", 131, 2, 40, 25, kOwnerDrawn, nullptr},
    {kGopherButton, "BUTTON", "", 91, 2, 40, 25, kOwnerDrawn, nullptr},
    {kMailButton, "BUTTON", "", 51, 2, 40, 25, kOwnerDrawn, nullptr},
    {kAddressField, "EDIT", "", 8, 147, 350, 20, ES_READONLY | ES_AUTOHSCROLL | WS_BORDER,
     &MainWindowRecord::fontC},
    {kWebButton, "BUTTON", "", 11, 2, 40, 25, kOwnerDrawn, nullptr},
    {kAddressList, "LISTBOX", "", 8, 40, 350, 100,
     LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL | LBS_DISABLENOSCROLL | WS_BORDER,
     &MainWindowRecord::fontD},
    {kSetupButton, "BUTTON", "", 211, 2, 40, 25, kOwnerDrawn, nullptr},
};

// Bitmap digit of each owner-drawn button.
int BitmapDigit(int id) {
  switch (id) {
    case kHelpButton: return 1;
    case kFtpButton: return 2;
    case kNewsButton: return 3;
    case kGopherButton: return 4;
    case kMailButton: return 5;
    case kWebButton: return 6;
    case kSetupButton: return 7;
    default: return 0;
  }
}

// The box has no owner, so MB_TASKMODAL is what blocks the program's other windows while it is up.
void ErrorBox(const char* text) {
  MessageBeep(0);
  MessageBox(0, text, "MainWindow", MB_TASKMODAL | MB_ICONSTOP | MB_OK);
}

// The record is attached this early so that OnCreate can rely on it. Once the handle is stored the
// window owns the record; if registering fails it is deleted here and the window is not created.
bool OnNcCreate(HWND hwnd) {
  auto* record = new MainWindowRecord();
  HANDLE16 handle = RegisterHandle(HandleKind::kEngineOther, record);
  if (!handle) {
    delete record;
    ErrorBox("Out of memory.");
    return false;
  }
  SetWindowWord(hwnd, 0, handle);
  return true;
}

// The handle is released and the word cleared before the record is deleted, so RecordOf cannot
// lead to freed memory.
void OnNcDestroy(HWND hwnd) {
  MainWindowRecord* record = RecordOf(hwnd);
  if (!record) return;
  ReleaseHandle(GetWindowWord(hwnd, 0));
  SetWindowWord(hwnd, 0, 0);
  delete record;
}

// Fonts A to D, then the children in their order; stops at the first that cannot be made.
void CreateChildren(HWND hwnd, MainWindowRecord* record) {
  // A font is made only if the one before it succeeded, so a nonzero fontD proves that all four
  // exist. If one fails, no child is created.
  record->fontA = companion::MakeArialFont(-11, FW_BOLD, false);
  record->fontB = record->fontA ? companion::MakeArialFont(-13, FW_BOLD, false) : 0;
  record->fontC = record->fontB ? companion::MakeArialFont(-11, FW_BOLD, true) : 0;
  record->fontD = record->fontC ? companion::MakeArialFont(-11, FW_NORMAL, false) : 0;
  if (!record->fontD) return;
  for (const ChildSpec& child : kChildren) {
    uint32_t style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | child.style;
    // For a child window the menu argument carries its id, by which GetDlgItem finds it later.
    HWND control = CreateWindow(child.cls, child.text, style, child.x, child.y, child.cx,
                                child.cy, hwnd, static_cast<HANDLE16>(child.id),
                                TheProgram().instance, nullptr);
    if (!control) return;
    if (child.font) SendMessage(control, WM_SETFONT, record->*child.font, 0);
  }
}

// Enables the type button of each configured program that exists; a missing program is reported
// and its key emptied.
void CheckConfiguredPrograms(HWND hwnd) {
  Program& p = TheProgram();
  for (int code : {kWorldWideWeb, kEMail, kGopher, kNewsGroups, kFtp}) {
    std::string& path = p.programPaths[code];
    if (path.empty()) continue;
    HWND button = GetDlgItem(hwnd, TypeButtonId(code));
    // The button is turned on first and off again below if the file is not found, so a found
    // program needs no further step.
    EnableWindow(button, true);
    FindEntry entry;
    if (DosFindFirst(path, 0, &entry) == dos::kOk) continue;
    char text[512];
    // The text from TypeOf is the format and the path its argument; snprintf cuts a long result to
    // fit the buffer. The path is cleared after this, since the message still needs it.
    std::snprintf(text, sizeof text, TypeOf(code).notFoundText, path.c_str());
    MessageBox(GetFocus(), text, "Application Error", MB_OK | MB_ICONEXCLAMATION);
    EnableWindow(button, false);
    path.clear();
    // Emptying the stored key as well keeps the same warning from coming back at the next start.
    WriteSetting("Applications", TypeOf(code).settingsKey, "");
  }
}

LRESULT OnCreate(HWND hwnd) {
  Program& p = TheProgram();
  MainWindowRecord* record = RecordOf(hwnd);
  companion::SetUpWindow(hwnd);
  record->background = CreateSolidBrush(kLightYellow);
  // The class now refers to this window's brush, so OnDestroy must take it out of the class before
  // deleting it.
  SetClassWord(hwnd, GCW_HBRBACKGROUND, record->background);
  p.mainWindow = hwnd;
  SetHelpTopic(hwnd, kHelpFile, "");
  CreateChildren(hwnd, record);
  p.currentType = 0;
  // The type buttons start disabled; CheckConfiguredPrograms turns on those with a program, so a
  // type without a path stays off.
  for (int code = 1; code <= kInternetTypeCount; ++code) {
    EnableWindow(GetDlgItem(hwnd, TypeButtonId(code)), false);
  }
  ReadSettings();
  CheckConfiguredPrograms(hwnd);
  if (p.favoriteCount.empty()) p.favoriteCount = "10";
  SetWindowText(hwnd, "WISP- The Internet Address Book");
  p.listTable = p.db->DB_OPENTABLE(p.user, "List");
  p.db->DB_DATATOLISTBOX(p.catalogName.c_str(), p.catalogFile.c_str(),
                         "Types PROJECT (Type_Desc)", GetDlgItem(hwnd, kTypeDescriptionList),
                         nullptr, 1);
  return 0;
}

// The class lets go of the brush before it is deleted. The record's brush is then set to 0 because
// the children outlive WM_DESTROY and may still ask for colours; OnControlColour falls back to the
// default in that case. Fonts that were not made are 0 and skipped.
void OnDestroy(HWND hwnd) {
  MainWindowRecord* record = RecordOf(hwnd);
  if (record) {
    SetClassWord(hwnd, GCW_HBRBACKGROUND, 0);
    DeleteObject(record->background);
    for (HFONT font : {record->fontA, record->fontB, record->fontC, record->fontD}) {
      if (font) DeleteObject(font);
    }
    record->background = 0;
  }
  companion::UndoWindowSetUp(hwnd);
  if (TheProgram().mainWindow == hwnd) TheProgram().mainWindow = 0;
}

// Pen, brush and font are put back before the created ones are deleted, because an object still
// selected into a device context must not be deleted. Without the font the label is drawn in the
// context's current one.
void OnPaint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) {
    ErrorBox("Cannot get a device context.");
    return;
  }
  companion::DrawToolbarBand(hwnd, dc);
  HFONT font = companion::MakeArialFont(-11, FW_BOLD, true);
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : 0;
  SetTextColor(dc, RGB(255, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  RECT label{13, 315, 98, 332};
  DrawText(dc, "Descriptions:", &label, DT_WORDBREAK);
  if (font) {
    SelectObject(dc, oldFont);
    DeleteObject(font);
  }
  HPEN pen = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  // The null brush leaves the inside unfilled, so the rectangle is just a frame around the order
  // radios: it spans 172 to 297, and they reach from 179 to 285.
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, 112, 172, 355, 297);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  EndPaint(hwnd, &ps);
}

// The high word of lParam tells the kind of control. Buttons get the window's own brush and a
// transparent text background, so the radios blend into the yellow; other controls keep the
// default colours.
LRESULT OnControlColour(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  MainWindowRecord* record = RecordOf(hwnd);
  if (HIWORD(lParam) != CTLCOLOR_BTN || !record || !record->background) {
    return DefWindowProc(hwnd, WM_CTLCOLOR, wParam, lParam);
  }
  HDC dc = static_cast<HDC>(wParam);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  return record->background;
}

// The bitmap state letter for a drawing action, or 0 when nothing is drawn.
char StateLetter(const DRAWITEMSTRUCT& item) {
  bool focus = item.itemState & ODS_FOCUS;
  switch (item.itemAction) {
    case ODA_DRAWENTIRE:
      // Disabled wins over focus: a disabled button that has the focus gets 'D', not 'F'.
      return (item.itemState & ODS_DISABLED) ? 'D' : focus ? 'F' : 'N';
    case ODA_SELECT:
      return (item.itemState & ODS_SELECTED) ? 'S' : focus ? 'F' : 'N';
    case ODA_FOCUS:
      return focus ? 'F' : 'N';
    default:
      return 0;
  }
}

// Builds the resource name from state and button: the mail button drawn with the focus gives
// "ODB_F_5". An id without a digit, an action without a letter or a missing bitmap draws nothing.
// The bitmap is loaded per drawing and deleted here, as PaintButtonBitmap leaves that to its
// caller.
void OnDrawItem(const DRAWITEMSTRUCT* item) {
  if (!item || item->CtlType != ODT_BUTTON) return;
  int digit = BitmapDigit(static_cast<int>(item->CtlID));
  char letter = StateLetter(*item);
  if (!digit || !letter) return;
  std::string name = std::string("ODB_") + letter + "_" + std::to_string(digit);
  HBITMAP bitmap = LoadBitmap(TheProgram().instance, name);
  if (!bitmap) return;
  companion::PaintButtonBitmap(item->hwndItem, bitmap);
  DeleteObject(bitmap);
}

// Widths follow the client area while heights stay fixed. At a client width of 367 the list gets
// 350, its width in kChildren, and the help button starts at 327, flush with the right edge.
void OnSize(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  MoveWindow(GetDlgItem(hwnd, kAddressList), 8, 40, client.right - 17, 100, true);
  MoveWindow(GetDlgItem(hwnd, kHelpButton), client.right - 40, 2, 40, 25, true);
}

// The type of a type button.
int TypeOfButton(int id) {
  switch (id) {
    case kFtpButton: return kFtp;
    case kNewsButton: return kNewsGroups;
    case kGopherButton: return kGopher;
    case kMailButton: return kEMail;
    case kWebButton: return kWorldWideWeb;
    default: return 0;
  }
}

// The list's notifications are handled before the click test, which would drop them. The order
// radios pass their own id to FillInOrder as the order wanted.
void OnChildCommand(HWND hwnd, int id, UINT code) {
  if (id == kAddressList) {
    if (code == LBN_SELCHANGE) ShowSelectedAddress(hwnd);
    if (code == LBN_DBLCLK) VisitAddress(hwnd);
    return;
  }
  if (code != BN_CLICKED) return;
  switch (id) {
    case kReverseAlphaButton:
    case kAlphabeticalButton:
    case kFavoritePlacesButton:
    case kMostFrequentButton:
    case kMostRecentButton:
      FillInOrder(hwnd, id);
      break;
    case kCallButton: RunSwitchDialog(hwnd); break;
    case kAddButton: RunListEditDialog(hwnd); break;
    case kExitButton: companion::CloseWindow(hwnd); break;
    case kHelpButton: WinExec("Winhelp.exe Wisp.hlp", SW_SHOWNORMAL); break;
    case kFtpButton:
    case kNewsButton:
    case kGopherButton:
    case kMailButton:
    case kWebButton:
      ChooseType(hwnd, TypeOfButton(id));
      break;
    case kSetupButton: RunSetupDialog(hwnd); break;
    default: break;
  }
}

void OnMenuCommand(HWND hwnd, int id) {
  switch (id) {
    case kCmdContents: WinExec("Winhelp.exe WISP.hlp", SW_SHOWNORMAL); break;
    case kCmdHelpOnHelp: break;  // no action
    case kCmdAbout: RunAboutBox(hwnd); break;
    case kCmdWorldWideWeb: companion::ClickButton(GetDlgItem(hwnd, kWebButton)); break;
    case kCmdEMail: companion::ClickButton(GetDlgItem(hwnd, kMailButton)); break;
    case kCmdFtp: companion::ClickButton(GetDlgItem(hwnd, kFtpButton)); break;
    case kCmdGopher: companion::ClickButton(GetDlgItem(hwnd, kGopherButton)); break;
    case kCmdNewsGroups: companion::ClickButton(GetDlgItem(hwnd, kNewsButton)); break;
    case kCmdExit: ShutDown(); break;
    case kCmdAddresses: RunListEditDialog(hwnd); break;
    case kCmdImportBookmarks: ImportBookmarksCommand(hwnd); break;
    case kCmdExportBookmarks: ExportBookmarksCommand(hwnd); break;
    default: break;
  }
}

void OnCommand(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  int id = static_cast<int>(CommandId(wParam));
  if (CommandWindow(lParam)) {
    // Controls outside this id range are ignored, so a new child needs an id within it to have its
    // commands handled.
    if (id >= kReverseAlphaButton && id <= kSetupButton) OnChildCommand(hwnd, id, CommandCode(lParam));
  } else {
    OnMenuCommand(hwnd, id);
  }
}

}  // namespace

// The reverse of TypeOfButton; the two must change together. An unknown code gives 0.
int TypeButtonId(int typeCode) {
  switch (typeCode) {
    case kWorldWideWeb: return kWebButton;
    case kGopher: return kGopherButton;
    case kEMail: return kMailButton;
    case kNewsGroups: return kNewsButton;
    case kFtp: return kFtpButton;
    default: return 0;
  }
}

// The extra bytes hold the record's handle at offset 0. The background given here is a system
// colour index, passed plus one as Windows requires, and serves until OnCreate puts the yellow
// brush in its place.
bool RegisterMainWindowClass(HINSTANCE instance) {
  WNDCLASS wc;
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = WNDPROC_MAINWINDOW;
  wc.cbClsExtra = 0;
  wc.cbWndExtra = kExtraBytes;
  wc.hInstance = instance;
  wc.hIcon = LoadIcon(instance, kMainWindowIcon);
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = COLOR_WINDOW + 1;
  wc.lpszMenuName = kMainWindowMenu;
  wc.lpszClassName = kMainWindowClass;
  return RegisterClass(wc);
}

}  // namespace mailbox

using namespace mailbox;

extern "C" LRESULT WNDPROC_MAINWINDOW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE:
      // Answering 0 to WM_NCCREATE makes the window's creation fail.
      if (!OnNcCreate(hwnd)) return 0;
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_CREATE:
      return OnCreate(hwnd);
    case WM_SIZE:
      OnSize(hwnd);
      return 0;
    case WM_PAINT:
      OnPaint(hwnd);
      return 0;
    case WM_CTLCOLOR:
      return OnControlColour(hwnd, wParam, lParam);
    case WM_DRAWITEM:
      OnDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return 1;
    case WM_SYSCOLORCHANGE:
      Ctl3dColorChange();
      return 0;
    case WM_RBUTTONDOWN:
      return 0;
    case WM_COMMAND:
      OnCommand(hwnd, wParam, lParam);
      return 0;
    case WM_CLOSE:
      // ShutDown comes before DefWindowProc, whose handling of WM_CLOSE destroys the window.
      ShutDown();
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_DESTROY:
      OnDestroy(hwnd);
      return 0;
    case WM_NCDESTROY:
      OnNcDestroy(hwnd);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}
