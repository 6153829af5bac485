#include "frame/engine_state.h"

namespace k8 {

EngineState& Engine() {
  // Never destroyed: files and windows may still refer to it while the process ends.
  static EngineState* state = new EngineState();
  return *state;
}

}  // namespace k8
