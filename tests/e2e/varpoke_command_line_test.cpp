// What the command line means on the wire, run on the built binary against
// snmpd on a non-default port and read back: the port written into -r and
// -p over it, IPv6 zones, refusals before anything is sent, and the exit
// code of a SET made while some arguments were ignored or repeated.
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

// Runs varpoke with one command line per table row and compares its output, its exit code and,
// where a SET should succeed, the value the agent then holds. The address and ignored-argument
// tests write sysName.0 on the shared agent, each case with a value of its own, so a value left by
// an earlier case cannot pass for success. The address table is built before the agent's port is
// known, so it holds a mark that WithPort replaces inside the test body. The refusals need no
// agent and run in a plain loop against a free port.
SnmpdAgent& Agent() { return SnmpdAgent::shared(); }

// Kept apart from kExitConfirmed: the agent did confirm the SET, but some argument had no part in
// it.
constexpr int kExitConfirmedButIgnored = 5;
// Bad ports and bad zones in -r share this one line.
const char kRemoteLine[] = "%Invalid parameter: name or address of remote host (-r).";

// "{port}" in a text stands for the agent's port.
std::string WithPort(std::string text) {
  const std::string mark = "{port}";
  const size_t at = text.find(mark);
  // With port 10161, "-r:[::1]:{port}" becomes "-r:[::1]:10161". Only the first mark is replaced,
  // and a text without one comes back unchanged.
  if (at != std::string::npos) text.replace(at, mark.size(), std::to_string(Agent().port()));
  return text;
}

struct AddressCase {
  // Serves as the test name and as part of the value written, so it must be unique and hold only
  // letters, digits and underscores.
  const char* label;
  Texts options;  // "{port}" is the agent's port
};
void PrintTo(const AddressCase& c, std::ostream* out) { *out << c.label; }

// Where -r carries port 1 and -p the agent's port, the SET reaches the agent only if -p wins. A
// bare IPv6 address takes its port after a slash, since a further colon group would read as part
// of the address. The zone cases count on a loopback interface named lo with index 1, as on Linux.
const AddressCase kAddressCases[] = {
    {"ipv4_colon_port", {"-r:127.0.0.1:{port}"}},
    {"ipv4_slash_port", {"-r:127.0.0.1/{port}"}},
    {"ipv6_brackets_port", {"-r:[::1]:{port}"}},
    {"ipv6_slash_port", {"-r:::1/{port}"}},
    {"name_slash_port", {"-r:localhost/{port}"}},
    {"name_colon_port", {"-r:localhost:{port}"}},
    {"p_replaces_the_port_in_r", {"-r:127.0.0.1:1", "-p:{port}"}},
    {"p_with_ipv6_brackets", {"-r:[::1]:1", "-p:{port}"}},
    {"ipv6_zone_by_name", {"-r:[::1%lo]:{port}"}},
    {"ipv6_zone_with_p", {"-r:::1%lo", "-p:{port}"}},
    {"ipv6_zone_by_number", {"-r:[::1%1]:{port}"}},
    // IPv4-mapped IPv6 text goes out over IPv4 to that address.
    {"ipv4_mapped_brackets_port", {"-r:[::ffff:127.0.0.1]:{port}"}},
    {"ipv4_mapped_bare_with_p", {"-r:::ffff:127.0.0.1", "-p:{port}"}},
};

class AddressTest : public ::testing::TestWithParam<AddressCase> {
 protected:
  void SetUp() override { ASSERT_TRUE(Agent().ok()) << Agent().failure(); }
};

TEST_P(AddressTest, SetsTheAgentAtThatPort) {
  const AddressCase& c = GetParam();
  Texts options;
  // The parameter is const and shared, so the marks are replaced in a copy.
  for (const std::string& option : c.options) options.push_back(WithPort(option));
  // The label makes the value differ from case to case; reading it back proves that this very run
  // reached the agent.
  const std::string value = std::string("port form ") + c.label;
  const ProcessResult run =
      RunVarpoke(Concat(Concat(options, Community("2c")),
                        {std::string("-o:") + test_agents::kSysName, "-val:" + value}));
  EXPECT_TRUE(Confirmed(run));
  EXPECT_EQ(Agent().get(test_agents::kSysName), value);
}

