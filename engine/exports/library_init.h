// What loading the shared library sets up besides the engine state (the grid control's window
// classes and the busy window). It runs by itself when libK8DBN200.so is loaded; programs that
// link the engine statically call it once before making a grid control.
#pragma once

namespace k8 {

void InitializeWindowBindings();

}  // namespace k8
