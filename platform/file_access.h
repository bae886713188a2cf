// What the fleet mode asks about its files and its standard error.
#pragma once

#include <string>

namespace platform {

// Whether users other than the owner may read the file at `path` (POSIX: the
// group or others read bit). False when it cannot be told.
bool FileReadableByOthers(const std::string& path);

// Whether standard error is a terminal (for a progress line redrawn in place).
bool StandardErrorIsTerminal();

}  // namespace platform
