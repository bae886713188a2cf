#include "platform/socket_layer.h"

#include <winsock2.h>

namespace platform {
namespace {

// Windows Sockets 2.2; the code WSAStartup returns, 0 when it started.
int StartWinsock() {
  WSADATA data;
  return WSAStartup(MAKEWORD(2, 2), &data);
}

void StopWinsock() { WSACleanup(); }

// Constant-initialised: no work before main. Empty: the system's own.
SocketLayerRoutines g_routines;

}  // namespace

int StartSocketLayer() {
  return g_routines.startup != nullptr ? g_routines.startup() : StartWinsock();
}

void StopSocketLayer() {
  if (g_routines.cleanup != nullptr) {
    g_routines.cleanup();
  } else {
    StopWinsock();
  }
}

void SetSocketLayerRoutines(const SocketLayerRoutines& routines) { g_routines = routines; }

}  // namespace platform
