// Start-up and release of the socket layer around a tool run.
//
// Windows Sockets 2.2 is started and released (the system counts the
// start-ups, so the engine may start it once more inside a run); POSIX
// sockets need no start-up, so there StartSocketLayer succeeds and
// StopSocketLayer does nothing. A test may put its own routines in their
// place to drive the failure path and watch the release.
#pragma once

namespace platform {

// 0 on success, otherwise the platform's error code.
int StartSocketLayer();
void StopSocketLayer();

// For tests only. A null routine stands for the platform's own.
struct SocketLayerRoutines {
  int (*startup)() = nullptr;
  void (*cleanup)() = nullptr;
};
void SetSocketLayerRoutines(const SocketLayerRoutines& routines);

}  // namespace platform
