// NTX index files: opened over a small table of NTX tables, walked in key order both ways (up
// to 200 keys) and searched.
#include "fuzz_support.h"
#include "storage/dbf_table.h"
#include "storage/index_files.h"
#include "storage/table_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static k8fuzz::FuzzDatabase database(0x0202);
  static const bool tablesClosed = [] {
    DB_CLOSETABLE(database.user(), database.customer());
    DB_CLOSETABLE(database.user(), database.orders());
    return true;
  }();
  (void)tablesClosed;
  static const std::string index = database.Path("FUZZ");
  k8fuzz::WriteFile(index + ".NTX", data, size);
  std::unique_ptr<k8::DbfTable> table =
      k8::OpenTableFile(database.user(), database.Path("CUSTOMER.DBF"), k8::kIndexKindNtx,
                        k8::kOpenModeReadWrite);
  if (!table) std::abort();
  if (k8::OpenIndexes(*table, index) && k8::SetOrder(*table, 1)) {
    int keys = 0;
    for (k8::GoTop(*table); !k8::AtEnd(*table) && keys < 200; ++keys) {
      if (!k8::Skip(*table, 1)) break;
    }
    keys = 0;
    for (k8::GoBottom(*table); !k8::AtStart(*table) && keys < 200; ++keys) {
      if (!k8::Skip(*table, -1)) break;
    }
    bool found = false;
    k8::SeekKey(*table, "A1", &found);
    k8::SeekKey(*table, std::string(300, 'z'), &found);
  }
  k8::CloseTableFile(table);
  database.Clear();
  return 0;
}
