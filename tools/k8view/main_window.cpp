/*
 * Runs the program's window: it starts the engine session, makes the main window with the grid
 * inside it, and turns menu commands and keys into calls on the Viewer. The engine, session,
 * viewer and window handles live in one Program object that the window and dialog procedures reach
 * through TheProgram(). StartProgram must succeed before OpenAndShow is called, and EndProgram
 * comes after the message loop. Commands that can change what is shown finish by rebuilding the
 * title from the viewer's state.
 */
#include "main_window.h"

#include <cstdio>
#include <sstream>
#include <vector>

#include "bindings/grid.h"
#include "platform/clipboard.h"
#include "platform/commdlg.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/input.h"
#include "platform/menu.h"
#include "platform/message_queue.h"
#include "platform/msgbox.h"

namespace k8view {
namespace {

using namespace platform;
using namespace k8::bindings::grid_message;

constexpr char kCaption[] = "k8view";
constexpr char kUserId[] = "K8VIEW";

// What a list dialog shows and answers.
struct ListRequest {
  std::string caption;
  std::vector<std::string> items;
  std::string catalog;  // when set, the list holds that catalog's tables
  std::string chosen;
};

Viewer& TheViewer() { return *TheProgram().viewer; }

void UpdateTitle() { SetWindowText(TheProgram().main, TitleText(TheViewer())); }

// Returns an empty string when nothing is selected, which AskFromList treats as no choice.
std::string ListSelection(HWND dialog) {
  HWND list = GetDlgItem(dialog, kDialogListId);
  const LRESULT index = SendMessage(list, LB_GETCURSEL, 0, 0);
  if (index == LB_ERR) return {};
  // LB_GETTEXTLEN does not count the terminating null that LB_GETTEXT writes, hence the extra
  // character; returning through c_str() drops it again.
  std::string text(static_cast<size_t>(SendMessage(list, LB_GETTEXTLEN, index, 0)) + 1, '\0');
  SendMessage(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  return text.c_str();
}

// The ListRequest arrives in lParam with WM_INITDIALOG only, so it is kept in the window's user
// data for the later messages. It belongs to the caller, whose stack frame outlives the modal
// dialog.
BOOL ListDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* request = static_cast<ListRequest*>(GetWindowUserData(dialog));
  switch (msg) {
    case WM_INITDIALOG: {
      request = reinterpret_cast<ListRequest*>(lParam);
      SetWindowUserData(dialog, request);
      SetWindowText(dialog, request->caption);
      HWND list = GetDlgItem(dialog, kDialogListId);
      // A table list is filled by the engine straight into the list box; other lists come from
      // items.
      if (!request->catalog.empty()) {
        TheProgram().engine->DB_LOADLISTBOX_TABLES(request->catalog.c_str(), list);
      }
      for (const std::string& item : request->items) {
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
      }
      // Preselects the first entry, so OK pressed at once answers with it.
      SendMessage(list, LB_SETCURSEL, 0, 0);
      return 1;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      // A double click on an entry counts as OK. The control id is in the low word of wParam and
      // the notification code in the high word.
      const bool chosen = id == IDOK || (id == kDialogListId && HIWORD(wParam) == LBN_DBLCLK);
      if (chosen) {
        request->chosen = ListSelection(dialog);
        EndDialog(dialog, IDOK);
      } else if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
      }
      return 1;
    }
    default:
      return 0;
  }
}

// Edits the caller's string in place. It is written on OK only, so Cancel leaves the text as it
// was.
BOOL ConditionDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* text = static_cast<std::string*>(GetWindowUserData(dialog));
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowUserData(dialog, reinterpret_cast<void*>(lParam));
      SetDlgItemText(dialog, kDialogEditId, *reinterpret_cast<std::string*>(lParam));
      return 1;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        *text = GetDlgItemText(dialog, kDialogEditId);
        EndDialog(dialog, IDOK);
      } else if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
      }
      return 1;
    default:
      return 0;
  }
}

// True needs both OK and a non-empty choice; OK on an empty list counts as cancelled.
bool AskFromList(ListRequest* request) {
  return DialogBoxParam(0, kListDialog, TheProgram().main, ListDialogProc,
                        reinterpret_cast<LPARAM>(request)) == IDOK &&
         !request->chosen.empty();
}

