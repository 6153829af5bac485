// K8LIB200's window services, reached as the address book reaches them: the platform loader
// and the ordinals 23, 42, 43, 47, 50, 61, 103, 109, 113, 120 and 122, on real controls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <vector>

#include "K8LIB200.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/module.h"
#include "platform/shell.h"
#include "platform/window.h"
#include "qt_environment.h"
#include "temp_dir.h"

using namespace platform;

namespace {

// Calls the window services of K8LIB200 by ordinal number on a real host window and its child
// controls, then judges them by pixels, control state and the messages that reach the host.
// HostProc writes commands and close requests into two globals, which SetUp empties once the
// window's creation messages have been handled. Ordinal turns a number into a typed function
// pointer, Child makes the controls, and BandTest adds drawing helpers for the shaded bands.
// Failing calls are expected to return 0 and leave their target unchanged.
struct Command {
  UINT id;
  HWND control;
  UINT code;
};
// Global because a window procedure is a plain function and has no access to the fixture.
std::vector<Command> g_commands;
int g_closeRequests = 0;

LRESULT HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND) g_commands.push_back({CommandId(wParam), CommandWindow(lParam),
                                               CommandCode(lParam)});
  // Returning here keeps WM_CLOSE from DefWindowProc, whose standard handling destroys the window.
  // Commands, by contrast, are recorded and still passed on.
  if (msg == WM_CLOSE) {
    ++g_closeRequests;
    return 0;  // kept open: the test destroys it
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

class WindowServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The static initialiser runs once per process, so the window class is registered a single
    // time however many tests use this fixture.
    static bool registered = [] {
      WNDCLASS wc;
      wc.lpfnWndProc = HostProc;
      // A system colour used as a class background is given as its index plus one, the Win32
      // convention.
      wc.hbrBackground = COLOR_WINDOW + 1;
      wc.lpszClassName = "K8LibServicesHost";
      return RegisterClass(wc);
    }();
    ASSERT_TRUE(registered);
    module_ = LoadLibrary("K8LIB200");
    ASSERT_NE(module_, 0) << LastLoadError();
    host_ = CreateWindow("K8LibServicesHost", "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 30,
                         375, 300, 0, 0, 0, nullptr);
    ASSERT_NE(host_, 0);
    // Messages from creating the window are handled before the records are emptied, so a test sees
    // just what it caused.
    k8test::PumpMessages();
    g_commands.clear();
    g_closeRequests = 0;
  }
  void TearDown() override {
    DestroyWindow(host_);
    k8test::PumpMessages();
    // The check matters because gtest runs TearDown even after a fatal failure in SetUp, when the
    // library may not have been loaded.
    if (module_) FreeLibrary(module_);
  }

  template <typename Fn>
  Fn Ordinal(uint16_t ordinal) {
    // The library cannot confirm the signature: Fn must match the export, or the call passes its
    // arguments wrongly. A missing ordinal is recorded as a failure and comes back as null.
    Fn fn = GetProcByOrdinal<Fn>(module_, ordinal);
    EXPECT_NE(fn, nullptr) << "ordinal " << ordinal;
    return fn;
  }
  HWND Child(const char* cls, uint32_t style, int id, const char* text = "", int w = 120,
             int h = 24) {
    // For a child window the menu parameter carries the control's id, which later identifies it in
    // WM_COMMAND.
    HWND hwnd = CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, 10, 40, w, h, host_,
                             static_cast<HANDLE16>(id), 0, nullptr);
    EXPECT_NE(hwnd, 0);
    return hwnd;
  }
  // A bitmap of the given size filled with one colour.
  static HBITMAP SolidBitmap(int width, int height, COLORREF color) {
    HDC screen = GetDC(0);
    // Made from the screen's context, because a new memory context holds a monochrome bitmap and
    // would yield a bitmap without colour.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    HBRUSH brush = CreateSolidBrush(color);
    RECT all{0, 0, width, height};
    FillRect(memory, &all, brush);
    DeleteObject(brush);
    // The bitmap has to be taken out of the memory context before it is handed over, since a
    // bitmap can be selected into one context at a time. The brush is no longer needed once the
    // fill is done.
    SelectObject(memory, previous);
    DeleteDC(memory);
    ReleaseDC(0, screen);
    return bitmap;
  }
  static COLORREF PixelOf(HWND hwnd, int x, int y) {
    HDC dc = GetDC(hwnd);
    COLORREF color = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return color;
  }

  HMODULE module_ = 0;
  HWND host_ = 0;
};

