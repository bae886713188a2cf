// The system's random source and the wipe of secrets.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/random.h"
#include "platform/secure_memory.h"

namespace {

TEST(PlatformRandom, FillsTheWholeBufferDifferentlyEachTime) {
  uint8_t first[64] = {};
  uint8_t second[64] = {};
  ASSERT_TRUE(platform::FillRandom(first, sizeof first));
  ASSERT_TRUE(platform::FillRandom(second, sizeof second));
  EXPECT_NE(std::memcmp(first, second, sizeof first), 0);
  // 32 zero octets in a row from a working source: about 2^-256.
  const uint8_t zeros[32] = {};
  EXPECT_NE(std::memcmp(first + 32, zeros, sizeof zeros), 0);
}

TEST(PlatformSecureZero, ZeroesAndAcceptsAnEmptyBuffer) {
  uint8_t secret[16];
  std::memset(secret, 0xA5, sizeof secret);
  platform::SecureZero(secret, sizeof secret);
  const uint8_t zeros[16] = {};
  EXPECT_EQ(std::memcmp(secret, zeros, sizeof secret), 0);
  platform::SecureZero(nullptr, 0);
}

}  // namespace
