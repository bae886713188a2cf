// Several bindings in one SET against a throwaway snmpd: all of them in one datagram (seen
// through a relay) over v2c and over v3, each read back; all or none applied; a table row
// created and destroyed; malformed -vb texts refused before anything is sent.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "agents/snmpd_agent.h"
#include "e2e/varpoke_e2e.h"
#include "snmp/codec/pdu_codec.h"
#include "support/udp_relay.h"

namespace varpoke_e2e {
namespace {

using test_agents::SnmpdAgent;
using test_support::RunVarpoke;
using test_support::UdpRelay;

// Runs varpoke with several bindings per SET and checks the result from both ends: the datagrams a
// relay recorded and the values the agent gives back. The tests share one agent, so the tests that
// look for a changed or an unchanged value first put known values in place through PresetAll. Only
// SetBindings looks inside a datagram, and it decodes community messages, so the v3 test goes
// straight to the agent and relies on reading back. Two case tables drive the refusals: those made
// by the agent, where no binding may take effect, and those made by varpoke itself, where the
// relay must have seen nothing.
SnmpdAgent& Agent() { return SnmpdAgent::shared(); }

// PresetAll writes this marker and the all-or-none test looks for it afterwards, so a case must
// not use it as its new value.
const char kBefore[] = "as it was before the set";
// The blank at the end matters: the cases append the agent's error text directly.
const char kFailed[] = "%Failed to set value to SNMP variable. ";
const V3User kShaAes = {"sha_aes", "SHA", "AES"};

// v2c through the relay in front of the agent.
Texts ThroughRelay(const UdpRelay& relay) {
  // The port is the relay's, not the agent's, so what varpoke sends can be counted and decoded.
  return Concat({"-r:127.0.0.1", "-p:" + std::to_string(relay.port())}, Community("2c"));
}

// Joins the parts unchecked: "1.3.6", "str" and "x" give "-vb:1.3.6=str:x". The refusal cases
// depend on this to pass bad values through to varpoke.
std::string Binding(const std::string& oid, const std::string& type, const std::string& value) {
  return "-vb:" + oid + "=" + type + ":" + value;
}

// Keeps the syntax tag beside the printed value, because two types can print alike: "str" and
// "hex" bindings both arrive as octet strings, while ticks must carry its own tag.
struct SentBinding {
  std::string oid;
  uint8_t syntax;
  std::string value;
  bool operator==(const SentBinding& other) const {
    return oid == other.oid && syntax == other.syntax && value == other.value;
  }
};
// GoogleTest finds this by argument type, so it has to stay in the namespace of SentBinding.
// Without the cast the uint8_t tag would print as a character.
void PrintTo(const SentBinding& b, std::ostream* out) {
  *out << b.oid << " tag " << static_cast<int>(b.syntax) << " " << b.value;
}

// The bindings of a v1/v2c SET datagram; none when it is something else.
std::vector<SentBinding> SetBindings(const UdpRelay::Datagram& datagram) {
  snmp::CommunityMessage message;
  std::vector<SentBinding> bindings;
  // The decode comes first, since the PDU type means something only once it has succeeded. A
  // failed decode and a PDU other than SET both give an empty list, which cannot equal the
  // non-empty list a test expects.
  if (!snmp::decode_community_message(datagram.data(), datagram.size(), message) ||
      message.pdu.get_type() != pdu_type::kSet) {
    return bindings;
  }
  for (const Vb& vb : message.pdu.vbs()) {
    bindings.push_back({vb.get_printable_oid(), vb.get_syntax(), vb.get_printable_value()});
  }
  return bindings;
}

class BindingsTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test works against an agent that
  // did not start.
  void SetUp() override { ASSERT_TRUE(Agent().ok()) << Agent().failure(); }
  // Returns void because ASSERT_EQ needs that. An empty string from Preset counts as success;
  // anything else is shown as the failure.
  static void PresetAll(const std::vector<std::string>& strings) {
    for (const std::string& oid : strings) ASSERT_EQ(Preset(Agent(), oid, "s", kBefore), "");
    // Reset on each call, listed or not, so that a tick count found later cannot be left over from
    // an earlier test.
    ASSERT_EQ(Preset(Agent(), test_agents::kExtensionTimeTicks, "t", "7"), "");
  }
};

TEST_F(BindingsTest, ValAndTwoBindingsOfOtherTypesGoInOneDatagramV2c) {
  PresetAll({test_agents::kSysName, test_agents::kSysLocation});
  // The relay has to exist before the command line is built, as its port goes into -p.
  UdpRelay relay(Agent().port());
  ASSERT_TRUE(relay.ok());
  const ProcessResult run = RunVarpoke(Concat(
      ThroughRelay(relay), {std::string("-o:") + test_agents::kSysName, "-val:first of three",
                            Binding(test_agents::kExtensionTimeTicks, "ticks", "123456"),
                            Binding(test_agents::kSysLocation, "hex", "72 61 63 6b")}));
  EXPECT_TRUE(Confirmed(run));

  const std::vector<UdpRelay::Datagram> sent = relay.requests();
  // Fatal, because sent[0] is read next. Exactly one datagram also rules out one SET per binding.
  ASSERT_EQ(sent.size(), 1u);
  // The -o/-val pair comes first, then the -vb bindings in the order typed. The hex text 72 61 63
  // 6b is the ASCII of "rack" and arrives as those four octets, not as the typed digits.
  EXPECT_EQ(SetBindings(sent[0]),
            (std::vector<SentBinding>{{test_agents::kSysName, smi::kOctetString, "first of three"},
                                      {test_agents::kExtensionTimeTicks, smi::kTimeTicks, "123456"},
                                      {test_agents::kSysLocation, smi::kOctetString, "rack"}}));
  // The datagram shows only what was asked for; these reads show that the agent applied each of
  // the three.
  EXPECT_EQ(Agent().get(test_agents::kSysName), "first of three");
  EXPECT_EQ(Agent().get(test_agents::kExtensionTimeTicks), "123456");
  EXPECT_EQ(Agent().get(test_agents::kSysLocation), "rack");
}

TEST_F(BindingsTest, ValAndTwoBindingsOfOtherTypesOverV3ShaAes) {
  PresetAll({test_agents::kSysName, test_agents::kExtensionString});
  const ProcessResult run =
      RunVarpoke(Concat(Concat(AgentAt(Agent()), AsUser(kShaAes)),
                        {std::string("-o:") + test_agents::kSysName, "-val:v3 first",
                         Binding(test_agents::kExtensionTimeTicks, "ticks", "4294967295"),
                         Binding(test_agents::kExtensionString, "ip6", "2001:db8::7")}));
  EXPECT_TRUE(Confirmed(run));
  // The tick value is 2^32 - 1, the largest that TimeTicks holds, so a signed or narrower
  // conversion on the way would show below.
  EXPECT_EQ(Agent().get(test_agents::kSysName), "v3 first");
  EXPECT_EQ(Agent().get(test_agents::kExtensionTimeTicks), "4294967295");
  // An ip6 value is stored as its 16 octets: 2001:db8 gives 20 01 0D B8, the "::" fills eleven
  // zero octets, and 7 is the last one.
  EXPECT_EQ(Agent().get(test_agents::kExtensionString),
            "20 01 0D B8 00 00 00 00 00 00 00 00 00 00 00 07");
}

// ---- all or none: one binding the agent refuses, none applied ----

struct RefusedCase {
  // Becomes part of the test name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* label;
  const char* version;
  Texts bindings;  // sysDescr.0 is read-only, the others writable
  Texts lines;
};
void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.label; }

