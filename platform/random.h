// Random octets from the operating system's cryptographic source.
#pragma once

#include <cstddef>

namespace platform {

// Fills the buffer; false when the system's source could not deliver.
bool FillRandom(void* buffer, size_t length);

// For tests only: a source in place of the system's (null: the system's).
using RandomSource = bool (*)(void* buffer, size_t length);
void SetRandomSource(RandomSource source);

}  // namespace platform
