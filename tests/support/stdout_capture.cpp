#include "support/stdout_capture.h"

#include <unistd.h>

#include <cstdio>

namespace test_support {

std::string CaptureStdout(const std::function<void()>& body) {
  fflush(stdout);
  FILE* file = tmpfile();
  if (file == nullptr) return "<tmpfile failed>";
  const int saved = dup(STDOUT_FILENO);
  dup2(fileno(file), STDOUT_FILENO);
  body();
  fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);

  std::string captured;
  rewind(file);
  char buffer[4096];
  size_t got = 0;
  while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) captured.append(buffer, got);
  fclose(file);
  return captured;
}

}  // namespace test_support
