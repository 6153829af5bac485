/*
 * Loads the engine library and fills one table of function pointers that all callers share.
 */
#include "engine_api.h"

namespace mailbox {

const Engine* BindEngine(std::string* problem) {
  static Engine engine;
  static bool bound = false;
  // Set only after the last ordinal is bound, so a failed call starts over next time.
  if (bound) return &engine;
  platform::HMODULE module = platform::LoadLibrary("K8DBN200");
  if (!module) {
    *problem = "cannot load K8DBN200: " + platform::LastLoadError();
    return nullptr;
  }
// Stops at the first missing export, for example "K8DBN200 has no ordinal 1 (DB_INIT)".
#define MAILBOX_ENGINE_BIND(name, ordinal)                                                 \
  engine.name = platform::GetProcByOrdinal<decltype(&::name)>(module, ordinal);           \
  if (!engine.name) {                                                                      \
    *problem = "K8DBN200 has no ordinal " #ordinal " (" #name ")";                        \
    return nullptr;                                                                        \
  }
  MAILBOX_ENGINE_EXPORTS(MAILBOX_ENGINE_BIND)
#undef MAILBOX_ENGINE_BIND
  bound = true;
  return &engine;
}

}  // namespace mailbox
