// The fleet of targets itself, proven with Net-SNMP's snmpget and snmpset: agents on
// addresses of their own with their own engine IDs, their v3 users and ten writable
// objects, silent targets that never answer, and relays that answer late.
#include "agents/agent_fleet.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "agents/loopback_agent.h"

namespace test_agents {
namespace {

// Turns the spaced hex of a read-back, such as "80 00 1F", into "80001f", the form in which
// engine_id_hex is compared. Blanks are dropped and nothing else, so a stray line break would make
// the comparison fail.
std::string LowerHexWithoutBlanks(const std::string& text) {
  std::string hex;
  for (char c : text) {
    if (c != ' ') hex += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return hex;
}

// One fleet serves the whole suite, so what a test writes stays for the next one. The tests keep
// apart by agent: agents 3 and 1 are written to, while object 1 of agent 4 must stay untouched
// because a test expects its "initial" there.
class AgentFleetTest : public ::testing::Test {
 protected:
  // The tests index agents up to 4 and take relay 0, so the fleet needs at least five agents and
  // one relay.
  static void SetUpTestSuite() { fleet = new AgentFleet({8, 2, 1, 300}); }
  static void TearDownTestSuite() {
    delete fleet;
    fleet = nullptr;
  }
  // A fatal failure here makes GoogleTest skip the test body, so the tests use the fleet without
  // checking it again.
  void SetUp() override { ASSERT_TRUE(fleet->ok()) << fleet->failure(); }

  static std::vector<std::string> V2c() { return {"-v2c", "-c", fleet->community()}; }
  static std::vector<std::string> V3(const FleetUser& user) {
    return {"-v3",
            "-u",
            user.name,
            "-l",
            "authPriv",
            "-a",
            user.auth,
            "-A",
            user.auth_password,
            "-x",
            user.priv,
            "-X",
            user.priv_password};
  }
  // The caller's security options are taken by value and extended with the time-out, the peer and
  // the OID, type and value, in the order snmpset reads them. A failed set is not reported here;
  // the caller must look at the result.
  static CommandResult Set(const std::string& address, std::vector<std::string> security,
                           const std::string& oid, const std::string& type,
                           const std::string& value) {
    security.insert(security.end(),
                    {"-t", "2", "-r", "1", "udp:" + fleet->target(address), oid, type, value});
    return fleet->tools().run("snmpset", security);
  }

  static AgentFleet* fleet;
};
AgentFleet* AgentFleetTest::fleet = nullptr;

TEST_F(AgentFleetTest, EachAgentAnswersOnItsOwnAddressWithItsOwnEngineId) {
  std::set<std::string> engine_ids;
  std::set<std::string> addresses;
  for (const FleetAgent& agent : fleet->agents()) {
    // rfind with position 0 can match at the start alone, so this is a prefix test.
    EXPECT_EQ(agent.address.rfind("127.", 0), 0u) << agent.address;
    const ReadBack engine_id = fleet->read(agent.address, kSnmpEngineId);
    ASSERT_TRUE(engine_id.ok) << agent.address << ": " << engine_id.error;
    EXPECT_EQ(LowerHexWithoutBlanks(engine_id.value), agent.engine_id_hex);
    engine_ids.insert(agent.engine_id_hex);
    addresses.insert(agent.address);
  }
  EXPECT_EQ(engine_ids.size(), fleet->agents().size());
  EXPECT_EQ(addresses.size(), fleet->agents().size());
  EXPECT_EQ(addresses.count("127.0.0.1"), 0u);  // the machine's own address stays free
}

TEST_F(AgentFleetTest, TenObjectsOfEachAgentTakeASet) {
  const std::string& address = fleet->agents()[3].address;
  for (int n = 1; n <= 10; ++n) {
    // Objects 1 to 8 take strings, 9 an INTEGER and 10 an unsigned number: n = 3 writes "value 3"
    // as "s", n = 9 writes "1009" as "i".
    const bool text = n <= 8;
    const std::string value = text ? "value " + std::to_string(n) : std::to_string(1000 + n);
    const CommandResult set = Set(address, V2c(), fleet->object(n),
                                  text     ? "s"
                                  : n == 9 ? "i"
                                           : "u",
                                  value);
    ASSERT_TRUE(set.finished && set.exit_code == 0) << n << ": " << set.err << set.out;
    EXPECT_EQ(fleet->get(address, fleet->object(n)), value) << n;
  }
  // The next agent keeps its own values.
  EXPECT_EQ(fleet->get(fleet->agents()[4].address, fleet->object(1)), "initial");
}

TEST_F(AgentFleetTest, EveryV3UserSetsWithShaAndAes) {
  // With no users the loop below would check nothing and the test would pass.
  ASSERT_FALSE(fleet->users().empty());
  for (const FleetUser& user : fleet->users()) {
    const std::string& address = fleet->agents()[1].address;
    // The user's name is part of the value, so the read-back cannot be satisfied by what the
    // previous user wrote.
    const CommandResult set = Set(address, V3(user), fleet->object(2), "s", "by " + user.name);
    ASSERT_TRUE(set.finished && set.exit_code == 0) << user.name << ": " << set.err << set.out;
    EXPECT_EQ(fleet->get(address, fleet->object(2)), "by " + user.name);
  }
}

TEST_F(AgentFleetTest, ASilentTargetNeverAnswers) {
  for (const std::string& address : fleet->silent()) {
    // With "-r 0" a single request goes out and snmpget gives up after half a second.
    const CommandResult get =
        fleet->tools().run("snmpget", {"-v2c", "-c", fleet->community(), "-t", "0.5", "-r", "0",
                                       "udp:" + fleet->target(address), kSnmpEngineId});
    EXPECT_TRUE(get.finished);
    EXPECT_NE(get.exit_code, 0) << address << ": " << get.out;
  }
}

TEST_F(AgentFleetTest, ARelayAnswersForItsAgentAfterTheDelayBothWays) {
  const FleetRelay& relay = fleet->relays().at(0);
  // Stays empty if no agent has the relay's agent address, and the engine ID comparison below then
  // fails.
  std::string agent_engine_id;
  for (const FleetAgent& agent : fleet->agents()) {
    if (agent.address == relay.agent_address) agent_engine_id = agent.engine_id_hex;
  }
  const int64_t started = now_ms();
  const ReadBack engine_id = fleet->read(relay.address, kSnmpEngineId);
  const int64_t took = now_ms() - started;
  ASSERT_TRUE(engine_id.ok) << engine_id.error;
  EXPECT_EQ(LowerHexWithoutBlanks(engine_id.value), agent_engine_id);
  // The request and the answer are both delayed, hence twice the delay: 300 ms each way makes at
  // least 600 ms.
  EXPECT_GE(took, 2 * relay.delay_ms);  // a floor only: the relay holds each datagram back
}

}  // namespace
}  // namespace test_agents
