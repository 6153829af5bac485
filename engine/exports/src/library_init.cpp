// What loading the library sets up besides the engine state: the grid control's window classes,
// bound to the library's own exports by ordinal, and the busy window of the sessions' own notify
// windows.
#include "bindings/busy_window.h"
#include "bindings/grid.h"
#include "own_exports.h"

namespace k8 {
namespace {

bindings::GridCalls GridCallsByOrdinal() {
  bindings::GridCalls c{};
  c.enableErrorHandling =
      OwnExportAs<decltype(c.enableErrorHandling)>(ordinal::DB_ENABLEERRORHANDLING);
  c.numColumns = OwnExportAs<decltype(c.numColumns)>(ordinal::DB_NUMCOLUMNS);
  c.qualifiedColumnName =
      OwnExportAs<decltype(c.qualifiedColumnName)>(ordinal::DB_QUALIFIEDCOLUMNNAME);
  c.columnType = OwnExportAs<decltype(c.columnType)>(ordinal::DB_COLUMNTYPE);
  c.columnName = OwnExportAs<decltype(c.columnName)>(ordinal::DB_COLUMNNAME);
  c.columnWidth = OwnExportAs<decltype(c.columnWidth)>(ordinal::DB_COLUMNWIDTH);
  c.getFirstRow = OwnExportAs<decltype(c.getFirstRow)>(ordinal::DB_GETFIRSTROW);
  c.getNextRow = OwnExportAs<decltype(c.getNextRow)>(ordinal::DB_GETNEXTROW);
  c.getPrevRow = OwnExportAs<decltype(c.getPrevRow)>(ordinal::DB_GETPREVROW);
  c.getRefSize = OwnExportAs<decltype(c.getRefSize)>(ordinal::DB_GETREFSIZE);
  c.makeRowRef = OwnExportAs<decltype(c.makeRowRef)>(ordinal::DB_MAKEROWREF);
  c.getRowByRef = OwnExportAs<decltype(c.getRowByRef)>(ordinal::DB_GETROWBYREF);
  c.getTextLengthPos = OwnExportAs<decltype(c.getTextLengthPos)>(ordinal::DB_GETTEXTLENGTH_POS);
  c.getTextPos = OwnExportAs<decltype(c.getTextPos)>(ordinal::DB_GETTEXT_POS);
  c.getDate = OwnExportAs<decltype(c.getDate)>(ordinal::DB_GETDATE);
  c.getBinaryLength = OwnExportAs<decltype(c.getBinaryLength)>(ordinal::DB_GETBINARYLENGTH);
  return c;
}

}  // namespace

// Runs once, when the library is loaded (a static library's users call it themselves).
void InitializeWindowBindings() {
  static const bool done = [] {
    bindings::RegisterGridClasses(GridCallsByOrdinal());
    bindings::InstallBusyWindow();
    return true;
  }();
  (void)done;
}

namespace {
[[maybe_unused]] const bool kInitializedAtLoad = (InitializeWindowBindings(), true);
}  // namespace

}  // namespace k8
