// Start-up and release of the socket layer around a tool run.
//
// POSIX sockets need no start-up, so StartSocketLayer succeeds unless a test
// has installed a replacement to drive the failure path.
#pragma once

namespace platform {

// 0 on success, otherwise the platform's error code.
int StartSocketLayer();
void StopSocketLayer();

// For tests only: replaces the start-up routine (null restores the real one).
using SocketStartupRoutine = int (*)();
void SetSocketStartupRoutine(SocketStartupRoutine routine);

}  // namespace platform
