#include "platform/socket_layer.h"

namespace platform {
namespace {

int NativeStartup() { return 0; }

// Constant-initialised: no work before main.
SocketStartupRoutine g_startup = nullptr;

}  // namespace

int StartSocketLayer() { return g_startup != nullptr ? g_startup() : NativeStartup(); }

void StopSocketLayer() {}

void SetSocketStartupRoutine(SocketStartupRoutine routine) { g_startup = routine; }

}  // namespace platform
