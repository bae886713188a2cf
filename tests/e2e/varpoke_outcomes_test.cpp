// What the built varpoke prints and how it exits when a SET does not go through: the agent's
// error statuses, its SNMPv3 reports, no answer at all, values that are not of their type,
// and quiet mode. Every refused SET leaves the agent's value as it was.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "agents/agent_process.h"
#include "agents/snmpd_agent.h"
#include "e2e/varpoke_e2e.h"

namespace varpoke_e2e {
namespace {

using test_agents::SnmpdAgent;
using test_support::RunVarpoke;

// Drives the built tool with tables of cases and compares its exit code and printed lines with
// what each row expects. The suites that talk to the agent share one snmpd and derive from
// OutcomeTest, whose SetUp stops a test when that agent is not running. They preset an object, run
// the tool, then read the object back through the agent, so the check does not rest on the tool's
// own word. Since the agent outlives a single test, the preset has to come before each run, or a
// value left by an earlier case could decide the result. SilenceTest stands apart: it needs no
// agent, only a port without a listener.
SnmpdAgent& Agent() { return SnmpdAgent::shared(); }

// Ends in a blank because the status text is appended directly. The tables wrap it in std::string
// first, since two character arrays cannot be joined with +.
const char kFailed[] = "%Failed to set value to SNMP variable. ";
const char kReport[] = "%Received a report pdu from remote host: ";
// Serves both as the preset and as the expected read-back. No row sends this text as its value, so
// finding it afterwards means that the set did not take effect.
const char kUnchanged[] = "as it was before the refused set";

const test_agents::V3User kNoAuth = {"noauth", "", ""};
const test_agents::V3User kShaNone = {"sha_none", "SHA", ""};
const test_agents::V3User kShaAes = {"sha_aes", "SHA", "AES"};
// The same user name as kShaAes with the privacy field left empty. The snmpd answers this user's
// request with an authorizationError status, so its row expects a kFailed line and not a report.
const test_agents::V3User kShaAesWithoutPrivacy = {"sha_aes", "SHA", ""};

// The lines printed for an SNMPv3 report, in order: the reason, then the counter's OID, type and
// value. The value is the pattern "#" because the counter in the shared agent grows with each such
// report, so its number depends on which tests ran before.
Texts ReportLines(const std::string& reason, const std::string& counter_oid) {
  return {kReport + reason, "OID=" + counter_oid, "Type=Counter32", "Value=#"};
}

// A UDP port on loopback that nothing listens on.
std::string SilentPort() { return "-p:" + std::to_string(test_agents::free_udp_port()); }

class OutcomeTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes GoogleTest skip the test body, so a missing agent shows its own
  // failure text instead of a series of time-outs.
  void SetUp() override { ASSERT_TRUE(Agent().ok()) << Agent().failure(); }