// Has to stay above kRefusedCases: objects in one source file are initialised from top to bottom,
// and the table copies this text.
const std::string kDescrLine = std::string("OID=") + test_agents::kSysDescr;

// Positions in the failed-binding line count from 1, and an -o/-val pair is binding 1. In the
// first case the refused -vb is therefore 2 of 2, though it is the only -vb. The same read-only
// object gives notWritable under v2c but noSuchName under v1, which has no such error code.
const RefusedCase kRefusedCases[] = {
    {"val_then_refused_vb_v2c",
     "2c",
     {std::string("-o:") + test_agents::kSysLocation, "-val:changed",
      Binding(test_agents::kSysDescr, "str", "changed")},
     {std::string(kFailed) + "Not Writable (notWritable(17))",
      "%Failed binding: 2 of 2, " + kDescrLine}},
    {"refused_between_two_writable_v2c",
     "2c",
     {Binding(test_agents::kSysLocation, "str", "changed"),
      Binding(test_agents::kSysDescr, "dec", "1.2.3"),
      Binding(test_agents::kSysContact, "str", "changed")},
     {std::string(kFailed) + "Not Writable (notWritable(17))",
      "%Failed binding: 2 of 3, " + kDescrLine}},
    {"refused_first_v1",
     "1",
     {std::string("-o:") + test_agents::kSysDescr, "-val:changed",
      Binding(test_agents::kSysLocation, "str", "changed")},
     {std::string(kFailed) + "Variable does not exist (noSuchName(2))",
      "%Failed binding: 1 of 2, " + kDescrLine}},
};

