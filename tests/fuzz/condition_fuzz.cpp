// Condition texts: compiled and evaluated over the rows of the fuzz database's CUSTOMER table.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static k8fuzz::FuzzDatabase database;
  const K8USER user = database.user();
  const std::string condition = k8fuzz::CText(data, size);
  uint8_t found = 0;
  int rows = 0;
  for (DB_GETFIRSTROWWHERE(user, database.customer(), condition.c_str(), &found);
       found && rows < 10; ++rows) {
    DB_GETNEXTROWWHERE(user, database.customer(), &found);
  }
  database.Clear();
  return 0;
}