  // Runs the tool on sysName.0 after presetting it, and checks that the value stayed.
  ProcessResult RunOnSysName(const Texts& arguments) {
    // Preset returns an empty string on success. This is EXPECT and not ASSERT because the ASSERT
    // macros return without a value and so do not compile in a function that returns a
    // ProcessResult.
    EXPECT_EQ(Preset(Agent(), test_agents::kSysName, "s", kUnchanged), "");
    const ProcessResult run =
        RunVarpoke(Override({std::string("-o:") + test_agents::kSysName}, arguments));
    // The read-back is on sysName.0 even when the arguments name another object with -o. A set
    // that succeeds on sysName.0 fails here, so use this helper only for runs that must change
    // nothing; QuietTest has successful rows and does its own preset and read-back.
    EXPECT_EQ(Agent().get(test_agents::kSysName), kUnchanged) << Describe(run);
    return run;
  }
};

// ---- the agent refuses, or does not answer ----

struct RefusalCase {
  // Becomes the last part of the test's name, so it must be unique within its table and hold only
  // letters, digits and underscores.
  const char* label;
  Texts arguments;  // after -o:sysName.0 (an -o here replaces it) and -r/-p of the agent
  Texts lines;      // after the banner
  int exit_code;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failing test would print the parameter as raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.label; }

// Starts from the user's correct options and replaces those named in changes, so that a row is
// wrong in just one respect. With no changes the user's options are left as they are.
Texts V3(const test_agents::V3User& user, const Texts& changes = {}) {
  return Override(AsUser(user), changes);
}

// The same integer sent to a string object gives wrongType(7) over v2c but badValue(3) over v1,
// which has no such status. The two long values fail at different places: 300 characters fit in a
// datagram but exceed the 255 that sysName allows, so the agent refuses them, while 66000 exceed
// the 65535 bytes of a UDP datagram and end locally with exit 1. Rows that expect a time-out pass
// -t:1 to keep the wait short.
const RefusalCase kRefusalCases[] = {
    {"not_writable_v2c",
     Concat(Community("2c"), {"-o:1.3.6.1.2.1.1.1.0", "-val:x"}),
     {std::string(kFailed) + "Not Writable (notWritable(17))"},
     kExitRefused},
    {"no_such_name_v1",
     Concat(Community("1"), {"-o:1.3.6.1.2.1.1.99.0", "-val:x"}),
     {std::string(kFailed) + "Variable does not exist (noSuchName(2))"},
     kExitRefused},
    {"wrong_type_v2c",
     Concat(Community("2c"), {"-tp:int", "-val:5"}),
     {std::string(kFailed) + "Wrong Type (wrongType(7))"},
     kExitRefused},
    {"wrong_type_is_bad_value_in_v1",
     Concat(Community("1"), {"-tp:int", "-val:5"}),
     {std::string(kFailed) + "Bad value (badValue(3))"},
     kExitRefused},
    {"longer_than_the_object_takes",
     Concat(Community("2c"), {"-val:" + std::string(300, 'y')}),
     {std::string(kFailed) + "Wrong Length (wrongLength(8))"},
     kExitRefused},
    // More than one UDP datagram holds: the engine refuses to send it.
    {"longer_than_a_datagram",
     Concat(Community("2c"), {"-val:" + std::string(66000, 'y')}),
     {"%Invalid parameter: variable value (-val). Too long for one SNMP message."},
     1},
    {"below_the_users_level",
     V3(kShaAesWithoutPrivacy, {"-val:x"}),
     {std::string(kFailed) + "Authorization Error (authorizationError(16))"},
     kExitRefused},
    {"unknown_user", Override(V3(kNoAuth), {"-sn:nobody", "-val:x"}),
     ReportLines("Unknown SecurityName (SNMPv3)", "1.3.6.1.6.3.15.1.1.3.0"), kExitRefused},
    {"unknown_user_with_authentication", Override(V3(kShaNone), {"-sn:nobody", "-val:x"}),
     ReportLines("Unknown SecurityName (SNMPv3)", "1.3.6.1.6.3.15.1.1.3.0"), kExitRefused},
    {"wrong_authentication_password", Override(V3(kShaNone), {"-aw:not-the-password", "-val:x"}),
     ReportLines("Authentication failure (SNMPv3)", "1.3.6.1.6.3.15.1.1.5.0"), kExitRefused},
    {"wrong_authentication_protocol", Override(V3(kShaAes), {"-ap:md5", "-val:x"}),
     ReportLines("Authentication failure (SNMPv3)", "1.3.6.1.6.3.15.1.1.5.0"), kExitRefused},
    {"wrong_engine_id", Override(V3(kShaAes), {"-ei:800000000401", "-val:x"}),
     ReportLines("Unknown EngineID (SNMPv3)", "1.3.6.1.6.3.15.1.1.4.0"), kExitRefused},
    // The snmpd drops what it cannot decrypt and requests for contexts it does not know.
    {"wrong_privacy_password",
     Override(V3(kShaAes), {"-pw:not-the-password", "-t:1", "-val:x"}),
     {kTimeoutLine},
     kExitTimeout},
    {"wrong_privacy_protocol",
     Override(V3(kShaAes), {"-pp:des", "-t:1", "-val:x"}),
     {kTimeoutLine},
     kExitTimeout},
    {"unknown_context",
     Override(V3(kShaAes), {"-cn:no-such-context", "-t:1", "-val:x"}),
     {kTimeoutLine},
     kExitTimeout},
    {"wrong_community",
     {"-v:2c", "-c:not-the-community", "-t:1", "-val:x"},
     {kTimeoutLine},
     kExitTimeout},
};

// Adds the parameter through WithParamInterface because OutcomeTest already derives from
// ::testing::Test; TestWithParam would bring in a second Test base.
class RefusalTest : public OutcomeTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, PrintsTheReasonWithoutOk) {
  const RefusalCase& c = GetParam();
  // RunOnSysName also checks that sysName.0 kept its value, so only the output and the exit code
  // are left to compare here.
  const ProcessResult run = RunOnSysName(Concat(AgentAt(Agent()), c.arguments));
  EXPECT_TRUE(Outcome(run, c.lines, c.exit_code));
}