using PaintBitmapProc = int16_t (*)(uint16_t, uint16_t, int32_t, uint32_t);
using WindowProc1 = int16_t (*)(uint16_t);
using HelpProc = int16_t (*)(const char*, uint16_t, const char*);
using WindowIntProc = int16_t (*)(uint16_t, int16_t);
using SelectionProc = int16_t (*)(uint16_t, int16_t, int16_t);
using FontProc = uint16_t (*)(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t,
                              int16_t, int16_t, const char*);
using RunCommandProc = int16_t (*)(uint16_t, int32_t);
using BandProc = int16_t (*)(uint16_t, uint16_t, int16_t, int16_t);

constexpr COLORREF kRed = RGB(255, 0, 0);

TEST_F(WindowServicesTest, EveryWindowServiceHasItsOrdinal) {
  for (uint16_t ordinal : {23, 42, 43, 47, 50, 61, 103, 109, 113, 120, 122}) {
    EXPECT_NE(GetProcAddress(module_, ordinal), nullptr) << "ordinal " << ordinal;
  }
  // A number with no export must give null and not a neighbouring function.
  EXPECT_EQ(GetProcAddress(module_, static_cast<uint16_t>(24)), nullptr);
}

TEST_F(WindowServicesTest, Ordinal23PaintsTheBitmapCentredOverTheButtonFace) {
  auto paint = Ordinal<PaintBitmapProc>(23);
  HWND button = Child("BUTTON", BS_OWNERDRAW, 16, "", 40, 25);
  HBITMAP bitmap = SolidBitmap(10, 9, kRed);
  ASSERT_EQ(paint(button, bitmap, K8LIB_CENTERED, SRCCOPY), 1);
  EXPECT_EQ(PixelOf(button, 15, 8), kRed);   // the bitmap's first pixel, (40-10)/2, (25-9)/2
  EXPECT_EQ(PixelOf(button, 24, 16), kRed);  // its last
  // The bitmap covers x 15 to 24 and y 8 to 16, so x 14 and x 25 lie just outside it.
  EXPECT_NE(PixelOf(button, 14, 8), kRed);
  EXPECT_NE(PixelOf(button, 25, 16), kRed);
  EXPECT_NE(PixelOf(button, 0, 0), kRed);
  // The bitmap stays the caller's to delete.
  BITMAP info;
  EXPECT_EQ(GetObject(bitmap, sizeof(info), &info), static_cast<int>(sizeof(info)));
  EXPECT_TRUE(DeleteObject(bitmap));
}

TEST_F(WindowServicesTest, Ordinal23WithoutPlacementPaintsAtTheCornerAndClipsToTheFace) {
  auto paint = Ordinal<PaintBitmapProc>(23);
  HWND button = Child("BUTTON", BS_OWNERDRAW, 16, "", 40, 25);
  HBITMAP bitmap = SolidBitmap(60, 30, kRed);
  // The bitmap, 60 by 30, is larger than the 40 by 25 button. Painted from the corner, it reaches
  // the face's last pixel at 39, 24.
  ASSERT_EQ(paint(button, bitmap, 0, SRCCOPY), 1);
  EXPECT_EQ(PixelOf(button, 0, 0), kRed);
  EXPECT_EQ(PixelOf(button, 39, 24), kRed);
  DeleteObject(bitmap);
}