// Takes WithParamInterface instead of TestWithParam because BindingsTest already derives from
// ::testing::Test, and a second Test base would be ambiguous.
class RefusedBindingTest : public BindingsTest,
                           public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedBindingTest, NoneAppliedAndTheRefusedOneNamed) {
  const RefusedCase& c = GetParam();
  PresetAll({test_agents::kSysLocation, test_agents::kSysContact});
  // Read before the run, since a read-only object cannot be preset to a known text.
  const std::string descr = Agent().get(test_agents::kSysDescr);
  const ProcessResult run =
      RunVarpoke(Concat(Concat(AgentAt(Agent()), Community(c.version)), c.bindings));
  EXPECT_TRUE(Outcome(run, c.lines, kExitRefused));
  // Both writable objects are checked in each case, also when the case does not name one of them;
  // PresetAll has set both.
  EXPECT_EQ(Agent().get(test_agents::kSysLocation), kBefore);
  EXPECT_EQ(Agent().get(test_agents::kSysContact), kBefore);
  EXPECT_EQ(Agent().get(test_agents::kSysDescr), descr);
}

INSTANTIATE_TEST_SUITE_P(Refused, RefusedBindingTest, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- a table row: created with its mandatory columns in one SET, then destroyed ----

// snmpTargetAddrTable, the row named "varpoke" (an IMPLIED index: the name's octets).
const std::string kTargetAddrEntry = "1.3.6.1.6.3.12.1.2.1";
// The octets of "varpoke" in decimal, v = 118 to e = 101. An index that is not IMPLIED would start
// with the length, 7.
const std::string kRowIndex = ".118.97.114.112.111.107.101";
std::string Column(int column) {
  return kTargetAddrEntry + "." + std::to_string(column) + kRowIndex;
}

// The error output is appended so that a failed walk explains itself in the assertion message. The
// searches below need the numeric OIDs that -On prints.
std::string Walk(const std::string& oid) {
  const test_agents::CommandResult walk =
      Agent().tools().run("snmpwalk", {"-v2c", "-c", test_agents::kWriteCommunity, "-On", "-t", "2",
                                       "-r", "1", Agent().net_snmp_peer(), oid});
  return walk.out + walk.err;
}

TEST_F(BindingsTest, TableRowCreatedInOneSetAndDestroyed) {
  const Texts agent = Concat(AgentAt(Agent()), Community("2c"));
  // snmpUDPDomain, 127.0.0.1 port 162, a parameters name, createAndGo(4).
  const ProcessResult create = RunVarpoke(Concat(
      agent,
      {Binding(Column(2), "oid", ".1.3.6.1.6.1.1"), Binding(Column(3), "dec", "127.0.0.1.0.162"),
       Binding(Column(7), "str", "varpoke-params"), Binding(Column(9), "int", "4")}));
  EXPECT_TRUE(Confirmed(create));
  // Uses read instead of get because the test needs to tell a missing instance from a value, here
  // and after the row is destroyed.
  const test_agents::ReadBack status = Agent().read(Column(9));
  ASSERT_TRUE(status.ok) << status.error;
  // The status column was written as 4, createAndGo, but reads back as the state the row reached.
  EXPECT_EQ(status.value, "1");  // active
  const std::string row = Walk(kTargetAddrEntry);
  EXPECT_NE(row.find("." + Column(3) + " = Hex-STRING: 7F 00 00 01 00 A2"), std::string::npos)
      << row;
  EXPECT_NE(row.find("." + Column(7) + " = STRING: \"varpoke-params\""), std::string::npos) << row;

  // Writing 6, destroy, to the status column removes the whole row, so one plain -o/-val SET is
  // enough.
  const ProcessResult destroy = RunVarpoke(Concat(agent, {"-o:" + Column(9), "-tp:int", "-val:6"}));
  EXPECT_TRUE(Confirmed(destroy));
  EXPECT_FALSE(Agent().read(Column(9)).ok);
  // Looks for the row's index in front of " =", which matches whichever column might remain and
  // leaves other rows of the table out of it.
  EXPECT_EQ(Walk(kTargetAddrEntry).find(kRowIndex + " ="), std::string::npos);
}

// ---- refused before anything is sent ----

struct LocalRefusalCase {
  const char* label;
  Texts arguments;  // after the agent's address and community
  Texts lines;
};
void PrintTo(const LocalRefusalCase& c, std::ostream* out) { *out << c.label; }

const std::string kLocation = test_agents::kSysLocation;
// Left open at the end: a case closes it with ")." when there is a single -vb, or with " #2)."
// when the position among several has to be named.
const std::string kVbValue = "%Invalid parameter: variable value of variable binding (-vb";

// When several bindings are bad, only the first is reported: in first_bad_one_reported the third
// is malformed too, yet the line names #2. A -tp or -o beside -vb makes the rest of the -o/-val
// pair obligatory again. In too_long_together each value of 30000 octets would fit a datagram
// alone, but 90000 together exceed the 65507 octets that UDP over IPv4 can carry.
const LocalRefusalCase kLocalRefusals[] = {
    {"no_equals_sign",
     {"-vb:" + kLocation + ":str:x"},
     {"%Invalid parameter: variable binding (-vb). Format: OID=TYPE:VALUE"}},
    {"no_colon_after_the_type",
     {"-vb:" + kLocation + "=str"},
     {"%Invalid parameter: variable binding (-vb). Format: OID=TYPE:VALUE"}},
    {"without_colon",
     {"-vb"},
     {"%Invalid parameter: variable binding (-vb). Format: OID=TYPE:VALUE"}},
    {"bad_oid",
     {"-vb:1.3.6.x=str:v"},
     {"%Invalid parameter: object identifier (OID) of variable binding (-vb). Example: "
      ".1.3.6.1.2.1.1.1.0"}},
    {"empty_oid",
     {"-vb:=str:v"},
     {"%Invalid parameter: object identifier (OID) of variable binding (-vb). Example: "
      ".1.3.6.1.2.1.1.1.0"}},
    {"unknown_type",
     {"-vb:" + kLocation + "=string:v"},
     {"%Invalid parameter: variable type of variable binding (-vb). Possible: "
      "int,uint,str,hex,oid,ip,ticks,bits,dec,ip6"}},
    {"empty_type",
     {"-vb:" + kLocation + "=:v"},
     {"%Invalid parameter: variable type of variable binding (-vb). Possible: "
      "int,uint,str,hex,oid,ip,ticks,bits,dec,ip6"}},
    {"int_letters", {Binding(kLocation, "int", "12abc")}, {kVbValue + ")."}},
    {"ticks_negative", {Binding(kLocation, "ticks", "-1")}, {kVbValue + ")."}},
    {"bits_empty_item", {Binding(kLocation, "bits", "1,,2")}, {kVbValue + ")."}},
    {"dec_above_255", {Binding(kLocation, "dec", "0.256")}, {kVbValue + ")."}},
    {"ip6_ipv4", {Binding(kLocation, "ip6", "10.0.0.1")}, {kVbValue + ")."}},
    {"second_of_three_named",
     {Binding(kLocation, "str", "fine"), Binding(kLocation, "uint", "-1"),
      Binding(kLocation, "str", "fine")},
     {kVbValue + " #2)."}},
    {"first_bad_one_reported",
     {Binding(kLocation, "str", "fine"), Binding(kLocation, "int", "x"), "-vb:bad"},
     {kVbValue + " #2)."}},
    {"val_with_vb_still_checked_as_val",
     {"-o:" + kLocation, "-tp:ticks", "-val:x", Binding(kLocation, "str", "fine")},
     {"Invalid parameter: variable value (-val)."}},
    {"tp_without_o_and_val",
     {"-tp:int", Binding(kLocation, "str", "fine")},
     {"%Obligatory parameter 'o' is missed. (Object ID of SNMP variable)",
      "%Obligatory parameter 'val' is missed. (Value of SNMP variable)"}},
    {"o_without_val",
     {"-o:" + kLocation, Binding(kLocation, "str", "fine")},
     {"%Obligatory parameter 'val' is missed. (Value of SNMP variable)"}},
    {"too_long_together",
     {Binding(kLocation, "str", std::string(30000, 'a')),
      Binding(kLocation, "str", std::string(30000, 'b')),
      Binding(kLocation, "str", std::string(30000, 'c'))},
     {"%Invalid parameter: variable bindings (-vb). Too long for one SNMP message."}},
};

class LocalRefusalTest : public BindingsTest,
                         public ::testing::WithParamInterface<LocalRefusalCase> {};

TEST_P(LocalRefusalTest, ExitOneAndNothingSent) {
  const LocalRefusalCase& c = GetParam();
  // A new relay for each case, so its count starts at zero.
  UdpRelay relay(Agent().port());
  ASSERT_TRUE(relay.ok());
  const ProcessResult run = RunVarpoke(Concat(ThroughRelay(relay), c.arguments));
  EXPECT_TRUE(Outcome(run, c.lines, kExitInvalid));
  // The relay stands in front of a running agent, so a binding that slipped past the checks would
  // be counted here.
  EXPECT_EQ(relay.requests().size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(LocalRefusals, LocalRefusalTest, ::testing::ValuesIn(kLocalRefusals),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace varpoke_e2e