INSTANTIATE_TEST_SUITE_P(Forms, AddressTest, ::testing::ValuesIn(kAddressCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Refused before anything is sent: a bad line and exit 1.
struct RefusedCase {
  const char* label;
  Texts options;
  std::string line;
};

// Several values lie just past a limit: port 65536 is one above the 16-bit maximum, and the
// password 1234567 is one character short of 8. In context_under_v2c three options need version 3
// and the line names -ce, although -cn was typed before it. Cases without -v are refused in the
// same way as those that ask for v1 or v2c. The value of 66000 octets exceeds what one UDP
// datagram can carry, whatever the headers add.
const RefusedCase kRefusedCases[] = {
    {"port_zero_in_r", {"-r:127.0.0.1:0"}, kRemoteLine},
    {"port_beyond_range_in_r", {"-r:[::1]:65536"}, kRemoteLine},
    {"zone_of_no_interface", {"-r:fe80::1%no-such-if0"}, kRemoteLine},
    {"zone_on_ipv4", {"-r:127.0.0.1%lo"}, kRemoteLine},
    {"auth_without_password",
     {"-r:127.0.0.1", "-v:3", "-sn:u", "-ap:SHA"},
     "%Invalid parameter: authentication protocol (-ap) needs an authentication password (-aw)."},
    {"privacy_without_password",
     {"-r:127.0.0.1", "-v:3", "-sn:u", "-ap:SHA", "-aw:auth-words", "-pp:AES128"},
     "%Invalid parameter: privacy protocol (-pp) needs a privacy password (-pw)."},
    {"short_auth_password",
     {"-r:127.0.0.1", "-v:3", "-sn:u", "-ap:MD5", "-aw:abc"},
     "%Invalid parameter: authentication password (-aw). Must be at least 8 characters."},
    {"short_priv_password",
     {"-r:127.0.0.1", "-v:3", "-sn:u", "-ap:MD5", "-aw:auth-words", "-pp:DES", "-pw:1234567"},
     "%Invalid parameter: privacy password (-pw). Must be at least 8 characters."},
    // Security asked for and options that only SNMPv3 sends: refused, never dropped.
    {"privacy_password_without_protocol",
     {"-r:127.0.0.1", "-v:3", "-sn:admin", "-ap:SHA", "-aw:authpass1x", "-pw:privpass1x",
      "-val:SECRET"},
     "%Invalid parameter: privacy password (-pw) needs a privacy protocol (-pp)."},
    {"auth_password_without_protocol",
     {"-r:127.0.0.1", "-v:3", "-sn:admin", "-aw:authpass1x"},
     "%Invalid parameter: authentication password (-aw) needs an authentication protocol (-ap)."},
    {"context_under_v2c",
     {"-r:127.0.0.1", "-v:2c", "-cn:vlan20", "-ce:8000000001", "-sn:admin"},
     "%Invalid parameter: context engine ID (-ce) needs SNMP version 3 (-v:3)."},
    {"context_name_under_v1",
     {"-r:127.0.0.1", "-cn:vlan20"},
     "%Invalid parameter: context name (-cn) needs SNMP version 3 (-v:3)."},
    {"security_name_under_v2c",
     {"-r:127.0.0.1", "-v:2c", "-sn:admin"},
     "%Invalid parameter: security name (-sn) needs SNMP version 3 (-v:3)."},
    {"engine_id_under_v1",
     {"-r:127.0.0.1", "-v:1", "-ei:8000000001"},
     "%Invalid parameter: engine ID (-ei) needs SNMP version 3 (-v:3)."},
    {"auth_password_under_v2c",
     {"-r:127.0.0.1", "-v:2c", "-aw:authpass1x"},
     "%Invalid parameter: authentication password (-aw) needs SNMP version 3 (-v:3)."},
    {"privacy_password_under_v1",
     {"-r:127.0.0.1", "-pw:privpass1x"},
     "%Invalid parameter: privacy password (-pw) needs SNMP version 3 (-v:3)."},
    {"security_name_of_40_octets",
     {"-r:127.0.0.1", "-v:3", "-sn:" + std::string(40, 'n')},
     "%Invalid parameter: security name (-sn). Must be at most 32 octets."},
    {"long_security_name_and_long_value",
     {"-r:127.0.0.1", "-v:3", "-sn:" + std::string(5000, 'n'), "-val:" + std::string(60000, 'v')},
     "%Invalid parameter: security name (-sn). Must be at most 32 octets."},
    // Too long for one message: refused before the discovery would go out.
    {"v3_value_longer_than_a_datagram",
     {"-r:127.0.0.1", "-v:3", "-sn:admin", "-val:" + std::string(66000, 'v')},
     "%Invalid parameter: variable value (-val). Too long for one SNMP message."},
};

// The common options make a complete SET, so each refusal comes from the case's own options. They
// are joined by Override and not Concat because some cases bring their own -val, and a -val given
// twice draws a wrong-parameter line of its own, as kIgnoredCases shows.
TEST(CommandLineRefusals, PrintOneLineAndSendNothing) {
  for (const RefusedCase& c : kRefusedCases) {
    // A port nothing listens on: had anything been sent, the run would time out.
    const ProcessResult run =
        RunVarpoke(Override({"-p:" + std::to_string(test_agents::free_udp_port()), "-t:1",
                             "-o:1.3.6.1.2.1.1.5.0", "-val:x"},
                            c.options));
    // The label is added by hand because the loop runs all cases within one test, whose name does
    // not tell them apart. A failure does not stop the remaining cases.
    EXPECT_TRUE(Outcome(run, {c.line}, kExitInvalid)) << c.label;
  }
}

// A SET that went through while arguments were left out: the same lines as
// always (the warning, then OK), and exit 5, so that a script notices.
struct IgnoredCase {
  const char* label;
  Texts arguments;  // after -r/-p of the agent and -o:sysName.0
  // What sysName.0 must hold afterwards. Give a new case a value no other case stores, as nothing
  // resets the object between them.
  std::string stored;
  // May be empty: -q drops the OK line, though it keeps the warnings.
  Texts lines;
  int exit_code;
};
void PrintTo(const IgnoredCase& c, std::ostream* out) { *out << c.label; }

// Of a repeated option the last value counts, and each earlier one is reported as typed. So
// -val:first, -VAL:second and /val:third, three spellings of one option, store "third" and give
// two warnings. A dropped community is shown as <hidden>; there the wrong one is typed first, so
// the confirmed SET proves that the later one was used. A repeated -q loses no value, hence no
// warning and the plain success code.
const IgnoredCase kIgnoredCases[] = {
    {"value_cut_at_a_blank",
     Concat(Community("2c"), {"-val:Rack", "12"}),
     "Rack",
     {"%Wrong parameter (will be ignored): 12", "OK"},
     kExitConfirmedButIgnored},
    {"misspelt_option",
     Concat(Community("2c"), {"-val:misspelt", "-tpe:int"}),
     "misspelt",
     {"%Wrong parameter (will be ignored): -tpe:int", "OK"},
     kExitConfirmedButIgnored},
    {"quiet_still_tells",
     Concat(Community("2c"), {"-q", "-val:quiet", "extra"}),
     "quiet",
     {"%Wrong parameter (will be ignored): extra"},
     kExitConfirmedButIgnored},
    {"value_given_twice",
     Concat(Community("2c"), {"-val:first", "-val:second"}),
     "second",
     {"%Wrong parameter (will be ignored): -val:first", "OK"},
     kExitConfirmedButIgnored},
    {"every_earlier_value_reported",
     Concat(Community("2c"), {"-val:first", "-tp:str", "-VAL:second", "/val:third"}),
     "third",
     {"%Wrong parameter (will be ignored): -val:first",
      "%Wrong parameter (will be ignored): -VAL:second", "OK"},
     kExitConfirmedButIgnored},
    {"community_given_twice_is_not_shown",
     {"-v:2c", "-c:not-the-community", std::string("-c:") + test_agents::kWriteCommunity,
      "-val:twice"},
     "twice",
     {"%Wrong parameter (will be ignored): -c:<hidden>", "OK"},
     kExitConfirmedButIgnored},
    {"flag_given_twice_drops_nothing",
     Concat(Community("2c"), {"-q", "-q", "-val:flags"}),
     "flags",
     {},
     kExitConfirmed},
    {"nothing_ignored", Concat(Community("2c"), {"-val:whole"}), "whole", {"OK"}, kExitConfirmed},
};

class IgnoredTest : public ::testing::TestWithParam<IgnoredCase> {
 protected:
  void SetUp() override { ASSERT_TRUE(Agent().ok()) << Agent().failure(); }
};

TEST_P(IgnoredTest, ExitCodeTellsThatArgumentsWereIgnored) {
  const IgnoredCase& c = GetParam();
  // The address and -o come first and are the same for each case, so a warning can come only from
  // the case's own arguments.
  const ProcessResult run = RunVarpoke(
      Concat(Concat(AgentAt(Agent()), {std::string("-o:") + test_agents::kSysName}), c.arguments));
  // Exit code, lines and stored value are checked with EXPECT, so one failing run shows all that
  // differs. The value is read even when the code is 5, because ignored arguments must not keep
  // the SET from taking effect.
  EXPECT_EQ(run.exit_code, c.exit_code) << Describe(run);
  EXPECT_TRUE(LinesMatch(OutcomeLines(run.output), c.lines)) << Describe(run);
  EXPECT_EQ(Agent().get(test_agents::kSysName), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Arguments, IgnoredTest, ::testing::ValuesIn(kIgnoredCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace varpoke_e2e
