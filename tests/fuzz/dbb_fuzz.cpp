// Binary-data files: the header read, then the value that a reference gives (the input's first
// 12 bytes are the reference field, the rest the file), and the references to its first blocks.
#include "fuzz_support.h"
#include "storage/binary_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static k8fuzz::FuzzSession session;
  static const std::string tableFile = session.Path("FUZZ.DBF");
  if (size < 12) return 0;
  const std::string field(reinterpret_cast<const char*>(data), 12);
  k8fuzz::WriteFile(session.Path("FUZZ.DBB"), data + 12, size - 12);
  k8::BinaryFile file(session.user(), tableFile);
  if (file.ReadHeader()) {
    std::vector<uint8_t> value;
    if (auto reference = k8::BinaryReference::Decode(field)) file.ReadData(*reference, &value);
    for (uint32_t block = 1; block <= 3; ++block) {
      file.ReadData(k8::BinaryReference{block, block, 508 * block}, &value);
    }
  }
  session.Clear();
  return 0;
}
