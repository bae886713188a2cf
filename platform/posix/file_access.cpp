/*
 * Answers from the file's mode bits and from the standard-error descriptor, keeping no state.
 */
#include "platform/file_access.h"

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool FileReadableByOthers(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return false;
  // Either bit is enough: mode 0640 gives true, 0600 gives false.
  return (status.st_mode & (S_IRGRP | S_IROTH)) != 0;
}

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace platform
