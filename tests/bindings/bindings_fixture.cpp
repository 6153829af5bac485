/*
 * Builds a fresh world for each test and takes it down again. SetUp makes the parent window first,
 * then the session, then writes the catalog to disk, loads it back and fills three of its four
 * tables through the same exports the tests call. The control helpers hang their windows under
 * parent_ and draw ids from one counter, while the table helpers work in the session user_. A
 * failing helper marks the test as failed but returns to its caller, so the caller carries on.
 */
#include "bindings_fixture.h"

#include "platform/gdi.h"
#include "query/relational_analyzer.h"

namespace k8test {
namespace {

constexpr uint16_t kNdxDbase3 = K8Format_dBase3 | K8Format_NDX;

// The catalog of the fixture, written, loaded and opened in the session.
void MakeCatalog(K8USER user, const std::string& file) {
  const K8CAT catalog = DB_CREATECATALOG(user, "BOOK", file.c_str());
  ASSERT_NE(catalog, 0);
  // One counter runs through the whole catalog, so a column id is not reused in another table:
  // Sites takes 1 to 4, Notes 5 to 7, Files 8 to 10 and Cards 11 to 16.
  int32_t id = 0;
  // The assertion inside leaves just the lambda, so after a refused column MakeCatalog still goes
  // on to the next one. Decimals are passed as 0 throughout.
  auto column = [&](K8TDEF table, const char* name, int16_t type, int16_t width,
                    const char* defaultValue = "") {
    ASSERT_EQ(DB_DEFINECOLUMN(user, table, name, type, width, 0, defaultValue, ++id), 1);
  };
  const K8TDEF sites = DB_DEFINETABLE(user, catalog, "Sites", "SITES.DBF", "SITE", kNdxDbase3,
                                      nullptr);
  ASSERT_NE(sites, 0);
  column(sites, "DESCRIPTIO", K8Column_Character, 12);
  column(sites, "TYPE", K8Column_Numeric, 2);
  // Date, memo and binary columns are given width 0, because their width follows from the type.
  column(sites, "VISITED", K8Column_Date, 0);
  column(sites, "FAVORITE", K8Column_Character, 1, "N");
  ASSERT_EQ(DB_DEFINEPK(user, sites, "DESCRIPTIO"), 1);
  ASSERT_EQ(DB_DEFINEINDEX(user, sites, "TYPE"), 1);

  const K8TDEF notes = DB_DEFINETABLE(user, catalog, "Notes", "NOTES.DBF", "NOTE", kNdxDbase3,
                                      nullptr);
  ASSERT_NE(notes, 0);
  column(notes, "NAME", K8Column_Character, 8);
  column(notes, "BODY", K8Column_Memo, 0);
  column(notes, "DATA", K8Column_Binary, 0);
  ASSERT_EQ(DB_DEFINEPK(user, notes, "NAME"), 1);

  const K8TDEF files = DB_DEFINETABLE(user, catalog, "Files", "FILES.DBF", "FILE", kNdxDbase3,
                                      nullptr);
  ASSERT_NE(files, 0);
  column(files, "NAME", K8Column_Character, 8);
  column(files, "DATA", K8Column_Binary, 0);
  column(files, "BODY", K8Column_Memo, 0);
  ASSERT_EQ(DB_DEFINEPK(user, files, "NAME"), 1);

  const K8TDEF cards = DB_DEFINETABLE(user, catalog, "Cards", "CARDS.DBF", "CARD", kNdxDbase3,
                                      nullptr);
  ASSERT_NE(cards, 0);
  column(cards, "NAME", K8Column_Character, 10);
  column(cards, "CITY", K8Column_Character, 12);
  column(cards, "AGE", K8Column_Numeric, 3);
  column(cards, "BORN", K8Column_Date, 0);
  column(cards, "KIND", K8Column_Character, 1, "P");
  column(cards, "NOTE", K8Column_Memo, 0);
  ASSERT_EQ(DB_DEFINEPK(user, cards, "NAME"), 1);

  // The order matters: loading reads the file that writing has just produced, and opening needs
  // the loaded catalog. The tests therefore work on a schema that has been through the file.
  ASSERT_EQ(DB_WRITECATALOG(user, catalog), 1);
  ASSERT_EQ(DB_LOADCATALOG(user, "BOOK", file.c_str()), 1);
  ASSERT_EQ(DB_OPENCATALOG(user, "BOOK"), 1);
}

platform::LRESULT ParentProc(platform::HWND hwnd, platform::UINT msg, platform::WPARAM wParam,
                             platform::LPARAM lParam) {
  return platform::DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void BindingsTest::SetUp() {
  // A failed assertion here skips the test body, but TearDown still runs, with user_ and parent_
  // at 0 if they were not reached.
  ASSERT_FALSE(dir_.path().empty());
  // The shared library installs the analysis when it loads; the static engine on request.
  k8::query::InstallRelationalExpressions();
  // A window class is registered once per process while SetUp runs once per test, so the static
  // keeps the first result and later tests reuse it.
  static bool registered = [] {
    platform::WNDCLASS wc;
    wc.lpfnWndProc = ParentProc;
    wc.hbrBackground = platform::COLOR_WINDOW + 1;
    wc.lpszClassName = "K8BindingsParent";
    return platform::RegisterClass(wc);
  }();
  ASSERT_TRUE(registered);
  parent_ = platform::CreateWindow("K8BindingsParent", "Bindings",
                                   platform::WS_OVERLAPPEDWINDOW | platform::WS_VISIBLE, 40, 40,
                                   420, 360, 0, 0, 0, nullptr);
  ASSERT_NE(parent_, 0);
  user_ = DB_INIT("BINDINGS", K8Init_SingleUser);
  ASSERT_NE(user_, 0);
  // Set before the catalog is built, so that whatever the building reports lands in the list
  // checked below.
  DB_SETWARNINGPROC(user_, &RecordWarnings);
  ReportedMessages().clear();
  MakeCatalog(user_, CatalogFile());
  ASSERT_EQ(TakeMessages(), Messages{});
  // The rows go in as Gamma, Alpha, Beta, which is neither name order nor TYPE order, so a test
  // can tell which order a result follows.
  const K8TABLE sites = Open("Sites");
  AddRow(sites, "DESCRIPTIO = ^Gamma^, TYPE = 1, VISITED = ^19950307^, FAVORITE = ^Y^");
  AddRow(sites, "DESCRIPTIO = ^Alpha^, TYPE = 3, VISITED = ^19930327^");
  // Columns left out take their default: FAVORITE becomes N here and VISITED stays without a date.
  AddRow(sites, "DESCRIPTIO = ^Beta^, TYPE = 1");
  ASSERT_EQ(DB_CLOSETABLE(user_, sites), 1);
  const K8TABLE notes = Open("Notes");
  AddRow(notes, "NAME = ^first^, BODY = ^A memo text^");
  ASSERT_EQ(DB_CLOSETABLE(user_, notes), 1);
  const K8TABLE cards = Open("Cards");
  AddRow(cards, "NAME = ^Smith^, CITY = ^Oslo^, AGE = 42, BORN = ^19930327^, "
                "NOTE = ^Likes tea^");
  AddRow(cards, "NAME = ^Jones^, AGE = 7, BORN = ^20090105^, KIND = ^C^");
  ASSERT_EQ(DB_CLOSETABLE(user_, cards), 1);
}

// The session ends before its windows go. Pumping afterwards delivers what the destruction left in
// the queue, and the final clearing drops messages reported on the way, so the next test starts
// with neither.
void BindingsTest::TearDown() {
  DB_EXIT(user_);
  platform::DestroyWindow(parent_);
  PumpMessages();
  ReportedMessages().clear();
}

// Two messages a and b give "[a] [b] ", and an empty list gives an empty string.
std::string BindingsTest::Joined(const Messages& messages) {
  std::string all;
  for (const std::string& m : messages) all += "[" + m + "] ";
  return all;
}

K8TABLE BindingsTest::Open(const char* table) {
  const K8TABLE handle = DB_OPENTABLE(user_, table);
  // The streamed text is evaluated just when the check fails, so a successful call leaves the
  // recorded messages in place for the test.
  EXPECT_NE(handle, 0) << Joined(TakeMessages());
  return handle;
}

void BindingsTest::AddRow(K8TABLE table, const std::string& values) {
  ASSERT_EQ(DB_ADDROW(user_, table, values.c_str()), 1) << values << Joined(TakeMessages());
}

// For a child window the menu argument carries the control id.
platform::HWND BindingsTest::ListBox(uint32_t style) {
  const platform::HWND hwnd = platform::CreateWindow(
      "LISTBOX", "", platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_VSCROLL |
                         platform::WS_BORDER | style,
      10, 10, 300, 120, parent_, static_cast<platform::HANDLE16>(nextId_++), 0, nullptr);
  EXPECT_NE(hwnd, 0);
  return hwnd;
}

platform::HWND BindingsTest::ComboBox() {
  const platform::HWND hwnd = platform::CreateWindow(
      "COMBOBOX", "", platform::WS_CHILD | platform::WS_VISIBLE | platform::CBS_DROPDOWNLIST,
      10, 140, 200, 120, parent_, static_cast<platform::HANDLE16>(nextId_++), 0, nullptr);
  EXPECT_NE(hwnd, 0);
  return hwnd;
}

platform::HWND BindingsTest::Edit(const char* text) {
  // Taken once because it also sets the position: id 103 lies at 10 + 26 * 3 = 88, and id 110 is
  // back at 10, over id 100.
  const int id = nextId_++;
  const platform::HWND hwnd = platform::CreateWindow(
      "EDIT", text, platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_BORDER, 10,
      10 + 26 * (id % 10), 200, 22, parent_, static_cast<platform::HANDLE16>(id), 0, nullptr);
  EXPECT_NE(hwnd, 0);
  return hwnd;
}

std::vector<std::string> BindingsTest::Lines(platform::HWND listBox) {
  std::vector<std::string> lines;
  const auto count = platform::SendMessage(listBox, platform::LB_GETCOUNT, 0, 0);
  for (platform::LRESULT i = 0; i < count; ++i) {
    // The length excludes the terminator that LB_GETTEXT writes, hence one byte more, which
    // pop_back removes: "Gamma" needs 6 and ends at 5.
    std::string text(static_cast<size_t>(
                         platform::SendMessage(listBox, platform::LB_GETTEXTLEN, i, 0)) + 1,
                     '\0');
    platform::SendMessage(listBox, platform::LB_GETTEXT, i,
                          reinterpret_cast<platform::LPARAM>(text.data()));
    text.pop_back();
    lines.push_back(text);
  }
  return lines;
}

std::vector<std::string> BindingsTest::Items(platform::HWND comboBox) {
  std::vector<std::string> items;
  const auto count = platform::SendMessage(comboBox, platform::CB_GETCOUNT, 0, 0);
  for (platform::LRESULT i = 0; i < count; ++i) {
    std::string text(static_cast<size_t>(
                         platform::SendMessage(comboBox, platform::CB_GETLBTEXTLEN, i, 0)) + 1,
                     '\0');
    platform::SendMessage(comboBox, platform::CB_GETLBTEXT, i,
                          reinterpret_cast<platform::LPARAM>(text.data()));
    text.pop_back();
    items.push_back(text);
  }
  return items;
}

std::string BindingsTest::Text(K8TABLE table, const char* column) {
  uint16_t length = 0;
  EXPECT_EQ(DB_GETTEXTLENGTH(user_, table, column, &length), 1) << Joined(TakeMessages());
  std::string buffer(static_cast<size_t>(length) + 1, '\0');
  EXPECT_EQ(DB_GETTEXT(user_, table, column, buffer.data()), 1) << Joined(TakeMessages());
  // Cuts the buffer at the first zero byte, so unused room does not reach a comparison.
  return std::string(buffer.c_str());
}

bool BindingsTest::Find(K8TABLE table, const char* condition) {
  // The call answers 1 even when no row matches; the flag alone tells the two apart.
  uint8_t found = 0;
  EXPECT_EQ(DB_GETFIRSTROWWHERE(user_, table, condition, &found), 1) << Joined(TakeMessages());
  return found != 0;
}

}  // namespace k8test
