// Without the system's random source there are no request ids, msgIDs or
// salts worth the name: nothing is sent, and the failure is the engine's own.
#include <gtest/gtest.h>

#include "platform/random.h"
#include "snmp/snmp.h"
#include "support/loopback_peer.h"

namespace {

using engine_test::Datagram;
using engine_test::LoopbackPeer;

bool failing_source(void*, size_t) { return false; }

class WithoutRandomness : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetRandomSource(failing_source); }
  void TearDown() override { platform::SetRandomSource(nullptr); }
};

TEST_F(WithoutRandomness, TheEngineDoesNotStart) {
  snmp::Status status = snmp::Status::kGeneralError;
  v3MP engine(OctetStr("Varpoke"), 0, status);
  EXPECT_EQ(status, snmp::Status::kRandomSourceFailed);
  EXPECT_EQ(v3MP::I, nullptr);
}

TEST_F(WithoutRandomness, NoRequestIsSent) {
  LoopbackPeer peer;
  peer.serve(
      1, [](LoopbackPeer&, const Datagram&, int) {}, 300);
  snmp::Status status = snmp::Status::kGeneralError;
  Snmp session(status);
  ASSERT_EQ(status, snmp::Status::kSuccess);
  Pdu pdu;
  Vb vb(Oid("1.3.6.1.2.1.1.5.0"));
  vb.set_value("x");
  pdu += vb;
  CTarget target(peer.address());
  target.set_version(version2c);
  target.set_timeout(30);
  EXPECT_EQ(session.set(pdu, target), snmp::Status::kNoRandomness);
  peer.join();
  EXPECT_TRUE(peer.requests().empty());
}

}  // namespace
