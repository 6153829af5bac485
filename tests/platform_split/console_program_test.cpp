// The platform core without Qt: a console program that only stores rows never maps a Qt library,
// and the window layer, loaded by the first call that needs it, sees the windows and handles the
// core made before.
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "K8DBN200.h"
#include "platform/gdi.h"
#include "platform/handles.h"
#include "platform/message_queue.h"
#include "platform/window.h"
#include "temp_dir.h"

namespace {

bool Mapped(const std::string& part) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

platform::LRESULT CountingProc(platform::HWND hwnd, platform::UINT msg, platform::WPARAM wParam,
                               platform::LPARAM lParam) {
  return platform::DefWindowProc(hwnd, msg, wParam, lParam);
}

// One test: the order matters, since the window layer stays once it is loaded.
TEST(PlatformSplit, RowsWithoutQtThenWindowsOnTheSameTables) {
  k8test::TempDir dir;
  K8USER user = DB_INIT("SPLIT", K8Init_SingleUser);
  ASSERT_NE(user, 0);
  DB_ENABLEERRORHANDLING(user, 0);
  const std::string catalogFile = dir.file("split.sc");
  K8CAT catalog = DB_CREATECATALOG(user, "split", catalogFile.c_str());
  ASSERT_NE(catalog, 0);
  K8TDEF table = DB_DEFINETABLE(user, catalog, "People", "PEOPLE.DBF", "PEO",
                                K8Format_dBase4 | K8Format_NDX, nullptr);
  ASSERT_NE(table, 0);
  ASSERT_EQ(DB_DEFINECOLUMN(user, table, "Name", K8Column_Character, 20, 0, "", 1), 1);
  ASSERT_EQ(DB_DEFINEPK(user, table, "Name"), 1);
  ASSERT_EQ(DB_WRITECATALOG(user, catalog), 1);
  ASSERT_EQ(DB_LOADCATALOG(user, "split", catalogFile.c_str()), 1);
  ASSERT_EQ(DB_OPENCATALOG(user, "split"), 1);
  K8TABLE people = DB_OPENTABLE(user, "People");
  ASSERT_NE(people, 0);
  ASSERT_EQ(DB_ADDROW(user, people, "Name = ^Ada^"), 1);
  int32_t rows = 0;
  ASSERT_EQ(DB_GETNUMROWS(user, people, &rows), 1);
  EXPECT_EQ(rows, 1);
  // A failure reported the console way (a message box on stderr).
  DB_ENABLEERRORHANDLING(user, 1);
  EXPECT_EQ(DB_OPENTABLE(user, "NoSuchTable"), 0);

  // A window made now is a record of the core: still no Qt.
  platform::WNDCLASS wc;
  wc.lpfnWndProc = CountingProc;
  wc.lpszClassName = "SplitTest";
  ASSERT_TRUE(platform::RegisterClass(wc));
  platform::HWND early = platform::CreateWindow("SplitTest", "early", platform::WS_OVERLAPPEDWINDOW,
                                                10, 10, 200, 100, 0, 0, 0, nullptr);
  ASSERT_NE(early, 0);
  EXPECT_EQ(platform::GetWindowText(early), "early");
  EXPECT_FALSE(Mapped("libQt6")) << "a console program mapped Qt";
  EXPECT_FALSE(Mapped("libk8platform-qt"));

  // The first drawing loads the window layer, which works on the core's records and registry.
  platform::HDC dc = platform::GetDC(early);
  EXPECT_TRUE(Mapped("libk8platform-qt"));
  ASSERT_NE(dc, 0);
  EXPECT_EQ(platform::KindOfHandle(dc), platform::HandleKind::kDeviceContext);
  EXPECT_NE(dc, early);
  EXPECT_TRUE(platform::ReleaseDC(early, dc));
  platform::RECT client;
  ASSERT_TRUE(platform::GetClientRect(early, &client));
  EXPECT_EQ(client.right, 200);
  EXPECT_EQ(client.bottom, 100);
  // The queue (in the window layer) accepts the core's window and hands the message back.
  ASSERT_TRUE(platform::PostMessage(early, platform::WM_USER + 7, 3, 4));
  platform::MSG msg;
  ASSERT_TRUE(platform::PeekMessage(&msg, early, 0, 0, platform::PM_REMOVE));
  EXPECT_EQ(msg.hwnd, early);
  EXPECT_EQ(msg.message, platform::WM_USER + 7);
  // Standard controls come with the layer, as children of the core's window.
  platform::HWND edit = platform::CreateWindow("EDIT", "typed", platform::WS_CHILD, 0, 0, 50, 20,
                                               early, 5, 0, nullptr);
  ASSERT_NE(edit, 0);
  EXPECT_EQ(platform::GetWindowText(edit), "typed");
  EXPECT_EQ(platform::GetParent(edit), early);
  EXPECT_TRUE(platform::DestroyWindow(early));
  EXPECT_FALSE(platform::IsWindow(edit));

  EXPECT_EQ(DB_CLOSETABLE(user, people), 1);
  EXPECT_EQ(DB_EXIT(user), 1);
}

}  // namespace