TEST_F(WindowServicesTest, Ordinal23RefusesWhatIsNotAButtonOrABitmap) {
  auto paint = Ordinal<PaintBitmapProc>(23);
  HWND button = Child("BUTTON", BS_OWNERDRAW, 16, "", 40, 25);
  HBITMAP bitmap = SolidBitmap(4, 4, kRed);
  EXPECT_EQ(paint(host_, bitmap, K8LIB_CENTERED, SRCCOPY), 0);
  EXPECT_EQ(paint(button, 0, K8LIB_CENTERED, SRCCOPY), 0);
  HFONT font = CreateFont(-11, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  // A font is a valid GDI handle of the wrong kind, so testing for a handle other than 0 would not
  // be enough.
  EXPECT_EQ(paint(button, font, K8LIB_CENTERED, SRCCOPY), 0);
  // A centred 4 by 4 bitmap would cover x 18 to 21 and y 10 to 13, so this point would be red had
  // anything been painted.
  EXPECT_NE(PixelOf(button, 20, 12), kRed);
  DeleteObject(font);
  DeleteObject(bitmap);
}

TEST_F(WindowServicesTest, Ordinal42ClosesTheWindowThroughItsCloseRequestOnceDispatched) {
  auto close = Ordinal<WindowProc1>(42);
  // The 1 says that the request was posted, not that the window has closed.
  ASSERT_EQ(close(host_), 1);
  EXPECT_EQ(g_closeRequests, 0);  // posted, so the caller's own handling finishes first
  k8test::PumpMessages();
  EXPECT_EQ(g_closeRequests, 1);
  EXPECT_TRUE(IsWindow(host_));  // the window's procedure decides what closing means
  EXPECT_EQ(close(0), 0);
}

TEST_F(WindowServicesTest, Ordinal43OpensTheHelpFileAtTheKeywordsTopic) {
  auto help = Ordinal<HelpProc>(43);
  k8test::TempDir dir;
  std::filesystem::create_directories(dir.file("wisp"));
  std::ofstream(dir.file("wisp/index.html")) << "<html><title>Wisp</title>Contents</html>";
  std::ofstream(dir.file("wisp/adding-and-editing-addresses.html"))
      << "<html><title>Adding</title>Adding and editing</html>";
  // Points the help lookup at the temporary directory. The variable belongs to the whole process,
  // so it is removed again at the end.
  setenv("K8_HELP_DIR", dir.path().c_str(), 1);
  // The help file's name, lowercased and without its extension, gives the directory; the keyword,
  // lowercased and with hyphens for blanks, gives the page.
  EXPECT_EQ(HelpTopicPath("Wisp.hlp", HELP_KEY, "Adding And Editing Addresses"),
            dir.file("wisp/adding-and-editing-addresses.html"));
  EXPECT_EQ(help("Wisp.hlp", HELP_KEY, "Adding And Editing Addresses"), 1);
  EXPECT_EQ(help("Nothing.hlp", HELP_KEY, "Adding And Editing Addresses"), 0);
  EXPECT_EQ(help(nullptr, HELP_KEY, "Adding And Editing Addresses"), 0);
  // Quitting help needs no topic, so a null keyword is accepted here.
  EXPECT_EQ(help("Wisp.hlp", HELP_QUIT, nullptr), 1);
  unsetenv("K8_HELP_DIR");
}

TEST_F(WindowServicesTest, Ordinal47UnchecksARadioButton) {
  auto setCheck = Ordinal<WindowIntProc>(47);
  HWND radio = Child("BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, 4, "Favorite Places");
  SendMessage(radio, BM_SETCHECK, BST_CHECKED, 0);
  // Makes sure the button really starts out checked, or the unchecking below would prove nothing.
  ASSERT_EQ(SendMessage(radio, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(setCheck(radio, 0), 1);
  EXPECT_EQ(SendMessage(radio, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(setCheck(radio, 1), 1);
  EXPECT_EQ(SendMessage(radio, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(setCheck(host_, 0), 0);
}

TEST_F(WindowServicesTest, Ordinal50SelectsTheWholeTextOfAnEdit) {
  auto select = Ordinal<SelectionProc>(50);
  HWND edit = Child("EDIT", WS_BORDER, 3000, "www.example.org");
  // Starts from an empty selection at 3, so the range read back can only come from the call.
  SendMessage(edit, EM_SETSEL, 3, 3);
  EXPECT_EQ(select(edit, 0, -1), 1);
  int start = -1, end = -1;
  SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0);
  // The end value -1 means up to the end of the text, which has 15 characters. The end position
  // lies after the last selected character, so 4 to 7 below covers three.
  EXPECT_EQ(end, 15);
  EXPECT_EQ(select(edit, 4, 7), 1);
  SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 4);
  EXPECT_EQ(end, 7);
  EXPECT_EQ(select(host_, 0, -1), 0);
}

TEST_F(WindowServicesTest, Ordinal61EmptiesAListBoxAndAComboBox) {
  auto clear = Ordinal<WindowProc1>(61);
  HWND list = Child("LISTBOX", LBS_NOTIFY | WS_VSCROLL | WS_BORDER, 17, "", 200, 100);
  HWND combo = Child("COMBOBOX", CBS_DROPDOWNLIST, 18, "", 200, 100);
  for (const char* item : {"one", "two", "three"}) {
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  }
  ASSERT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 3);
  // One export serves both control classes, although Win32 empties list boxes and combo boxes with
  // different messages.
  EXPECT_EQ(clear(list), 1);
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(clear(combo), 1);
  EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(clear(host_), 0);
}

TEST_F(WindowServicesTest, Ordinal103MakesTheFontsOfTheMainWindow) {
  auto font = Ordinal<FontProc>(103);
  struct Case {
    int16_t height, weight, italic;
  } cases[] = {{-11, 700, 0}, {-13, 700, 0}, {-11, 700, 255}, {-11, 400, 0}};
  for (const Case& c : cases) {
    // Combines the values into a distinct label for a failing case: -11, 700 and 0 give -109300.
    SCOPED_TRACE(c.height * 10000 + c.weight + c.italic);
    HFONT handle = font(c.height, c.weight, c.italic, 0, 0, 0, 3, 2, 34, "Arial");
    ASSERT_NE(handle, 0);
    LOGFONT info;
    ASSERT_GT(GetObject(handle, sizeof(info), &info), 0);
    EXPECT_EQ(info.lfHeight, c.height);
    EXPECT_EQ(info.lfWeight, c.weight);
    // Italic is a flag, and 255 need not come back as 255, so only zero or not zero is compared.
    EXPECT_EQ(info.lfItalic != 0, c.italic != 0);
    EXPECT_EQ(info.lfPitchAndFamily, 34);
    EXPECT_EQ(info.lfFaceName, "Arial");
    // The font belongs to the caller, who has to delete it.
    EXPECT_TRUE(DeleteObject(handle));
  }
}

TEST_F(WindowServicesTest, Ordinal109RunsTheButtonsCommandAlsoWhenItIsDisabled) {
  auto run = Ordinal<RunCommandProc>(109);
  HWND button = Child("BUTTON", BS_OWNERDRAW, 16, "", 40, 25);
  ASSERT_EQ(run(button, 0), 1);
  // The command is there without pumping messages: it is sent directly, unlike the close request
  // of ordinal 42, which is posted.
  ASSERT_EQ(g_commands.size(), 1u);
  EXPECT_EQ(g_commands[0].id, 16);
  EXPECT_EQ(g_commands[0].control, button);
  EXPECT_EQ(g_commands[0].code, BN_CLICKED);
  EnableWindow(button, false);
  EXPECT_EQ(run(button, 0), 1);
  EXPECT_EQ(g_commands.size(), 2u);
  EXPECT_EQ(run(host_, 0), 0);
  EXPECT_EQ(g_commands.size(), 2u);
}

TEST_F(WindowServicesTest, Ordinal109LeavesAnAutomaticButtonsCheckAlone) {
  auto run = Ordinal<RunCommandProc>(109);
  HWND radio = Child("BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, 3, "Alphabetical Order");
  ASSERT_EQ(run(radio, 0), 1);
  // A real click would make an automatic radio button check itself. This service delivers the
  // command and nothing more.
  EXPECT_EQ(SendMessage(radio, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  ASSERT_EQ(g_commands.size(), 1u);
  EXPECT_EQ(g_commands[0].id, 3);
}

class BandTest : public WindowServicesTest {
 protected:
  // Draws a band of the given style and height on a white client area.
  void DrawBand(int16_t style, int16_t height, int16_t expected = 1) {
    HDC dc = GetDC(host_);
    RECT client;
    GetClientRect(host_, &client);
    // Painted white before each band, so that pixels of an earlier band cannot be taken for new
    // ones and a refused call leaves a plain white area.
    FillRect(dc, &client, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(Ordinal<BandProc>(113)(host_, dc, style, height), expected);
    ReleaseDC(host_, dc);
  }
  static COLORREF Shaded(COLORREF color, int target, int percent) {
    // Moves a channel the given percentage of the way to the target, in whole numbers. For 192 and
    // 20 percent, target 255 gives 192 + 1260 / 100 = 204, and target 0 gives 192 - 38 = 154.
    auto channel = [&](int value) { return value + (target - value) * percent / 100; };
    return RGB(channel(GetRValue(color)), channel(GetGValue(color)), channel(GetBValue(color)));
  }
};

TEST_F(BandTest, Ordinal113DrawsARaisedBandAcrossTheTopOfTheClientArea) {
  DrawBand(K8LIB_BAND_RAISED, 30);
  RECT client;
  GetClientRect(host_, &client);
  // The left edge, a point inside and the last column show that the band spans the full width.
  for (int x : {0, 100, client.right - 1}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(PixelOf(host_, x, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(PixelOf(host_, x, 15), GetSysColor(COLOR_BTNFACE));
    // The lower edge takes the last two rows of the 30: the shadow in row 28 and a black line in
    // row 29.
    EXPECT_EQ(PixelOf(host_, x, 28), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(PixelOf(host_, x, 29), RGB(0, 0, 0));
    EXPECT_EQ(PixelOf(host_, x, 30), RGB(255, 255, 255));  // below the band: untouched
  }
}

TEST_F(BandTest, Ordinal113SunkenBandSwapsTheEdges) {
  DrawBand(K8LIB_BAND_SUNKEN, 20);
  EXPECT_EQ(PixelOf(host_, 5, 0), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(PixelOf(host_, 5, 18), GetSysColor(COLOR_BTNHIGHLIGHT));
  // Only highlight and shadow trade places; the black line stays in the last row, here 19.
  EXPECT_EQ(PixelOf(host_, 5, 19), RGB(0, 0, 0));
}

TEST_F(BandTest, Ordinal113RefusesUnknownStylesAndTooThinBands) {
  DrawBand(3, 30, 0);
  EXPECT_EQ(PixelOf(host_, 5, 15), RGB(255, 255, 255));
  // The style is valid this time, so the refusal is due to the height of 2.
  DrawBand(K8LIB_BAND_RAISED, 2, 0);
}

TEST_F(BandTest, Ordinals120And122SetUpAndUndoTheWindowsShades) {
  auto begin = Ordinal<WindowIntProc>(120);
  auto end = Ordinal<WindowProc1>(122);
  COLORREF face = GetSysColor(COLOR_BTNFACE);
  // The shades are kept for the window until ordinal 122 removes them, which is how DrawBand picks
  // them up without being told. At 20 percent the highlight goes a fifth of the way to white and
  // the shadow a fifth of the way to black, while the face keeps its colour.
  ASSERT_EQ(begin(host_, 20), 1);
  DrawBand(K8LIB_BAND_RAISED, 30);
  EXPECT_EQ(PixelOf(host_, 5, 0), Shaded(face, 255, 20));
  EXPECT_EQ(PixelOf(host_, 5, 28), Shaded(face, 0, 20));
  EXPECT_EQ(PixelOf(host_, 5, 15), face);

  ASSERT_EQ(end(host_), 1);
  // Undoing affects later drawing, so the band is drawn again before its colours are checked.
  DrawBand(K8LIB_BAND_RAISED, 30);
  EXPECT_EQ(PixelOf(host_, 5, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(end(host_), 0);  // nothing left to undo

  // Percentages of 0 and 101 are both refused, and so is a null window.
  EXPECT_EQ(begin(host_, 0), 0);
  EXPECT_EQ(begin(host_, 101), 0);
  EXPECT_EQ(begin(0, 20), 0);
}

}  // namespace
