// The address book's use of the window bindings, through the shared libraries by ordinal as the
// program binds them: rows added and updated from attached edit controls, the address list
// filled from a restriction with tab stops, a column read back, and the list emptied by
// K8LIB200.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8DBN200.h"
#include "message_box_recorder.h"
#include "platform/controls.h"
#include "platform/module.h"
#include "platform/window.h"
#include "qt_environment.h"
#include "temp_dir.h"

namespace {

using platform::HWND;

// An engine function bound by ordinal, typed after its declaration.
#define K8_BIND(fn, ordinal) \
  auto fn = platform::GetProcByOrdinal<decltype(&::fn)>(engine_, ordinal)

// Sends data on a full round trip: text in edit controls becomes table rows, a query lists some of
// them, and a chosen row is found again, changed and listed under its new type. The fixture loads
// both libraries and opens the dialog that parents the controls, and MakeCatalog writes the
// catalog file that the test then loads. The steps build on each other: user, catalog, table,
// attached edits, rows, queries, then detach and exit. The dialog's procedure adds no behaviour of
// its own.
platform::LRESULT DialogProc(HWND hwnd, platform::UINT msg, platform::WPARAM wParam,
                             platform::LPARAM lParam) {
  return platform::DefWindowProc(hwnd, msg, wParam, lParam);
}

class AddressBookFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = platform::LoadLibrary("K8DBN200");
    ASSERT_NE(engine_, 0) << platform::LastLoadError();
    companion_ = platform::LoadLibrary("K8LIB200");
    ASSERT_NE(companion_, 0) << platform::LastLoadError();
    // A static local runs the registration once per process, so further tests on this fixture
    // would reuse the result and not register the same class name twice.
    static bool registered = [] {
      platform::WNDCLASS wc;
      wc.lpfnWndProc = DialogProc;
      wc.lpszClassName = "K8AddressBookFlow";
      return platform::RegisterClass(wc);
    }();
    ASSERT_TRUE(registered);
    dialog_ = platform::CreateWindow("K8AddressBookFlow", "Edit Address File",
                                     platform::WS_OVERLAPPEDWINDOW | platform::WS_VISIBLE, 30,
                                     30, 400, 300, 0, 0, 0, nullptr);
    ASSERT_NE(dialog_, 0);
  }
  void TearDown() override {
    platform::DestroyWindow(dialog_);
    // Handles what is still queued after the dialog is destroyed, so that it does not run into a
    // later test.
    k8test::PumpMessages();
    // The libraries stay loaded, as in the program: the engine's state lives as long as the
    // process.
  }
  HWND Control(const char* cls, uint32_t style, int id) {
    HWND hwnd = platform::CreateWindow(cls, "", platform::WS_CHILD | platform::WS_VISIBLE | style,
                                       10, 10 + 25 * (id % 10), 300, 22, dialog_,
                                       static_cast<platform::HANDLE16>(id), 0, nullptr);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return a handle.
    EXPECT_NE(hwnd, 0);
    return hwnd;
  }
  // The catalog "mailbox" with its table "List", written by the engine in the directory.
  void MakeCatalog(K8USER user) {
    // Each K8_BIND declares a local that hides the global function of the same name, so the calls
    // below go through the loaded library.
    K8_BIND(DB_CREATECATALOG, 9);
    K8_BIND(DB_DEFINETABLE, 10);
    K8_BIND(DB_DEFINECOLUMN, 12);
    K8_BIND(DB_DEFINEPK, 13);
    K8_BIND(DB_DEFINEINDEX, 15);
    K8_BIND(DB_WRITECATALOG, 19);
    const K8CAT catalog = DB_CREATECATALOG(user, "mailbox", catalogFile_.c_str());
    ASSERT_NE(catalog, 0);
    const K8TDEF list = DB_DEFINETABLE(user, catalog, "List", "LIST.DBF", "LIST",
                                       K8Format_dBase3 | K8Format_NDX, nullptr);
    ASSERT_NE(list, 0);
    struct {
      const char* name;
      int16_t type, width;
      const char* defaultValue;
    } columns[] = {
        {"ID", K8Column_AutoKey, 6, ""},          {"DESCRIPTIO", K8Column_Character, 40, ""},
        {"ADDRESS", K8Column_Character, 60, ""},  {"INTERNET_T", K8Column_Numeric, 1, ""},
        {"NUM_VISITS", K8Column_Numeric, 5, ""},  {"LAST_VISIT", K8Column_Date, 0, ""},
        {"FAVORITE", K8Column_Character, 1, "N"}, {"TYPE_ID", K8Column_Numeric, 4, "1"}};
    int32_t id = 0;
    for (const auto& c : columns) {
      // The id is raised before it is passed, so the columns are numbered 1 (ID) to 8 (TYPE_ID) in
      // the order of the array.
      ASSERT_EQ(DB_DEFINECOLUMN(user, list, c.name, c.type, c.width, 0, c.defaultValue, ++id), 1);
    }
    ASSERT_EQ(DB_DEFINEPK(user, list, "ID"), 1);
    ASSERT_EQ(DB_DEFINEINDEX(user, list, "DESCRIPTIO"), 1);
    // Written last, once the table, its columns, the key and the index are all defined.
    ASSERT_EQ(DB_WRITECATALOG(user, catalog), 1);
  }

  k8test::TempDir dir_;
  // Must stay below dir_: members are initialized in the order of declaration, and this path is
  // made from it.
  std::string catalogFile_ = dir_.file("mailbox.sc");
  platform::HMODULE engine_ = 0;
  platform::HMODULE companion_ = 0;
  HWND dialog_ = 0;
};

