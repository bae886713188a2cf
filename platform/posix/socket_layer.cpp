#include "platform/system.h"

namespace platform {

// POSIX sockets need no start-up.
int SystemStartSocketLayer() { return 0; }

void SystemStopSocketLayer() {}

}  // namespace platform
