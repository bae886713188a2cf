/*
 * Wipes memory through SecureZeroMemory, a write the compiler may not optimise away.
 */
#include "platform/secure_memory.h"

#include <windows.h>

namespace platform {

void SecureZero(void* data, size_t length) {
  if (data != nullptr && length > 0) SecureZeroMemory(data, length);
}

}  // namespace platform
