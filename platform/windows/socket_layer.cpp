#include <winsock2.h>

#include "platform/system.h"

namespace platform {

// Windows Sockets 2.2; the code WSAStartup returns, 0 when it started.
int SystemStartSocketLayer() {
  WSADATA data;
  return WSAStartup(MAKEWORD(2, 2), &data);
}

void SystemStopSocketLayer() { WSACleanup(); }

}  // namespace platform
