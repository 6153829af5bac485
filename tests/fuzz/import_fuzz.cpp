// ASCII import files: the input's first byte chooses the form (even: fixed-width columns; odd:
// delimited, the byte's upper bits choosing the delimiter), the rest is the file. The rows go into
// CUSTOMER inside a transaction that is rolled back, so every input meets the same table.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static k8fuzz::FuzzDatabase database;
  static const std::string path = database.Path("IMPORT.TXT");
  if (size == 0) return 0;
  const K8USER user = database.user();
  const uint8_t form = data[0];
  k8fuzz::WriteFile(path, data + 1, size - 1);
  if (DB_BEGINWORK(user) != 1) std::abort();
  if ((form & 1) == 0) {
    DB_IMPORTASCII(user, database.customer(), path.c_str());
  } else {
    static constexpr int16_t kDelimiters[] = {',', ';', '\t', '|', ' ', '^', '"', 0};
    DB_IMPORTASCIIDELIMITED(user, database.customer(), kDelimiters[(form >> 1) & 7],
                            path.c_str());
  }
  if (DB_TRANSACTIONINPROGRESS(user) == 1) DB_ROLLBACKWORK(user);
  database.Clear();
  return 0;
}
