#include "platform/file_access.h"

#include <windows.h>

namespace platform {

// Who may read a file on Windows is a matter of its access control list,
// mostly inherited from its folder; without a simple answer the fleet gives
// no warning there.
bool FileReadableByOthers(const std::string&) { return false; }

bool StandardErrorIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

}  // namespace platform