// Does nothing without an open catalog. The title is refreshed even after Cancel, which is
// harmless because it is derived from the viewer's state.
void ChooseTable() {
  if (TheViewer().catalog().empty()) return;
  ListRequest request;
  request.caption = "Tables of " + TheViewer().catalog();
  request.catalog = TheViewer().catalog();
  if (AskFromList(&request)) TheViewer().ShowTable(request.chosen);
  UpdateTitle();
}

// The choices are the column names that ShowTable found to be accepted as orders, so no engine
// call is needed to fill the list.
void ChooseOrder() {
  ListRequest request;
  request.caption = "Order of " + TheViewer().table();
  request.items = TheViewer().orders();
  if (request.items.empty()) {
    MessageBox(TheProgram().main, "The table has no index to order by.", kCaption,
               MB_OK | MB_ICONINFORMATION);
    return;
  }
  if (AskFromList(&request)) TheViewer().SetOrder(request.chosen);
  UpdateTitle();
}

// Unlike the list dialogs, an empty answer with OK is passed on, since SetCondition takes it as a
// request for all rows.
void ChooseCondition() {
  if (TheViewer().table().empty()) return;
  std::string text = TheViewer().condition();
  if (DialogBoxParam(0, kConditionDialog, TheProgram().main, ConditionDialogProc,
                     reinterpret_cast<LPARAM>(&text)) == IDOK) {
    TheViewer().SetCondition(text);
  }
  UpdateTitle();
}

void OpenCatalogFromDialog() {
  char file[260] = {};
  OPENFILENAME request;
  request.hwndOwner = TheProgram().main;
  // The filter is a run of null-separated pairs of label and pattern, ended by an empty string.
  request.lpstrFilter = "Catalogs (*.sc)\0*.sc;*.SC\0All files (*)\0*\0\0";
  request.lpstrFile = file;
  request.nMaxFile = sizeof file;
  request.lpstrTitle = "Open Catalog";
  request.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
  // No table is named, so OpenAndShow goes on to ask for one.
  if (GetOpenFileName(&request)) OpenAndShow(file, "");
}

// An empty line means there is nothing to copy, and the clipboard then keeps its contents.
void CopyRow() {
  const std::string line = TheViewer().SelectedRowText();
  if (line.empty()) return;
  if (!OpenClipboard(TheProgram().main)) return;
  // Emptying must come between opening the clipboard and setting the new text.
  EmptyClipboard();
  SetClipboardText(line);
  CloseClipboard();
}

// Paging beyond the page the grid holds is the program's business: Page Down or Down on the last
// row reads the next page, Page Up or Up on the first row the previous one.
WNDPROC g_gridProc = nullptr;

// Stands in front of the grid's own window procedure, kept in g_gridProc. Keys that turn a page
// are consumed here, so the grid does not also act on them; everything else is passed on.
LRESULT GridKeysProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_KEYDOWN) {
    const LRESULT selection = SendMessage(hwnd, kGetSelection, 0, 0);
    if (selection != -1) {
      const int row = static_cast<int16_t>(LOWORD(selection));
      // The row is the last one held when the grid answers -1 for the cell below it. With rows 0
      // to 9 held and row 9 selected, asking for row 10 gives -1, and Down reads the next page.
      const bool last = SendMessage(hwnd, kGetCellTextSize, 0, MAKELPARAM(row + 1, 0)) == -1;
      if ((wParam == VK_NEXT || wParam == VK_DOWN) && last) {
        TheViewer().NextPage();
        return 0;
      }
      if ((wParam == VK_PRIOR || wParam == VK_UP) && row == 0) {
        TheViewer().PreviousPage();
        return 0;
      }
    }
  }
  return CallWindowProc(g_gridProc, hwnd, msg, wParam, lParam);
}

// Fits the grid to the main window's client area. The first call lays the grid out; later ones
// refresh it, but only while a table is shown.
void PlaceGrid(HWND main, bool firstTime) {
  RECT client;
  GetClientRect(main, &client);
  // A minimized window has an empty client area; the grid then keeps its last size.
  if (client.Width() <= 0 || client.Height() <= 0) return;
  MoveWindow(TheProgram().grid, 0, 0, client.Width(), client.Height(), true);
  if (firstTime) {
    SendMessage(TheProgram().grid, kLayOut, 0, 0);
  } else if (TheViewer().tableHandle()) {
    // A page of the new size, from the first row shown.
    SendMessage(TheProgram().grid, kRefresh, 0, -1);
  }
}

