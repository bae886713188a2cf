// A throwaway Net-SNMP snmpd for the tests, on 127.0.0.1 and [::1] at one free high port.
//
// Each agent gets its own temporary directory (configuration, persistent state, pid file,
// log) and is stopped and removed by the destructor. Starting one takes a fraction of a
// second; a test file that wants one agent for all its cases uses SnmpdAgent::shared().
//
//   test_agents::SnmpdAgent& agent = test_agents::SnmpdAgent::shared();
//   ASSERT_TRUE(agent.ok()) << agent.failure();
//   ... SET sysName.0 at 127.0.0.1:agent.port() or [::1]:agent.port() ...
//   EXPECT_EQ(agent.get(test_agents::kSysName), "the value");
//
// v1/v2c: kWriteCommunity reads and writes; another community gets no answer.
// v3: a request in a context other than the default one gets no answer.
#pragma once

#include <vector>

#include "agents/loopback_agent.h"

namespace test_agents {

// The snmpd's extension subtree: one writable object per value type, each stored as set and
// returned on GET. Each object answers both as SUBTREE.n and as SUBTREE.n.0; a SET of another
// type gets wrongType, a SET of a column that does not exist notWritable.
inline constexpr const char* kExtensionOid = "1.3.6.1.4.1.8072.9999.1";
inline constexpr const char* kExtensionInteger = "1.3.6.1.4.1.8072.9999.1.1";    // INTEGER
inline constexpr const char* kExtensionUnsigned = "1.3.6.1.4.1.8072.9999.1.2";   // Gauge32
inline constexpr const char* kExtensionOidValue = "1.3.6.1.4.1.8072.9999.1.3";   // OBJECT ID
inline constexpr const char* kExtensionIpAddress = "1.3.6.1.4.1.8072.9999.1.4";  // IpAddress
inline constexpr const char* kExtensionString = "1.3.6.1.4.1.8072.9999.1.5";     // OCTET STRING
inline constexpr const char* kExtensionTimeTicks = "1.3.6.1.4.1.8072.9999.1.6";  // TimeTicks

// The v3 users of the snmpd: "noauth" (noAuthNoPriv) and "<auth>_<priv>" for auth in
// {md5, sha} and priv in {none, des, aes, aes192, aes256}, e.g. "md5_none", "sha_aes256".
// Each must use at least the level its protocols give (authorizationError below it).
// AES-192/256 keys use the hashing extension (K || H(K)). The auth and priv words are
// Net-SNMP's (-a, -x).
const std::vector<V3User>& snmpd_users();

class SnmpdAgent : public LoopbackAgent {
 public:
  SnmpdAgent();  // starts it and waits (bounded) until it answers on both families

  // One agent for the whole test program, started on first use, stopped at exit.
  static SnmpdAgent& shared();

 private:
  bool prepare(uint16_t port, std::vector<std::string>* argv, Environment* env,
               std::string* why) override;
  bool ready() const override;
};

}  // namespace test_agents
