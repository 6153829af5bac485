// The grid tests' world: the engine library loaded as callers load it, its exports bound by
// ordinal; a session whose warning procedure records the reported messages; the catalog "GRIDDB"
// with the table "People" (NAME C 10 primary key, AGE N 3, BORN D, NOTE C 12, PIC B) holding
// kRows rows; a parent window that records the control's notifications and a "K8Table" control
// sized to show kVisibleRows rows.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "K8DBN200.h"
#include "bindings/grid.h"
#include "message_box_recorder.h"
#include "platform/module.h"
#include "platform/window.h"
#include "temp_dir.h"

namespace gridtest {

// The exports the tests call, bound by ordinal.
struct Engine {
  decltype(&DB_INIT) init;
  decltype(&DB_EXIT) exit;
  decltype(&DB_SETWARNINGPROC) setWarningProc;
  decltype(&DB_SETNOTIFYWINDOW) setNotifyWindow;
  decltype(&DB_SETDEFAULTDATEFORMAT) setDefaultDateFormat;
  decltype(&DB_CREATECATALOG) createCatalog;
  decltype(&DB_DEFINETABLE) defineTable;
  decltype(&DB_DEFINECOLUMN) defineColumn;
  decltype(&DB_DEFINEPK) definePk;
  decltype(&DB_DEFINEINDEX) defineIndex;
  decltype(&DB_WRITECATALOG) writeCatalog;
  decltype(&DB_LOADCATALOG) loadCatalog;
  decltype(&DB_OPENCATALOG) openCatalog;
  decltype(&DB_OPENTABLE) openTable;
  decltype(&DB_CLOSETABLE) closeTable;
  decltype(&DB_SETORDER) setOrder;
  decltype(&DB_GETFIRSTROW) getFirstRow;
  decltype(&DB_GETNEXTROW) getNextRow;
  decltype(&DB_GETTEXT) getText;
  decltype(&DB_ADDROW) addRow;
  decltype(&DB_DELETEROW) deleteRow;
  decltype(&DB_GETFIRSTROWWHERE) getFirstRowWhere;
  decltype(&DB_PUTBINARY) putBinary;
  decltype(&DB_UPDATEROW) updateRow;
};

// The WM_CTLCOLOR messages the parent received: (window in lParam's low word, high word).
std::vector<std::pair<platform::HWND, int>>& ColourRequests();

// Binds the library once per process; it stays loaded, as in a program.
const Engine& TheEngine();

struct Notification {
  int id;
  int code;
  bool operator==(const Notification&) const = default;
};

class GridTest : public ::testing::Test {
 public:
  static constexpr int kControlId = 300;

 protected:
  static constexpr int kRows = 25;
  static constexpr int kVisibleRows = 10;

  void SetUp() override;
  void TearDown() override;

  // Makes the control (destroying an earlier one) with the style bits of bindings/grid.h, sized
  // for kVisibleRows rows of the default font, laid out and bound to table_.
  void MakeControl(uint32_t gridStyle, int visibleRows = kVisibleRows, int width = 600);
  platform::LRESULT Send(platform::UINT msg, platform::WPARAM wParam = 0,
                         platform::LPARAM lParam = 0);
  platform::HWND display() const;
  // The text of a cell through the size and text messages, or "<-1>" when refused.
  std::string Cell(int row, int column);
  // Column 0 of every cached row.
  std::vector<std::string> PageNames();
  // The model: the NAME of every row in the table's order, by a plain walk of an instance of the
  // other session.
  std::vector<std::string> ModelNames();
  // Names model[first, first + count).
  std::vector<std::string> ModelSlice(size_t first, size_t count);
  std::vector<Notification> TakeNotifications();
  std::vector<std::string> TakeMessages();
  int rowHeight() const { return rowHeight_; }
  int charWidth() const { return charWidth_; }

  const Engine& e = TheEngine();
  k8test::TempDir dir_;
  K8USER user_ = 0;
  K8USER other_ = 0;  // another session on the same catalog
  K8TABLE table_ = 0;
  platform::HWND parent_ = 0;
  platform::HWND control_ = 0;
  int rowHeight_ = 0;
  int charWidth_ = 0;
  int titleHeight_ = 0;
};

}  // namespace gridtest
