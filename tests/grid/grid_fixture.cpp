/*
 * Builds a small database and a parent window for each grid test, and reads the control back
 * through its own messages. The engine is loaded and bound once per process, while sessions,
 * catalog, rows and windows are made anew in SetUp. A test then calls MakeControl before it sends
 * anything to the grid. What the window procedure receives goes into process-wide lists, which
 * SetUp clears and the Take methods empty. Expected row orders come from a second session, so they
 * do not depend on the control under test.
 */
#include "grid_fixture.h"

#include <cstdio>

#include "platform/gdi.h"
#include "platform/global_memory.h"
#include "platform/message_queue.h"
#include "qt_environment.h"
#include "warning_recorder.h"

namespace gridtest {
namespace {

using namespace platform;

constexpr uint16_t kNdxDbase3 = K8Format_dBase3 | K8Format_NDX;

}  // namespace

// The list is a function's static because ParentProc is a plain callback with no fixture to store
// into. It is outside the unnamed namespace so that test files can read it through the header.
std::vector<std::pair<HWND, int>>& ColourRequests() {
  static std::vector<std::pair<HWND, int>> requests;
  return requests;
}

namespace {

std::vector<Notification>& Recorded() {
  static std::vector<Notification> notifications;
  return notifications;
}

// Messages have the 16-bit layout: WM_COMMAND carries the control's id in wParam and the
// notification code in lParam's high word. Both recorded messages return 0, and everything else
// gets the default handling.
LRESULT ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND) {
    Recorded().push_back({static_cast<int>(wParam), HIWORD(lParam)});
    return 0;
  }
  if (msg == WM_CTLCOLOR) {
    ColourRequests().push_back({LOWORD(lParam), HIWORD(lParam)});
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Fn is deduced from the slot, so the export is called with whatever signature the Engine member
// declares. Nothing here compares that with the ordinal, so member and number must be changed
// together. An ordinal that is not found leaves a null slot and a line on stderr.
template <typename Fn>
void Bind(HMODULE module, Fn* slot, uint16_t ordinal) {
  *slot = GetProcByOrdinal<Fn>(module, ordinal);
  if (!*slot) std::fprintf(stderr, "grid tests: ordinal %u not bound\n", ordinal);
}

}  // namespace

const Engine& TheEngine() {
  static const Engine engine = [] {
    // Value initialization makes every pointer null, so a failed load returns an Engine that SetUp
    // recognizes by its null init.
    Engine e{};
    HMODULE m = LoadLibrary("K8DBN200");
    if (m == 0) {
      std::fprintf(stderr, "grid tests: %s\n", LastLoadError().c_str());
      return e;
    }
    Bind(m, &e.init, 1);
    Bind(m, &e.exit, 55);
    Bind(m, &e.setWarningProc, 5);
    Bind(m, &e.setNotifyWindow, 4);
    Bind(m, &e.setDefaultDateFormat, 3);
    Bind(m, &e.createCatalog, 9);
    Bind(m, &e.defineTable, 10);
    Bind(m, &e.defineColumn, 12);
    Bind(m, &e.definePk, 13);
    Bind(m, &e.defineIndex, 15);
    Bind(m, &e.writeCatalog, 19);
    Bind(m, &e.loadCatalog, 21);
    Bind(m, &e.openCatalog, 26);
    Bind(m, &e.openTable, 29);
    Bind(m, &e.closeTable, 51);
    Bind(m, &e.setOrder, 32);
    Bind(m, &e.getFirstRow, 40);
    Bind(m, &e.getNextRow, 41);
    Bind(m, &e.getText, 42);
    Bind(m, &e.addRow, 37);
    Bind(m, &e.deleteRow, 38);
    Bind(m, &e.getFirstRowWhere, 74);
    Bind(m, &e.putBinary, 127);
    Bind(m, &e.updateRow, 39);
    return e;
  }();
  return engine;
}

void GridTest::SetUp() {
  ASSERT_NE(e.init, nullptr) << "the engine library did not load";
  // A class name can be registered only once per process, so the result is kept in a static and
  // shared by all tests.
  static bool registered = [] {
    WNDCLASS wc;
    wc.lpfnWndProc = ParentProc;
    wc.lpszClassName = "K8GridTestParent";
    return RegisterClass(wc);
  }();
  ASSERT_TRUE(registered);
  // The fixture's member e has already loaded the library when SetUp runs, and that load is what
  // registers the control's class.
  ASSERT_TRUE(GetClassInfo(k8::bindings::kGridClass, nullptr)) << "registered when loaded";
  k8test::ReportedMessages().clear();
  Recorded().clear();
  ColourRequests().clear();
  user_ = e.init("GRIDT", 0);
  ASSERT_NE(user_, 0);
  e.setWarningProc(user_, &k8test::RecordWarnings);

  const std::string catalogFile = dir_.file("GRIDDB.SC");
  const K8CAT catalog = e.createCatalog(user_, "GRIDDB", catalogFile.c_str());
  ASSERT_NE(catalog, 0);
  const K8TDEF people = e.defineTable(user_, catalog, "People", "PEOPLE.DBF", "PEOP", kNdxDbase3,
                                      dir_.path().c_str());
  ASSERT_NE(people, 0);
  struct {
    const char* name;
    int16_t type, width;
  } columns[] = {{"NAME", K8Column_Character, 10},
                 {"AGE", K8Column_Numeric, 3},
                 {"BORN", K8Column_Date, 0},
                 {"NOTE", K8Column_Character, 12},
                 {"PIC", K8Column_Binary, 0}};
  int32_t id = 0;
  // The ids are 1 to 5 in the order of the array. The tests address cells by this order, from
  // column 0 for NAME to column 4 for PIC.
  for (const auto& c : columns) {
    ASSERT_EQ(e.defineColumn(user_, people, c.name, c.type, c.width, 0, "", ++id), 1) << c.name;
  }
  // The key and the index must be defined before writeCatalog, since the catalog is then loaded
  // from the written file by both sessions.
  ASSERT_EQ(e.definePk(user_, people, "NAME"), 1);
  ASSERT_EQ(e.defineIndex(user_, people, "AGE"), 1);
  ASSERT_EQ(e.writeCatalog(user_, catalog), 1);
  ASSERT_EQ(e.loadCatalog(user_, "GRIDDB", catalogFile.c_str()), 1);
  ASSERT_EQ(e.openCatalog(user_, "GRIDDB"), 1);
  table_ = e.openTable(user_, "People");
  ASSERT_NE(table_, 0);
  // Row 1 becomes P01, 99, 19990101 and row 25 becomes P25, 75, 19990125. Ages fall as names rise,
  // so an order by AGE is the reverse of one by NAME. The counter is also the day in January, so
  // kRows cannot exceed 31.
  for (int i = 1; i <= kRows; ++i) {
    char values[160];
    std::snprintf(values, sizeof values,
                  "NAME = ^P%02d^, AGE = %d, BORN = ^199901%02d^, NOTE = ^%s^", i, 100 - i, i,
                  i == 1 ? "  abc" : "note");
    ASSERT_EQ(e.addRow(user_, table_, values), 1) << values;
  }
  other_ = e.init("OTHER", 0);
  ASSERT_NE(other_, 0);
  e.setWarningProc(other_, &k8test::RecordWarnings);
  ASSERT_EQ(e.loadCatalog(other_, "GRIDDB", catalogFile.c_str()), 1);
  ASSERT_EQ(e.openCatalog(other_, "GRIDDB"), 1);
  parent_ = CreateWindow("K8GridTestParent", "Grid", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 640,
                         480, 0, 0, 0, nullptr);
  ASSERT_NE(parent_, 0);
  ASSERT_TRUE(TakeMessages().empty());
}

void GridTest::TearDown() {
  // The parent takes the control with it, and pending messages are handled before the sessions
  // end, because the control is bound to user_ and table_. The checks for 0 matter when SetUp
  // stopped early: TearDown still runs then.
  if (parent_) DestroyWindow(parent_);
  k8test::PumpMessages();
  if (other_) e.exit(other_);
  if (user_) e.exit(user_);
}

// The height depends on the font, which is measured on the window itself, so the control starts 50
// pixels high and is resized afterwards. With rows of 16 pixels, titles take 26, and ten rows give
// 26 + 160 = 186. A failed ASSERT here leaves only this method, not the calling test.
void GridTest::MakeControl(uint32_t gridStyle, int visibleRows, int width) {
  if (control_) DestroyWindow(control_);
  control_ = CreateWindow(k8::bindings::kGridClass, "", WS_CHILD | WS_VISIBLE | gridStyle, 10, 10,
                          width, 50, parent_, kControlId, 0, nullptr);
  ASSERT_NE(control_, 0);
  HDC dc = GetDC(control_);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  ReleaseDC(control_, dc);
  rowHeight_ = tm.tmHeight + tm.tmExternalLeading;
  charWidth_ = tm.tmAveCharWidth;
  // The low three style bits select the kind of titles; with none of them set, no height is
  // reserved.
  const bool titles = (gridStyle & 0x07) != 0;
  titleHeight_ = titles ? rowHeight_ + 10 : 0;
  MoveWindow(control_, 10, 10, width, titleHeight_ + visibleRows * rowHeight_, true);
  ASSERT_EQ(Send(k8::bindings::grid_message::kLayOut), 0);
  ASSERT_EQ(Send(k8::bindings::grid_message::kBindTable, 0, MAKELPARAM(user_, table_)), 0);
}

LRESULT GridTest::Send(UINT msg, WPARAM wParam, LPARAM lParam) {
  return SendMessage(control_, msg, wParam, lParam);
}

HWND GridTest::display() const { return GetWindowWord(control_, 0); }

std::string GridTest::Cell(int row, int column) {
  using namespace k8::bindings::grid_message;
  const LRESULT size = Send(kGetCellTextSize, 0, MAKELPARAM(row, column));
  if (size == -1) return "<-1>";
  // The reported size already counts the closing zero. The control receives the memory handle in
  // wParam, and the text is copied out before the block is freed.
  HGLOBAL block = GlobalAlloc(GHND, static_cast<size_t>(size));
  const LRESULT result = Send(kGetCellText, block, MAKELPARAM(row, column));
  std::string text = result == 0 ? static_cast<const char*>(GlobalLock(block)) : "<-1>";
  GlobalUnlock(block);
  GlobalFree(block);
  return text;
}

// An empty cell gives "" and does not end the walk; only the first refused row does.
std::vector<std::string> GridTest::PageNames() {
  std::vector<std::string> names;
  for (int row = 0;; ++row) {
    std::string name = Cell(row, 0);
    if (name == "<-1>") return names;
    names.push_back(name);
  }
}

std::vector<std::string> GridTest::ModelNames() {
  std::vector<std::string> names;
  const K8TABLE walker = e.openTable(other_, "People");
  EXPECT_NE(walker, 0);
  uint8_t found = 0;
  for (int16_t ok = e.getFirstRow(other_, walker, &found); ok && found;
       ok = e.getNextRow(other_, walker, &found)) {
    char name[32] = {};
    e.getText(other_, walker, "NAME", name);
    std::string text = name;
    // Trailing blanks are cut off. For an all-blank name find_last_not_of returns npos, and npos +
    // 1 wraps to 0, which gives an empty string.
    names.push_back(text.substr(0, text.find_last_not_of(' ') + 1));
  }
  e.closeTable(other_, walker);
  return names;
}

std::vector<std::string> GridTest::ModelSlice(size_t first, size_t count) {
  std::vector<std::string> all = ModelNames();
  // first is limited before the subtraction, which would otherwise wrap around. With 25 rows, (20,
  // 10) gives the last 5 names and (30, 10) gives none.
  first = std::min(first, all.size());
  count = std::min(count, all.size() - first);
  return std::vector<std::string>(all.begin() + static_cast<long>(first),
                                  all.begin() + static_cast<long>(first + count));
}

std::vector<Notification> GridTest::TakeNotifications() {
  // Pumping first delivers notifications that are still queued, so they are counted with this call
  // and not with the next.
  k8test::PumpMessages();
  std::vector<Notification> taken;
  taken.swap(Recorded());
  return taken;
}

std::vector<std::string> GridTest::TakeMessages() {
  std::vector<std::string> taken;
  taken.swap(k8test::ReportedMessages());
  return taken;
}

}  // namespace gridtest
