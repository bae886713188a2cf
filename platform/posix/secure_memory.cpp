/*
 * Wipes through explicit_bzero, skipping the call for a zero length so that an empty buffer's null
 * pointer does not reach it.
 */
#include "platform/secure_memory.h"

#include <string.h>

namespace platform {

void SecureZero(void* data, size_t length) {
  if (length != 0) explicit_bzero(data, length);
}

}  // namespace platform
