// Random octets from the operating system's cryptographic source.
#pragma once

#include <cstddef>

namespace platform {

// Fills the buffer; false when the system's source could not deliver.
bool FillRandom(void* buffer, size_t length);

}  // namespace platform
