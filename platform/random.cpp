#include "platform/random.h"

#include "platform/system.h"

namespace platform {
namespace {

// Constant-initialised: no work before main.
RandomSource g_source = nullptr;

}  // namespace

bool FillRandom(void* buffer, size_t length) {
  return g_source != nullptr ? g_source(buffer, length) : SystemFillRandom(buffer, length);
}

void SetRandomSource(RandomSource source) { g_source = source; }

}  // namespace platform
