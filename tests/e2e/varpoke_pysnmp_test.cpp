// The built varpoke against the pysnmp responder, for what the snmpd does not speak:
// 3DES-EDE and IDEA privacy, and a context name other than the default one. snmpget reads
// every value back.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

#include "agents/pysnmp_agent.h"
#include "e2e/varpoke_e2e.h"

namespace varpoke_e2e {
namespace {

using test_agents::PysnmpAgent;
using test_agents::V3User;
using test_support::RunVarpoke;

PysnmpAgent& Agent() { return PysnmpAgent::shared(); }

const char kBefore[] = "before the set";

class PysnmpTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Agent().ok()) << Agent().failure(); }

  // Presets sysName.0, runs the tool on it and returns the run; *value_after is what
  // snmpget reads back afterwards.
  ProcessResult RunOnSysName(const Texts& arguments, std::string* value_after) {
    EXPECT_EQ(Preset(Agent(), test_agents::kSysName, "s", kBefore), "");
    const ProcessResult run =
        RunVarpoke(Override({std::string("-o:") + test_agents::kSysName}, arguments));
    *value_after = Agent().get(test_agents::kSysName);
    return run;
  }
};

// ---- 3DES and IDEA, engine ID discovered or given ----

std::vector<V3User> PrivacyUsers() {
  std::vector<V3User> users;
  for (const V3User& user : test_agents::pysnmp_users()) {
    const std::string priv = user.priv;
    if (priv == "3DES" || priv == "IDEA") users.push_back(user);
  }
  return users;
}

class PysnmpPrivacyTest : public PysnmpTest,
                          public ::testing::WithParamInterface<std::tuple<V3User, bool>> {};

TEST_P(PysnmpPrivacyTest, SetsThroughTheCipher) {
  const auto& [user, engine_id_given] = GetParam();
  Texts options = AsUser(user);
  if (engine_id_given) options.push_back("-ei:" + Agent().engine_id_hex());
  const std::string value = std::string(user.name) + (engine_id_given ? " given" : " discovered");
  std::string after;
  const ProcessResult run =
      RunOnSysName(Concat(Concat(AgentAt(Agent()), options), {"-val:" + value}), &after);
  EXPECT_TRUE(Confirmed(run));
  EXPECT_EQ(after, value);
}

INSTANTIATE_TEST_SUITE_P(Users, PysnmpPrivacyTest,
                         ::testing::Combine(::testing::ValuesIn(PrivacyUsers()), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_engine_id_given" : "_discovered");
                         });

// ---- other ways to the same objects: a context name, IPv6, v2c ----

const V3User kMd53Des = {"md5_3des", "MD5", "3DES"};
const V3User kShaIdea = {"sha_idea", "SHA", "IDEA"};
const V3User kNoAuth = {"noauth", "", ""};
const V3User kShaIdeaWithoutPrivacy = {"sha_idea", "SHA", ""};

struct ReachCase {
  const char* label;
  Family family;
  Texts identity;
};
void PrintTo(const ReachCase& c, std::ostream* out) { *out << c.label; }

const std::string kContext = std::string("-cn:") + test_agents::kPysnmpContext;

const ReachCase kReachCases[] = {
    {"context_idea", Family::kIPv4, Concat(AsUser(kShaIdea), {kContext})},
    {"context_3des_engine_id_given", Family::kIPv4,
     Concat(AsUser(kMd53Des), {kContext, "-ei:8000000004766172706f6b652d7079736e6d70"})},
    {"context_no_authentication", Family::kIPv4, Concat(AsUser(kNoAuth), {kContext})},
    {"empty_context_name", Family::kIPv4, Override(AsUser(kShaIdea), {"-cn"})},
    {"ipv6_idea", Family::kIPv6, AsUser(kShaIdea)},
    {"ipv6_3des", Family::kIPv6, AsUser(kMd53Des)},
    {"v2c", Family::kIPv4, Community("2c")},
};

class PysnmpReachTest : public PysnmpTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(PysnmpReachTest, SetsTheValue) {
  const ReachCase& c = GetParam();
  ASSERT_EQ(Agent().engine_id_hex(), "8000000004766172706f6b652d7079736e6d70");
  const std::string value = std::string("reach ") + c.label;
  std::string after;
  const ProcessResult run = RunOnSysName(
      Concat(Concat(AgentAt(Agent(), c.family), c.identity), {"-val:" + value}), &after);
  EXPECT_TRUE(Confirmed(run));
  EXPECT_EQ(after, value);
}

INSTANTIATE_TEST_SUITE_P(Reach, PysnmpReachTest, ::testing::ValuesIn(kReachCases),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- refusals through the ciphers ----

struct RefusalCase {
  const char* label;
  Texts arguments;  // after -o:sysName.0 and -r/-p of the agent
  Texts lines;      // after the banner; "#" stands for the agent's counter
  int exit_code;
};
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.label; }

const RefusalCase kRefusalCases[] = {
    {"not_writable_idea",
     Concat(AsUser(kShaIdea), {"-o:1.3.6.1.2.1.1.1.0", "-val:x"}),
     {"%Failed to set value to SNMP variable. Not Writable (notWritable(17))"},
     kExitRefused},
    {"wrong_type_3des",
     Concat(AsUser(kMd53Des), {"-tp:int", "-val:5"}),
     {"%Failed to set value to SNMP variable. Wrong Type (wrongType(7))"},
     kExitRefused},
    {"unknown_context",
     Override(AsUser(kShaIdea), {"-cn:no-such-context", "-t:1", "-val:x"}),
     {kTimeoutLine},
     kExitTimeout},
    {"unknown_user",
     Override(AsUser(kNoAuth), {"-sn:nobody", "-val:x"}),
     {"%Received a report pdu from remote host: Unknown SecurityName (SNMPv3)",
      "OID=1.3.6.1.6.3.15.1.1.3.0", "Type=Counter32", "Value=#"},
     kExitRefused},
    {"below_the_users_level",
     Concat(AsUser(kShaIdeaWithoutPrivacy), {"-val:x"}),
     {"%Received a report pdu from remote host: Unsupported SecurityLevel (SNMPv3)",
      "OID=1.3.6.1.6.3.15.1.1.1.0", "Type=Counter32", "Value=#"},
     kExitRefused},
    // The responder does not answer what it cannot decrypt.
    {"wrong_privacy_password_idea",
     Override(AsUser(kShaIdea), {"-pw:not-the-password", "-t:1", "-val:x"}),
     {kTimeoutLine},
     kExitTimeout},
    {"wrong_privacy_password_3des",
     Override(AsUser(kMd53Des), {"-pw:not-the-password", "-t:1", "-val:x"}),
     {kTimeoutLine},
     kExitTimeout},
    // The responder's report about the wrong digest does not authenticate with the
    // requester's keys (snmpset drops it as well), so the request gets no usable answer.
    {"wrong_authentication_password_idea",
     Override(AsUser(kShaIdea), {"-aw:not-the-password", "-t:1", "-val:x"}),
     {kTimeoutLine},
     kExitTimeout},
};

class PysnmpRefusalTest : public PysnmpTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(PysnmpRefusalTest, PrintsTheReasonAndLeavesTheValue) {
  const RefusalCase& c = GetParam();
  std::string after;
  const ProcessResult run = RunOnSysName(Concat(AgentAt(Agent()), c.arguments), &after);
  EXPECT_TRUE(Outcome(run, c.lines, c.exit_code));
  EXPECT_EQ(after, kBefore);
}

INSTANTIATE_TEST_SUITE_P(Refusals, PysnmpRefusalTest, ::testing::ValuesIn(kRefusalCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace varpoke_e2e
