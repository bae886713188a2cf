#include "support/stdout_capture.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/random.h"

namespace test_support {
namespace {

// A file of its own in the temporary folder. Not tmpfile(): the Windows C
// library names its files after a counter, so test processes running side by
// side would take the same name.
std::string UniqueTemporaryPath() {
  uint8_t random[8] = {};
  platform::FillRandom(random, sizeof random);
  std::string name = "varpoke-capture-";
  for (uint8_t octet : random) {
    name += "0123456789abcdef"[octet >> 4];
    name += "0123456789abcdef"[octet & 15];
  }
  std::error_code error;
  return (std::filesystem::temp_directory_path(error) / name).string();
}

}  // namespace

std::string CaptureStdout(const std::function<void()>& body) {
  fflush(stdout);
  const std::string path = UniqueTemporaryPath();
  FILE* file = fopen(path.c_str(), "w+b");
  if (file == nullptr) return "<no temporary file>";
  const int saved = dup(fileno(stdout));
  dup2(fileno(file), fileno(stdout));
  body();
  fflush(stdout);
  dup2(saved, fileno(stdout));
  close(saved);

  std::string captured;
  rewind(file);
  char buffer[4096];
  size_t got = 0;
  while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) captured.append(buffer, got);
  fclose(file);
  std::remove(path.c_str());
  return captured;
}

}  // namespace test_support
