// The grid control: the window classes "K8Table" (the control an application creates),
// "K8TableTitle" (one title per column) and "K8TableDisplay" (the row area). The control shows
// the rows of an open table a page at a time and reads the table only through the library's own
// exported calls, handed to it as a GridCalls table bound by ordinal.
#pragma once
#include <cstdint>

#include "K8DBN200.h"
#include "platform/types.h"

namespace k8::bindings {

inline constexpr const char kGridClass[] = "K8Table";
inline constexpr const char kGridTitleClass[] = "K8TableTitle";
inline constexpr const char kGridDisplayClass[] = "K8TableDisplay";

// Messages to the "K8Table" window. Those the row area answers return -1 for failure.
namespace grid_message {
inline constexpr platform::UINT kBindTable = platform::WM_USER + 0;  // lParam: user, table
inline constexpr platform::UINT kSetBatchSize = platform::WM_USER + 1;
inline constexpr platform::UINT kNextPage = platform::WM_USER + 2;
inline constexpr platform::UINT kPreviousPage = platform::WM_USER + 3;
inline constexpr platform::UINT kRefresh = platform::WM_USER + 4;  // lParam: row to select or -1
inline constexpr platform::UINT kSelect = platform::WM_USER + 5;   // lParam: row, column
inline constexpr platform::UINT kGetSelection = platform::WM_USER + 6;
inline constexpr platform::UINT kGetCellText = platform::WM_USER + 7;  // wParam: memory block
inline constexpr platform::UINT kGetCellTextSize = platform::WM_USER + 9;
inline constexpr platform::UINT kLayOut = platform::WM_USER + 10;
inline constexpr platform::UINT kHideColumn = platform::WM_USER + 11;  // lParam: title text
inline constexpr platform::UINT kShowColumn = platform::WM_USER + 12;
inline constexpr platform::UINT kSetTitle = platform::WM_USER + 13;       // wParam: column index
inline constexpr platform::UINT kChooseColumns = platform::WM_USER + 14;  // lParam: "A, B"
inline constexpr platform::UINT kSetColumnWidth = platform::WM_USER + 15;
inline constexpr platform::UINT kSetDataAlignment = platform::WM_USER + 16;
inline constexpr platform::UINT kSetTitleAlignment = platform::WM_USER + 17;
inline constexpr platform::UINT kAtBeginning = platform::WM_USER + 18;
inline constexpr platform::UINT kAtEnd = platform::WM_USER + 19;
inline constexpr platform::UINT kGoToSelectedRow = platform::WM_USER + 20;
}  // namespace grid_message

// Column index meaning every column (set data or title alignment).
inline constexpr platform::WPARAM kAllColumns = 0xFFFF;

// WM_COMMAND codes (high word of lParam) the control posts to its parent.
inline constexpr int kGridSelectionChanged = 1;
inline constexpr int kGridRowChosen = 2;

// Styles of the "K8Table" window (low word).
inline constexpr uint32_t kGridTitlesFlat = 0x01;
inline constexpr uint32_t kGridTitlesRaised = 0x02;
inline constexpr uint32_t kGridTitlesButton = 0x04;
inline constexpr uint32_t kGridNoSelection = 0x08;
inline constexpr uint32_t kGridCellSelection = 0x10;
inline constexpr uint32_t kGridFixedWidths = 0x20;
inline constexpr uint32_t kGridLines = 0x40;

// The exported calls the control makes.
struct GridCalls {
  decltype(&DB_ENABLEERRORHANDLING) enableErrorHandling;
  decltype(&DB_NUMCOLUMNS) numColumns;
  decltype(&DB_QUALIFIEDCOLUMNNAME) qualifiedColumnName;
  decltype(&DB_COLUMNTYPE) columnType;
  decltype(&DB_COLUMNNAME) columnName;
  decltype(&DB_COLUMNWIDTH) columnWidth;
  decltype(&DB_GETFIRSTROW) getFirstRow;
  decltype(&DB_GETNEXTROW) getNextRow;
  decltype(&DB_GETPREVROW) getPrevRow;
  decltype(&DB_GETREFSIZE) getRefSize;
  decltype(&DB_MAKEROWREF) makeRowRef;
  decltype(&DB_GETROWBYREF) getRowByRef;
  decltype(&DB_GETTEXTLENGTH_POS) getTextLengthPos;
  decltype(&DB_GETTEXT_POS) getTextPos;
  decltype(&DB_GETDATE) getDate;
  decltype(&DB_GETBINARYLENGTH) getBinaryLength;
};

// Registers the three classes (global classes; their procedures use calls). False when a class
// cannot be registered. Called once when the library loads.
bool RegisterGridClasses(const GridCalls& calls);

}  // namespace k8::bindings
