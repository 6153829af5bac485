/*
 * Registers CopyTableRows and ConvertOldFormatRows with the catalog, which reaches them through
 * function pointers.
 */
#include "catalog/catalog_restructure.h"
#include "query/restructure.h"

namespace k8::query {

void InstallTableRestructure() {
  catalog::SetTableRowsCopier(&CopyTableRows);
  catalog::SetOldTableConverter(&ConvertOldFormatRows);
}

}  // namespace k8::query
