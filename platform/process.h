// What the process shows of itself to others: core dumps, and the command
// line that process lists display.
#pragma once

#include <cstddef>

namespace platform {

// No core dump of this process, and no other process of the same user
// reading its memory, from here on (secrets are about to be read).
void ProtectProcessMemory();

// Overwrites an argument's text in place, where the process list shows it,
// so that what follows the name of a secret option cannot be read there.
void HideArgumentText(char* text, size_t length);

}  // namespace platform
