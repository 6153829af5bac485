// What loading the library sets up besides the engine state: the grid control's window classes,
// bound to the library's own exports by ordinal, and the busy window of the sessions' own notify
// windows.
#include "library_init.h"

#include "bindings/busy_window.h"
#include "bindings/grid.h"
#include "own_exports.h"

namespace k8 {
namespace {

bindings::GridCalls GridCallsByOrdinal() {
  bindings::GridCalls c{};
#define K8_OWN_EXPORT(field, name) c.field = OwnExportAs<decltype(c.field)>(ordinal::name);
  K8_OWN_EXPORT(enableErrorHandling, DB_ENABLEERRORHANDLING)
  K8_OWN_EXPORT(numColumns, DB_NUMCOLUMNS)
  K8_OWN_EXPORT(qualifiedColumnName, DB_QUALIFIEDCOLUMNNAME)
  K8_OWN_EXPORT(columnType, DB_COLUMNTYPE)
  K8_OWN_EXPORT(columnName, DB_COLUMNNAME)
  K8_OWN_EXPORT(columnWidth, DB_COLUMNWIDTH)
  K8_OWN_EXPORT(getFirstRow, DB_GETFIRSTROW)
  K8_OWN_EXPORT(getNextRow, DB_GETNEXTROW)
  K8_OWN_EXPORT(getPrevRow, DB_GETPREVROW)
  K8_OWN_EXPORT(getRefSize, DB_GETREFSIZE)
  K8_OWN_EXPORT(makeRowRef, DB_MAKEROWREF)
  K8_OWN_EXPORT(getRowByRef, DB_GETROWBYREF)
  K8_OWN_EXPORT(getTextLengthPos, DB_GETTEXTLENGTH_POS)
  K8_OWN_EXPORT(getTextPos, DB_GETTEXT_POS)
  K8_OWN_EXPORT(getDate, DB_GETDATE)
  K8_OWN_EXPORT(getBinaryLength, DB_GETBINARYLENGTH)
#undef K8_OWN_EXPORT
  return c;
}

}  // namespace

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
