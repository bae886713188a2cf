// A fleet of targets for the fleet mode's tests: many snmpd agents, silent
// targets and delaying relays, each on a loopback address of its own
// (127.0.0.2 and up) at one shared high port, started by agent_fleet.py in a
// temporary directory and stopped with it (also when the test dies: the
// script's own lifetime is bounded).
//
//   test_agents::AgentFleet fleet({/*agents=*/20, /*silent=*/3, /*relays=*/2, /*delay_ms=*/400});
//   ASSERT_TRUE(fleet.ok()) << fleet.failure();
//   ... SET fleet.object(1) at fleet.agents()[0].address + ":" + port ...
//   EXPECT_EQ(fleet.get(fleet.agents()[0].address, fleet.object(1)), "the value");
//
// Each agent: its own engine ID, the v2c community community() (read and
// write), the SNMPv3 users users() (SHA and AES-128, authPriv), ten writable
// objects object(1) .. object(10): 1-8 OCTET STRING, 9 INTEGER, 10 Gauge32.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "agents/agent_process.h"
#include "agents/net_snmp_client.h"

namespace test_agents {

struct FleetShape {
  int agents = 10;
  int silent = 0;
  int relays = 0;      // relay j in front of agent j
  int delay_ms = 500;  // each way, through a relay
};

struct FleetAgent {
  std::string address;        // "127.0.0.N"
  std::string engine_id_hex;  // lower-case
};

struct FleetRelay {
  std::string address;
  std::string agent_address;  // the agent it forwards to
  int delay_ms = 0;
};

struct FleetUser {
  std::string name, auth, priv, auth_password, priv_password;  // auth, priv: Net-SNMP's words
};

class AgentFleet {
 public:
  explicit AgentFleet(const FleetShape& shape);  // starts it and waits (bounded) until ready
  ~AgentFleet();
  AgentFleet(const AgentFleet&) = delete;
  AgentFleet& operator=(const AgentFleet&) = delete;

  bool ok() const { return ok_; }
  const std::string& failure() const { return failure_; }

  uint16_t port() const { return port_; }
  const std::string& community() const { return community_; }
  const std::vector<FleetUser>& users() const { return users_; }
  const std::vector<FleetAgent>& agents() const { return agents_; }
  const std::vector<std::string>& silent() const { return silent_; }
  const std::vector<FleetRelay>& relays() const { return relays_; }
  // "OBJECTS.n.0", n from 1 to 10.
  std::string object(int n) const;
  // "ADDRESS:PORT", as varpoke's -r takes it.
  std::string target(const std::string& address) const;

  // Reads a value back with snmpget over v2c from the agent at `address`:
  // the plain value text, "" on failure.
  std::string get(const std::string& address, const std::string& oid) const;
  ReadBack read(const std::string& address, const std::string& oid) const;
  const NetSnmpClient& tools() const { return *tools_; }

 private:
  bool ReadListing(const std::string& text);

  TempDir dir_;
  BackgroundProcess process_;
  std::unique_ptr<NetSnmpClient> tools_;
  bool ok_ = false;
  std::string failure_;
  uint16_t port_ = 0;
  std::string community_;
  std::string objects_;
  std::vector<FleetUser> users_;
  std::vector<FleetAgent> agents_;
  std::vector<std::string> silent_;
  std::vector<FleetRelay> relays_;
};

}  // namespace test_agents
