// Catalog files: read by DB_LOADCATALOG, then unloaded.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static k8fuzz::FuzzSession session;
  // Both statics are built on the first input and reused; later inputs overwrite the same file.
  static const std::string path = session.Path("FUZZ.SC");
  k8fuzz::WriteFile(path, data, size);
  if (DB_LOADCATALOG(session.user(), "FUZZ", path.c_str()) == 1) {
    // Unloading frees the name FUZZ for the next input.
    DB_UNLOADCATALOG(session.user(), "FUZZ");
  }
  session.Clear();
  return 0;
}
