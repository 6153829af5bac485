// The library's exit procedure.
#include "K8DBN200.h"

extern "C" {

// Called when the library is unloaded; the engine's own clean-up runs from the library's
// destructors, so there is nothing more to do here.
int16_t WEP(int16_t) { return 1; }

}  // extern "C"
