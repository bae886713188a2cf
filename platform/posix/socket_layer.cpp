#include "platform/socket_layer.h"

namespace platform {
namespace {

// Constant-initialised: no work before main.
SocketLayerRoutines g_routines;

}  // namespace

int StartSocketLayer() { return g_routines.startup != nullptr ? g_routines.startup() : 0; }

void StopSocketLayer() {
  if (g_routines.cleanup != nullptr) g_routines.cleanup();
}

void SetSocketLayerRoutines(const SocketLayerRoutines& routines) { g_routines = routines; }

}  // namespace platform
