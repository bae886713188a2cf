// What every test agent shares: a temporary directory, a process on 127.0.0.1 and [::1] at
// one free high port, a bounded start, and reading values back with Net-SNMP's snmpget.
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

// A v3 user of an agent; passwords are kAuthPassword and kPrivPassword.
struct V3User {
  const char* name;
  const char* auth;  // "MD5", "SHA"; "" for none
  const char* priv;  // "DES", "AES", "AES192", "AES256", "3DES", "IDEA"; "" for none
};

enum class Family { kIPv4, kIPv6 };

class LoopbackAgent {
 public:
  virtual ~LoopbackAgent() = default;
  LoopbackAgent(const LoopbackAgent&) = delete;
  LoopbackAgent& operator=(const LoopbackAgent&) = delete;

  bool ok() const { return ok_; }                          // started and answering
  const std::string& failure() const { return failure_; }  // why not, for the test's message
  uint16_t port() const { return port_; }
  const std::string& engine_id_hex() const { return engine_id_hex_; }  // lower-case hex

  // "127.0.0.1:PORT" or "[::1]:PORT".
  std::string address(Family family = Family::kIPv4) const;
  // The host alone: "127.0.0.1" or "::1".
  static const char* host(Family family);
  // Net-SNMP's syntax: "udp:127.0.0.1:PORT" or "udp6:[::1]:PORT".
  std::string net_snmp_peer(Family family = Family::kIPv4) const;

  // Reads a value back with snmpget (v2c, kWriteCommunity, over 127.0.0.1): the plain value
  // text (see parse_value_text), "" on failure. read() also gives the type and the error.
  std::string get(const std::string& oid) const;
  ReadBack read(const std::string& oid) const;

  // Net-SNMP's tools, isolated from the system's configuration (see NetSnmpClient).
  const NetSnmpClient& tools() const { return *tools_; }
  const std::string& log_file() const { return log_file_; }

 protected:
  LoopbackAgent(const std::string& name, std::string engine_id_hex);

  // Called by the subclass's constructor: picks a port, launches, waits (at most ten
  // seconds) until ready(); a new port when the process dies at once (the port was taken
  // meanwhile), up to five times.
  void start();
  const std::string& dir() const { return dir_.path(); }
  // Whether a v2c GET over the given family gets an answer within a short time.
  bool answers(Family family) const;

 private:
  // The command line for the port; false and *why when it cannot be prepared.
  virtual bool prepare(uint16_t port, std::vector<std::string>* argv, Environment* env,
                       std::string* why) = 0;
  // Whether the started process serves requests now.
  virtual bool ready() const = 0;
  bool start_once(std::string* why, bool* exited_at_once);

  std::string name_;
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
