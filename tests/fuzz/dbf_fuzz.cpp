// dBase data files: the header and field list read at opening, then every record's fields read
// in storage order (up to 200 records).
#include "fuzz_support.h"
#include "storage/dbf_table.h"
#include "storage/storage_state.h"
#include "storage/table_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static k8fuzz::FuzzSession session;
  static const std::string path = session.Path("FUZZ.DBF");
  k8fuzz::WriteFile(path, data, size);
  std::unique_ptr<k8::DbfTable> table =
      k8::OpenTableFile(session.user(), path, k8::kIndexKindNdx, k8::kOpenModeReadWrite);
  if (table) {
    k8::RecordCount(*table);
    int records = 0;
    for (k8::GoTop(*table); !k8::AtEnd(*table) && records < 200; ++records) {
      for (const k8::FieldDescriptor& field : table->descriptors()) {
        std::string text;
        k8::GetText(*table, field.name, &text);
        double number = 0;
        if (field.type == 'N') k8::GetNumber(*table, field.name, &number);
        bool logical = false;
        if (field.type == 'L') k8::GetLogical(*table, field.name, &logical);
      }
      k8::IsDeleted(*table);
      if (!k8::Skip(*table, 1)) break;
    }
    k8::CloseTableFile(table);
  }
  session.Clear();
  return 0;
}
