// Memo files, both forms: the input's first byte chooses dBase III (even) or dBase IV (odd)
// and its next two bytes a memo block; the rest is the memo file. The memo at that block and
// at the first blocks is read line by line, and its blocks counted.
#include "fuzz_support.h"
#include "storage/memo_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static k8fuzz::FuzzSession session;
  static const std::string table = session.Path("FUZZ");
  if (size < 3) return 0;
  const uint8_t version = (data[0] & 1) != 0 ? 0x8B : 0x83;
  const uint32_t chosen = data[1] | (uint32_t{data[2]} << 8);
  k8fuzz::WriteFile(table + ".DBT", data + 3, size - 3);
  std::unique_ptr<k8::MemoFile> memo = k8::MemoFile::Construct(table, version);
  if (memo) {
    memo->OpenMemo();
    for (uint32_t block : {chosen, 0u, 1u, 2u}) {
      memo->CountBlocks(block);
      memo->ReadMemo(block);
      for (size_t line = 0; line <= memo->LineCount() && line <= 1000; ++line) {
        memo->GetLine(static_cast<int32_t>(line));
      }
      memo->ClearLines();
    }
    memo->Done();
  }
  session.Clear();
  return 0;
}