LRESULT MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    // This message can arrive while CreateWindow is still making the main window, before the grid
    // exists, hence the test.
    case WM_SIZE:
      // The grid was laid out when it was made (StartProgram).
      if (TheProgram().grid) PlaceGrid(hwnd, false);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kGridId) {
        // The grid's notification code is read from the high word of lParam, not of wParam as for
        // the list box in ListDialogProc.
        if (HIWORD(lParam) == k8::bindings::kGridRowChosen) CopyRow();
        return 0;
      }
      switch (LOWORD(wParam)) {
        case kOpenCatalogCommand:
          OpenCatalogFromDialog();
          break;
        case kTableCommand:
          ChooseTable();
          break;
        case kExitCommand:
          DestroyWindow(hwnd);
          break;
        case kOrderCommand:
          ChooseOrder();
          break;
        case kConditionCommand:
          ChooseCondition();
          break;
        case kNextPageCommand:
          TheViewer().NextPage();
          break;
        case kPreviousPageCommand:
          TheViewer().PreviousPage();
          break;
        case kCopyRowCommand:
          CopyRow();
          break;
        default:
          break;
      }
      return 0;
    // Hands the focus to the grid, so that keystrokes reach GridKeysProc.
    case WM_SETFOCUS:
      if (TheProgram().grid) SetFocus(TheProgram().grid);
      return 0;
    case WM_DESTROY:
      // Makes GetMessage return 0, which ends the loop in WinMain.
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

// Registers the menu, both dialog templates and the window class under the names used later. It
// has to run before the main window is created, because CreateWindow looks the class up by name.
void RegisterResources() {
  MenuTemplate menu;
  menu.items = {
      MenuPopup("&File", {MenuCommand("&Open Catalog...", kOpenCatalogCommand),
                          MenuCommand("&Table...", kTableCommand), MenuSeparator(),
                          MenuCommand("E&xit", kExitCommand)}),
      MenuPopup("&View", {MenuCommand("&Order...", kOrderCommand),
                          MenuCommand("&Condition...", kConditionCommand), MenuSeparator(),
                          MenuCommand("&Next Page", kNextPageCommand),
                          MenuCommand("&Previous Page", kPreviousPageCommand)}),
      MenuPopup("&Edit", {MenuCommand("&Copy Row", kCopyRowCommand)}),
  };
  // Must be the same name as lpszMenuName below, which is how the window class finds its menu.
  RegisterMenuTemplate("K8VIEW", menu);

  DialogTemplate list;
  // No caption is set here, as ListDialogProc takes it from the request.
  list.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  list.cx = 160;
  list.cy = 130;
  list.fontFace = "Helv";
  list.pointSize = 8;
  list.items = {
      {"LISTBOX", "", kDialogListId, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 6, 6, 148,
       96},
      {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 50, 108, 48, 14},
      {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 106, 108, 48, 14},
  };
  RegisterDialogTemplate(kListDialog, list);

  // Copied from the list dialog to keep its style and font; caption, size and controls are
  // replaced.
  DialogTemplate condition = list;
  condition.caption = "Condition";
  condition.cx = 240;
  condition.cy = 62;
  condition.items = {
      {"STATIC", "Rows where (empty for all rows), for example (AGE > 40):", -1, SS_LEFT, 6, 6, 228,
       10},
      {"EDIT", "", kDialogEditId, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 6, 20, 228, 13},
      {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 130, 40, 48, 14},
      {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 186, 40, 48, 14},
  };
  RegisterDialogTemplate(kConditionDialog, condition);

  WNDCLASS wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = MainProc;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  // A class background given as a system colour is the colour's index plus one, so that index 0 is
  // not mistaken for no brush.
  wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszMenuName = "K8VIEW";
  wc.lpszClassName = kMainClass;
  RegisterClass(wc);
}

