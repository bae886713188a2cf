// The socket layer started once for the whole test program that includes
// this header (Windows Sockets must be started before any socket is opened;
// on POSIX systems there is nothing to start), and released at its end.
#pragma once

#include <gtest/gtest.h>

#include "platform/socket_layer.h"

namespace test_support {

class SocketLayerEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_EQ(platform::StartSocketLayer(), 0); }
  void TearDown() override { platform::StopSocketLayer(); }
};

// Registered before main runs the tests; gtest owns the environment.
inline ::testing::Environment* const kSocketLayerEnvironment =
    ::testing::AddGlobalTestEnvironment(new SocketLayerEnvironment);

}  // namespace test_support
