// Statement texts (DB_DO) over the fuzz database, inside a transaction that is rolled back, so
// every input meets the same rows.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static k8fuzz::FuzzDatabase database;
  const K8USER user = database.user();
  const std::string statement = k8fuzz::CText(data, size);
  if (DB_BEGINWORK(user) != 1) std::abort();
  DB_DO(user, statement.c_str());
  if (DB_TRANSACTIONINPROGRESS(user) == 1) DB_ROLLBACKWORK(user);
  database.Clear();
  return 0;
}
