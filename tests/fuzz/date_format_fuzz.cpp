// Date formats and date texts: the input is a format, a zero byte, then a date text. The text is
// read in the format, and a stored date is formatted with it.
#include "frame/dates.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = k8fuzz::Text(data, size);
  const size_t split = input.find('\0');
  const std::string_view format = input.substr(0, split);
  const std::string_view text = split == std::string_view::npos ? "" : input.substr(split + 1);
  const k8::DateResult read = k8::ReadAndCheckDate(text, format, 30);
  k8::FormatDate(read.ok ? std::string_view(read.value) : std::string_view("20270101"), format);
  k8::FormatDate(text, format);
  return 0;
}