// Makes one test per row and names it by its label instead of its index, as in
// Refusals/RefusalTest.PrintsTheReasonWithoutOk/not_writable_v2c.
INSTANTIATE_TEST_SUITE_P(Refusals, RefusalTest, ::testing::ValuesIn(kRefusalCases),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- nothing answers ----

struct SilenceCase {
  const char* label;
  Family family;
  Texts identity;
};
void PrintTo(const SilenceCase& c, std::ostream* out) { *out << c.label; }

// The two SNMPv3 rows differ in -ei: one run still has to learn the engine ID from a peer that
// never answers, the other is given it. Both must end in the same time-out.
const SilenceCase kSilenceCases[] = {
    {"v1", Family::kIPv4, Community("1")},
    {"v2c_ipv6", Family::kIPv6, Community("2c")},
    {"v3_discovery", Family::kIPv4, AsUser(kShaAes)},
    {"v3_engine_id_given", Family::kIPv6, Concat(AsUser(kShaAes), {"-ei:800000000401"})},
};

class SilenceTest : public ::testing::TestWithParam<SilenceCase> {};

TEST_P(SilenceTest, TimesOut) {
  const SilenceCase& c = GetParam();
  // On Linux a datagram to a closed loopback port draws an ICMP port unreachable message. The
  // expected result is still the time-out line and its exit code, not a local send failure.
  const ProcessResult run = RunVarpoke(
      Concat(c.identity, {std::string("-r:") + test_agents::LoopbackAgent::host(c.family),
                          SilentPort(), "-t:1", "-o:1.3.6.1.2.1.1.5.0", "-val:x"}));
  EXPECT_TRUE(Outcome(run, {kTimeoutLine}, kExitTimeout));
}

INSTANTIATE_TEST_SUITE_P(NothingListens, SilenceTest, ::testing::ValuesIn(kSilenceCases),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- values that are not of their type: nothing is sent ----

struct InvalidValueCase {
  const char* label;
  const char* type;  // -tp
  const char* oid;   // an object of that type
  // The type letter that Preset takes, separate from the tool's -tp name: the ticks rows use "t"
  // here, and the hex, bits, dec and ip6 rows all use "s" because they share a string object.
  const char* preset_type;
  const char* preset_value;
  std::string value;
};
void PrintTo(const InvalidValueCase& c, std::ostream* out) { *out << c.label; }

// Range rows sit one step outside the limit: 2147483648 and -2147483649 for a signed 32-bit
// integer, 4294967296 for the unsigned and ticks types, 65536 for a bit number and 256 for a
// decimal octet. The others break the syntax of their type, such as "abc" for hex, whose three
// digits leave half a byte over.
const InvalidValueCase kInvalidValueCases[] = {
    {"int_trailing_letters", "int", test_agents::kExtensionInteger, "i", "-7", "12abc"},
    {"int_letters_only", "int", test_agents::kExtensionInteger, "i", "-7", "abc"},
    {"int_empty", "int", test_agents::kExtensionInteger, "i", "-7", ""},
    {"int_leading_blank", "int", test_agents::kExtensionInteger, "i", "-7", " 5"},
    {"int_above_range", "int", test_agents::kExtensionInteger, "i", "-7", "2147483648"},
    {"int_below_range", "int", test_agents::kExtensionInteger, "i", "-7", "-2147483649"},
    {"int_hexadecimal", "int", test_agents::kExtensionInteger, "i", "-7", "0x10"},
    {"uint_negative", "uint", test_agents::kExtensionUnsigned, "u", "7", "-1"},
    {"uint_above_range", "uint", test_agents::kExtensionUnsigned, "u", "7", "4294967296"},
    {"uint_fraction", "uint", test_agents::kExtensionUnsigned, "u", "7", "1.5"},
    {"hex_odd_digits", "hex", test_agents::kSysContact, "s", kUnchanged, "abc"},
    {"hex_not_a_digit", "hex", test_agents::kSysContact, "s", kUnchanged, "a1zz"},
    {"hex_blank_inside_a_pair", "hex", test_agents::kSysContact, "s", kUnchanged, "a 1"},
    {"ip_ipv6_address", "ip", test_agents::kExtensionIpAddress, "a", "192.0.2.7", "::1"},
    {"oid_letters", "oid", test_agents::kExtensionOidValue, "o", "1.3.6.1.7", "abc"},
    {"oid_empty_after_the_dot", "oid", test_agents::kExtensionOidValue, "o", "1.3.6.1.7", "."},
    {"oid_double_dot", "oid", test_agents::kExtensionOidValue, "o", "1.3.6.1.7", "1..3"},
    {"ticks_negative", "ticks", test_agents::kExtensionTimeTicks, "t", "7", "-1"},
    {"ticks_above_range", "ticks", test_agents::kExtensionTimeTicks, "t", "7", "4294967296"},
    {"ticks_clock_form", "ticks", test_agents::kExtensionTimeTicks, "t", "7", "0:01:00.00"},
    {"ticks_empty", "ticks", test_agents::kExtensionTimeTicks, "t", "7", ""},
    {"bits_empty_item", "bits", test_agents::kSysContact, "s", kUnchanged, "0,,3"},
    {"bits_trailing_comma", "bits", test_agents::kSysContact, "s", kUnchanged, "0,3,"},
    {"bits_negative", "bits", test_agents::kSysContact, "s", kUnchanged, "-1"},
    {"bits_above_range", "bits", test_agents::kSysContact, "s", kUnchanged, "65536"},
    {"bits_blank", "bits", test_agents::kSysContact, "s", kUnchanged, "0, 3"},
    {"dec_above_255", "dec", test_agents::kSysContact, "s", kUnchanged, "0.17.256"},
    {"dec_double_dot", "dec", test_agents::kSysContact, "s", kUnchanged, "0..17"},
    {"dec_trailing_dot", "dec", test_agents::kSysContact, "s", kUnchanged, "0.17."},
    {"dec_hexadecimal", "dec", test_agents::kSysContact, "s", kUnchanged, "0.1a"},
    {"ip6_ipv4_address", "ip6", test_agents::kSysContact, "s", kUnchanged, "10.0.0.1"},
    {"ip6_host_name", "ip6", test_agents::kSysContact, "s", kUnchanged, "localhost"},
    {"ip6_two_double_colons", "ip6", test_agents::kSysContact, "s", kUnchanged, "1::2::3"},
    {"ip6_brackets", "ip6", test_agents::kSysContact, "s", kUnchanged, "[::1]"},
    {"ip6_zone", "ip6", test_agents::kSysContact, "s", kUnchanged, "::1%lo"},
    {"ip6_empty", "ip6", test_agents::kSysContact, "s", kUnchanged, ""},
};

class InvalidValueTest : public OutcomeTest,
                         public ::testing::WithParamInterface<InvalidValueCase> {};

TEST_P(InvalidValueTest, PrintsTheValueLineAndSendsNothing) {
  const InvalidValueCase& c = GetParam();
  ASSERT_EQ(Preset(Agent(), c.oid, c.preset_type, c.preset_value), "");
  // Taken after the preset and compared with a second read, so the check does not depend on how
  // the agent spells preset_value when it is read back.
  const test_agents::ReadBack before = Agent().read(c.oid);
  ASSERT_TRUE(before.ok) << before.error;
  // The agent accepts sets with this identity, as the confirmed_v2c row of the quiet table shows,
  // so the value is the only thing wrong with the request.
  const ProcessResult run = RunVarpoke(
      Concat(Concat(AgentAt(Agent()), Community("2c")),
             {std::string("-tp:") + c.type, std::string("-o:") + c.oid, ValueOption(c.value)}));
  EXPECT_EQ(run.exit_code, kExitInvalid) << Describe(run);
  // An exact comparison, not a pattern: the banner, the one line and its newline, with nothing
  // before, between or after.
  EXPECT_EQ(run.output, kBanner + kInvalidValueLine + "\n");
  const test_agents::ReadBack after = Agent().read(c.oid);
  EXPECT_EQ(after.type, before.type);
  EXPECT_EQ(after.value, before.value);
}

INSTANTIATE_TEST_SUITE_P(InvalidValues, InvalidValueTest, ::testing::ValuesIn(kInvalidValueCases),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- quiet mode: nothing on success, the same lines on failure ----

struct QuietCase {
  const char* label;
  Texts arguments;     // after -r/-p of the agent and -q; the value is set on sysName.0
  // Selects the expected read-back: the value taken from the arguments when true, kUnchanged when
  // false.
  bool sets;           // whether the agent takes the value
  std::string output;  // the whole output; "#" stands for the agent's counter
  int exit_code;
};
void PrintTo(const QuietCase& c, std::ostream* out) { *out << c.label; }

// Each row must end with its -val option, because the test takes the value from the last argument.
// The expected outputs carry no banner, as quiet mode drops that too.
const QuietCase kQuietCases[] = {
    {"confirmed_v2c", Concat(Community("2c"), {"-val:quiet v2c"}), true, "", kExitConfirmed},
    {"confirmed_v3", Concat(AsUser(kShaAes), {"-val:quiet v3"}), true, "", kExitConfirmed},
    {"error_status", Concat(Community("2c"), {"-tp:int", "-val:5"}), false,
     std::string(kFailed) + "Wrong Type (wrongType(7))\n", kExitRefused},
    {"report", Override(V3(kShaNone), {"-aw:not-the-password", "-val:x"}), false,
     std::string(kReport) + "Authentication failure (SNMPv3)\nOID=1.3.6.1.6.3.15.1.1.5.0\n"
                            "Type=Counter32\nValue=#\n",
     kExitRefused},
    {"timeout", Override(Community("2c"), {"-c:not-the-community", "-t:1", "-val:x"}), false,
     kTimeoutLine + "\n", kExitTimeout},
    {"invalid_value", Concat(Community("2c"), {"-tp:hex", "-val:abc"}), false,
     kInvalidValueLine + "\n", kExitInvalid},
};

class QuietTest : public OutcomeTest, public ::testing::WithParamInterface<QuietCase> {};

TEST_P(QuietTest, PrintsOnlyFailures) {
  const QuietCase& c = GetParam();
  ASSERT_EQ(Preset(Agent(), test_agents::kSysName, "s", kUnchanged), "");
  const ProcessResult run = RunVarpoke(Concat(
      Concat(AgentAt(Agent()), {"-q", std::string("-o:") + test_agents::kSysName}), c.arguments));
  // In the confirmed rows the expected output is empty, so the exit code is the tool's only sign
  // of success.
  EXPECT_EQ(run.exit_code, c.exit_code) << Describe(run);
  EXPECT_TRUE(LinesMatch(Lines(run.output), Lines(c.output))) << Describe(run);
  // Cuts off the five characters of "-val:", so "-val:quiet v2c" gives "quiet v2c". This runs for
  // failing rows as well, where a last argument shorter than the prefix would make substr throw.
  const std::string value = c.arguments.back().substr(std::string("-val:").size());
  EXPECT_EQ(Agent().get(test_agents::kSysName), c.sets ? value : kUnchanged);
}

INSTANTIATE_TEST_SUITE_P(Quiet, QuietTest, ::testing::ValuesIn(kQuietCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace varpoke_e2e
