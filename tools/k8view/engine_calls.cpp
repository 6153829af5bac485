/*
 * Loads the engine once and fills a shared table of its entry points, which callers use through
 * the returned pointer.
 */
#include "engine_calls.h"

#include "platform/module.h"

namespace k8view {

const Engine* BindEngine(std::string* problem) {
  static Engine engine;
  static bool bound = false;
  // Set only after every export is bound, so a failed call is tried afresh next time and problem
  // is written only on failure.
  if (bound) return &engine;
  const platform::HMODULE module = platform::LoadLibrary("K8DBN200");
  if (!module) {
    *problem = "cannot load K8DBN200: " + platform::LastLoadError();
    return nullptr;
  }
#define K8VIEW_ENGINE_BIND(name, ordinal)                                       \
  engine.name = platform::GetProcByOrdinal<decltype(&::name)>(module, ordinal); \
  if (!engine.name) {                                                           \
    *problem = "K8DBN200 has no ordinal " #ordinal " (" #name ")";              \
    return nullptr;                                                             \
  }
  K8VIEW_ENGINE_EXPORTS(K8VIEW_ENGINE_BIND)
#undef K8VIEW_ENGINE_BIND
  bound = true;
  return &engine;
}

}  // namespace k8view