TEST_F(AddressBookFlowTest, AddressesAddedFromTheDialogAreListedByType) {
  // Created before the first engine call, so that the check near the end covers message boxes from
  // the whole run.
  k8test::MessageBoxRecorder boxes;
  K8_BIND(DB_INIT, 1);
  K8_BIND(DB_SETDEFAULTDATEFORMAT, 3);
  K8_BIND(DB_LOADCATALOG, 21);
  K8_BIND(DB_OPENCATALOG, 26);
  K8_BIND(DB_OPENTABLE, 29);
  K8_BIND(DB_GETTEXT, 42);
  K8_BIND(DB_EXIT, 55);
  K8_BIND(DB_DATATOLISTBOX, 91);
  K8_BIND(DB_EDITATTACH, 93);
  K8_BIND(DB_EDITSDETACH, 95);
  K8_BIND(DB_EDITSADDTOTABLE, 96);
  K8_BIND(DB_EDITSUPDATEROW, 97);
  K8_BIND(DB_GETLBITEM, 100);
  K8_BIND(DB_GETLBITEMLENGTH, 99);
  K8_BIND(DB_EDITSCLEAR, 101);
  K8_BIND(DB_GETFIRSTROWWHERE_C, 210);
  using ListProc = int16_t (*)(uint16_t);
  // K8_BIND looks only in engine_ and takes its type from a declaration, so this function of the
  // other library is bound with a type written out by hand.
  auto clearList = platform::GetProcByOrdinal<ListProc>(companion_, 61);
  ASSERT_NE(clearList, nullptr);

  const K8USER user = DB_INIT("LOOKOUT", K8Init_SingleUser);
  ASSERT_NE(user, 0);
  MakeCatalog(user);
  ASSERT_EQ(DB_LOADCATALOG(user, "mailbox", catalogFile_.c_str()), 1);
  ASSERT_EQ(DB_OPENCATALOG(user, "mailbox"), 1);
  ASSERT_EQ(DB_SETDEFAULTDATEFORMAT(user, "MM/DD/YYYY"), 1);
  const K8TABLE list = DB_OPENTABLE(user, "List");
  ASSERT_NE(list, 0);

  HWND address = Control("EDIT", 0, 3000), description = Control("EDIT", 0, 3001);
  HWND typeCode = Control("EDIT", 0, 3002), userType = Control("EDIT", 0, 3004);
  // Columns are attached in lower case though the catalog defines them in upper case, so these
  // calls also check that case does not matter.
  ASSERT_EQ(DB_EDITATTACH(user, list, "address", address), 1);
  ASSERT_EQ(DB_EDITATTACH(user, list, "descriptio", description), 1);
  ASSERT_EQ(DB_EDITATTACH(user, list, "internet_t", typeCode), 1);
  ASSERT_EQ(DB_EDITATTACH(user, list, "type_id", userType), 1);
  struct {
    const char* address;
    const char* description;
    const char* type;
  } rows[] = {{"http://www.tessel.example/", "Tessel", "1"},
              {"mail@example.org", "Mail Desk", "3"},
              {"http://www.archive.example/", "Archive", "1"}};
  for (const auto& row : rows) {
    platform::SetWindowText(address, row.address);
    platform::SetWindowText(description, row.description);
    platform::SetWindowText(typeCode, row.type);
    platform::SetWindowText(userType, "1");
    ASSERT_EQ(DB_EDITSADDTOTABLE(user, list), 1) << row.description;
    // Empties the attached edits, so that no text of one row can slip into the next.
    ASSERT_EQ(DB_EDITSCLEAR(user, list), 1);
    EXPECT_EQ(platform::GetWindowText(address), "");
  }

  HWND addresses = Control("LISTBOX", platform::LBS_NOTIFY | platform::LBS_USETABSTOPS, 17);
  ASSERT_EQ(DB_DATATOLISTBOX("mailbox", catalogFile_.c_str(),
                             "LIST RESTRICT ( INTERNET_T = 1  ) PROJECT ( DESCRIPTIO )",
                             addresses, "10,40", 1),
            1);
  ASSERT_EQ(platform::SendMessage(addresses, platform::LB_GETCOUNT, 0, 0), 2);
  char text[100];
  // Entry 0 is the row added first: "Tessel" comes before "Archive", so the list is not in
  // alphabetical order here.
  ASSERT_EQ(DB_GETLBITEM(addresses, 0, 0, text), 1);
  EXPECT_STREQ(text, "Tessel");
  // "Archive" has 7 characters; the terminating null is not counted.
  EXPECT_EQ(DB_GETLBITEMLENGTH(addresses, 1, 0), 7);

  // Choosing the second address and updating its type from the dialog.
  platform::SendMessage(addresses, platform::LB_SETCURSEL, 1, 0);
  // Index -1 reads the current selection, set to entry 1 just above, so text becomes "Archive".
  ASSERT_EQ(DB_GETLBITEM(addresses, -1, 0, text), 1);
  int16_t found = 0;
  // The carets enclose the text value, giving List.Descriptio =^Archive^.
  const std::string condition = std::string("List.Descriptio =^") + text + "^";
  ASSERT_EQ(DB_GETFIRSTROWWHERE_C(user, list, condition.c_str(), &found), 1);
  ASSERT_EQ(found, 1);
  char buffer[100];
  // Reads from the row that the search above made current; its address shows that the right row
  // was found.
  ASSERT_EQ(DB_GETTEXT(user, list, "List.Address", buffer), 1);
  EXPECT_STREQ(buffer, "http://www.archive.example/");
  // The edits have been empty since the last DB_EDITSCLEAR, so address and description are filled
  // in again from the stored row. Of these three fields only the type changes, from 1 to 5.
  platform::SetWindowText(address, buffer);
  platform::SetWindowText(description, text);
  platform::SetWindowText(typeCode, "5");
  ASSERT_EQ(DB_EDITSUPDATEROW(user, list), 1);

  ASSERT_EQ(DB_DATATOLISTBOX("mailbox", catalogFile_.c_str(),
                             "LIST RESTRICT ( INTERNET_T = 5  ) PROJECT ( DESCRIPTIO )",
                             addresses, "10,40", 1),
            1);
  // A count of 1 shows that the second query replaced the two earlier entries; adding to them
  // would have given 3.
  ASSERT_EQ(platform::SendMessage(addresses, platform::LB_GETCOUNT, 0, 0), 1);
  ASSERT_EQ(DB_GETLBITEM(addresses, 0, 0, text), 1);
  EXPECT_STREQ(text, "Archive");

  EXPECT_EQ(clearList(addresses), 1);
  EXPECT_EQ(platform::SendMessage(addresses, platform::LB_GETCOUNT, 0, 0), 0);
  // The streamed text is evaluated only when the check fails, so boxes()[0] is not read from an
  // empty list.
  EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;

  // Detached while the edit controls still exist; TearDown destroys them together with the dialog.
  ASSERT_EQ(DB_EDITSDETACH(user, list), 1);
  EXPECT_NE(DB_EXIT(user), 0);
}

}  // namespace
