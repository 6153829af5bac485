#include "frame/companion.h"

#include "platform/module.h"

namespace k8 {
namespace {

constexpr const char* kCompanionLibrary = "K8LIB200";
constexpr uint16_t kTextForNumberOrdinal = 197;
constexpr size_t kTextAreaSize = 256;  // length byte + up to 255 characters

using TextForNumberProc = void (*)(uint16_t number, unsigned char* result);

// Bound on first use and kept for the life of the process. A missing library is not an error
// of any call: the texts are simply empty.
TextForNumberProc TextForNumber() {
  static const TextForNumberProc proc = [] {
    platform::HMODULE module = platform::LoadLibrary(kCompanionLibrary);
    if (module == 0) return TextForNumberProc{nullptr};
    return platform::GetProcByOrdinal<TextForNumberProc>(module, kTextForNumberOrdinal);
  }();
  return proc;
}

}  // namespace

std::string CompanionText(uint16_t number) {
  TextForNumberProc proc = TextForNumber();
  if (!proc) return {};
  unsigned char area[kTextAreaSize] = {};
  proc(number, area);
  return std::string(reinterpret_cast<const char*>(area + 1), area[0]);
}

}  // namespace k8
