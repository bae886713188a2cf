// A throwaway Net-SNMP snmpd for the tests, on 127.0.0.1 and [::1] at one free high port.
//
// Each agent gets its own temporary directory (configuration, persistent state, pid file,
// log) and is stopped and removed by the destructor. Starting one takes a fraction of a
// second; a test file that wants one agent for all its cases uses SnmpdAgent::shared().
//
//   test_agents::SnmpdAgent& agent = test_agents::SnmpdAgent::shared();
//   ASSERT_TRUE(agent.ok()) << agent.failure();
//   ... SET sysName.0 at 127.0.0.1:agent.port() ...
//   EXPECT_EQ(agent.get(test_agents::kSysName), "the value");
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "agents/agent_process.h"
#include "agents/net_snmp_client.h"

namespace test_agents {

inline constexpr const char* kAuthPassword = "varpoke-auth-pass";  // every v3 user
inline constexpr const char* kPrivPassword = "varpoke-priv-pass";
inline constexpr const char* kWriteCommunity = "varpoke-rw";  // v1/v2c read-write

// Objects every agent here serves (numeric: the tools load no MIB files).
inline constexpr const char* kSysDescr = "1.3.6.1.2.1.1.1.0";     // read-only: notWritable
inline constexpr const char* kSysContact = "1.3.6.1.2.1.1.4.0";   // writable OCTET STRING
inline constexpr const char* kSysName = "1.3.6.1.2.1.1.5.0";      // writable OCTET STRING
inline constexpr const char* kSysLocation = "1.3.6.1.2.1.1.6.0";  // writable OCTET STRING
inline constexpr const char* kSnmpEngineId = "1.3.6.1.6.3.10.2.1.1.0";

// The snmpd's extension subtree: one writable object per value type, each stored as set and
// returned on GET. Each object answers both as SUBTREE.n and as SUBTREE.n.0; a SET of another
// type gets wrongType, a SET of a column that does not exist notWritable.
inline constexpr const char* kExtensionOid = "1.3.6.1.4.1.8072.9999.1";
inline constexpr const char* kExtensionInteger = "1.3.6.1.4.1.8072.9999.1.1";    // INTEGER
inline constexpr const char* kExtensionUnsigned = "1.3.6.1.4.1.8072.9999.1.2";   // Gauge32
inline constexpr const char* kExtensionOidValue = "1.3.6.1.4.1.8072.9999.1.3";   // OBJECT ID
inline constexpr const char* kExtensionIpAddress = "1.3.6.1.4.1.8072.9999.1.4";  // IpAddress
inline constexpr const char* kExtensionString = "1.3.6.1.4.1.8072.9999.1.5";     // OCTET STRING

// A context name the snmpd also answers in (for v3): its system group (sysName.0 ...),
// relayed to the default context, so a SET there reads back with get().
inline constexpr const char* kSnmpdContext = "varpoke-ctx";

// The v3 users of the snmpd: "noauth" (noAuthNoPriv) and "<auth>_<priv>" for auth in
// {md5, sha} and priv in {none, des, aes, aes192, aes256}, e.g. "md5_none", "sha_aes256".
// Each needs at least the level its protocols give. AES-192/256 keys use the Blumenthal
// extension (K || H(K)).
struct V3User {
  const char* name;
  const char* auth;   // Net-SNMP's word for -a: "MD5", "SHA"; "" for none
  const char* priv;   // Net-SNMP's word for -x: "DES", "AES", "AES192", "AES256"; "" for none
};
const std::vector<V3User>& snmpd_users();

enum class Family { kIPv4, kIPv6 };

class SnmpdAgent {
 public:
  SnmpdAgent();   // starts it and waits (bounded) until it answers on both families
  ~SnmpdAgent();  // stops it, removes the temporary directory
  SnmpdAgent(const SnmpdAgent&) = delete;
  SnmpdAgent& operator=(const SnmpdAgent&) = delete;

  // One agent for the whole test program, started on first use, stopped at exit.
  static SnmpdAgent& shared();

  bool ok() const { return ok_; }
  const std::string& failure() const { return failure_; }
  uint16_t port() const { return port_; }
  const std::string& engine_id_hex() const { return engine_id_hex_; }  // lower-case hex

  // "127.0.0.1:PORT" or "[::1]:PORT".
  std::string address(Family family = Family::kIPv4) const;
  // The same in Net-SNMP's syntax: "udp:127.0.0.1:PORT" or "udp6:[::1]:PORT".
  std::string net_snmp_peer(Family family = Family::kIPv4) const;

  // Reads a value back with snmpget (v2c, kWriteCommunity, over 127.0.0.1): the plain value
  // text (see parse_value_text), "" on failure. read() also gives the type and the error.
  std::string get(const std::string& oid) const;
  ReadBack read(const std::string& oid) const;

  // Net-SNMP's tools, isolated from the system's configuration (see NetSnmpClient).
  const NetSnmpClient& tools() const { return *tools_; }

  const std::string& log_file() const { return log_file_; }

 private:
  bool start_once(std::string* why);
  bool answers(Family family) const;

  TempDir dir_;
  std::unique_ptr<NetSnmpClient> tools_;
  BackgroundProcess process_;
  std::string log_file_;
  std::string engine_id_hex_;
  std::string failure_;
  uint16_t port_ = 0;
  bool ok_ = false;
};

}  // namespace test_agents