// Splits at white space; a null command line gives no words, which WinMain answers with the usage
// text.
std::vector<std::string> Arguments(const char* commandLine) {
  std::vector<std::string> args;
  std::istringstream in(commandLine ? commandLine : "");
  for (std::string word; in >> word;) args.push_back(word);
  return args;
}

}  // namespace

Program& TheProgram() {
  static Program program;
  return program;
}

// Appends only the parts that are set. Catalog STAFF, table PERSON, order NAME and condition (AGE
// > 40) give "k8view - STAFF - PERSON by NAME where (AGE > 40)".
std::string TitleText(const Viewer& viewer) {
  std::string title = kCaption;
  if (!viewer.catalog().empty()) title += " - " + viewer.catalog();
  if (!viewer.table().empty()) title += " - " + viewer.table();
  if (!viewer.order().empty()) title += " by " + viewer.order();
  if (!viewer.condition().empty()) title += " where " + viewer.condition();
  return title;
}

// Each step needs the one before: the session needs the bound engine, the viewer needs the
// session, and the grid needs the main window as its parent.
bool StartProgram(std::string* problem) {
  Program& p = TheProgram();
  p.engine = BindEngine(problem);
  if (!p.engine) return false;
  p.user = p.engine->DB_INIT(kUserId, K8Init_SingleUser);
  if (!p.user) {
    *problem = "cannot start a session";
    return false;
  }
  p.viewer = std::make_unique<Viewer>(*p.engine, p.user);
  // The static's initializer runs once per process, so starting the program again does not
  // register the resources twice.
  static bool registered = (RegisterResources(), true);
  (void)registered;
  p.main = CreateWindow(kMainClass, kCaption, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                        640, 420, 0, 0, 0, nullptr);
  if (!p.main) {
    *problem = "cannot make the main window";
    return false;
  }
  // Made with no size; PlaceGrid below gives it the client area.
  p.grid = CreateWindow(k8::bindings::kGridClass, "",
                        WS_CHILD | WS_VISIBLE | WS_BORDER | k8::bindings::kGridTitlesButton |
                            k8::bindings::kGridLines,
                        0, 0, 0, 0, p.main, kGridId, 0, nullptr);
  if (!p.grid) {
    *problem = "the engine's grid control is not there";
    return false;
  }
  // The returned procedure must be kept, since GridKeysProc forwards to it.
  g_gridProc = SetWindowProc(p.grid, GridKeysProc);
  p.viewer->AttachGrid(p.grid);
  PlaceGrid(p.main, true);
  return true;
}

// The title is updated even when opening fails, because OpenCatalog has by then closed the
// previous catalog.
void OpenAndShow(const std::string& catalogFile, const std::string& table) {
  Viewer& viewer = TheViewer();
  if (viewer.OpenCatalog(catalogFile)) {
    if (!table.empty()) {
      viewer.ShowTable(table);
    } else {
      ChooseTable();
    }
  }
  UpdateTitle();
}

// The viewer goes before DB_EXIT because its destructor still closes tables with the session's
// handle. The window is usually gone already when the message loop has ended, hence the IsWindow
// test.
void EndProgram() {
  Program& p = TheProgram();
  if (p.main && IsWindow(p.main)) DestroyWindow(p.main);
  p.viewer.reset();
  if (p.user) p.engine->DB_EXIT(p.user);
  p.user = 0;
  p.main = p.grid = 0;
}

// Returns 2 for wrong arguments, 1 when the program cannot start and 0 after a normal end.
int WinMain(HINSTANCE, HINSTANCE, const char* commandLine, int showCommand) {
  const std::vector<std::string> args = Arguments(commandLine);
  if (args.empty() || args.size() > 2) {
    std::fprintf(stderr, "usage: k8view CATALOG-FILE [TABLE]\n");
    return 2;
  }
  std::string problem;
  if (!StartProgram(&problem)) {
    std::fprintf(stderr, "k8view: %s\n", problem.c_str());
    return 1;
  }
  ShowWindow(TheProgram().main, showCommand);
  UpdateWindow(TheProgram().main);
  OpenAndShow(args[0], args.size() > 1 ? args[1] : "");
  MSG msg;
  // GetMessage gives 0 for WM_QUIT and -1 for an error; both end the loop.
  while (GetMessage(&msg, 0, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  EndProgram();
  return 0;
}

}  // namespace k8view
