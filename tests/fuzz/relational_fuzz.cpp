// Relational expressions: parsed and analysed into a derived table over the fuzz database, which
// is opened, walked and dropped again.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static k8fuzz::FuzzDatabase database;
  const K8USER user = database.user();
  const std::string expression = k8fuzz::CText(data, size);
  if (DB_CREATEDERIVEDTABLE(user, "FUZZ", "D", expression.c_str()) == 1) {
    const K8TABLE table = DB_OPENTABLE(user, "D");
    if (table != 0) {
      uint8_t found = 0;
      int rows = 0;
      for (DB_GETFIRSTROW(user, table, &found); found && rows < 100; ++rows) {
        DB_GETNEXTROW(user, table, &found);
      }
      DB_CLOSETABLE(user, table);
    }
    DB_DROPTABLE(user, "D");
  }
  database.Clear();
  return 0;
}
