// Inside the platform: what each world (posix/, windows/) implements beneath
// the parts both share (the test seams of random.cpp and socket_layer.cpp,
// the colour preference of colour_preference.cpp). Nothing outside
// platform/ includes this header.
#pragma once

#include <cstddef>

namespace platform {

// Implemented by each world.
bool SystemFillRandom(void* buffer, size_t length);  // the system's random source
int SystemStartSocketLayer();                        // 0, or the system's error code
void SystemStopSocketLayer();
// Whether this thread's last failed send failed only for want of room in a
// non-blocking socket (it may go later), rather than for good.
bool SystemSendWouldHaveWaited();

// Shared: the user's wish for no colours - NO_COLOR set to anything
// (no-color.org), or TERM=dumb.
bool ColoursRefused();

}  // namespace platform
