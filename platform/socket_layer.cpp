#include "platform/socket_layer.h"

#include "platform/system.h"

namespace platform {
namespace {

// Constant-initialised: no work before main. Empty: the system's own.
SocketLayerRoutines g_routines;

}  // namespace

int StartSocketLayer() {
  return g_routines.startup != nullptr ? g_routines.startup() : SystemStartSocketLayer();
}

void StopSocketLayer() {
  if (g_routines.cleanup != nullptr) {
    g_routines.cleanup();
  } else {
    SystemStopSocketLayer();
  }
}

void SetSocketLayerRoutines(const SocketLayerRoutines& routines) { g_routines = routines; }

}  // namespace platform
