// The Windows program, Varpoke.exe, run under Wine against the same loopback
// agents as the Linux binary: SETs over v1, v2c and SNMPv3 read back (one of
// them several bindings of the newer value types, one with retries through a
// relay that loses requests), the help byte for byte, and the time-out,
// Report, refusal and bad-parameter outcomes with their exit codes. Its output is text-mode console
// output: every line ends in CR LF when redirected.
//
// VARPOKE_WINDOWS_EXE names the program (scripts/test.sh runs this label once
// for each Windows build); VARPOKE_WINE the wine launcher (default
// /usr/bin/wine); WINEPREFIX, when set, is the Wine prefix to use.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string>

#include "agents/agent_process.h"
#include "agents/pysnmp_agent.h"
#include "agents/snmpd_agent.h"
#include "e2e/varpoke_e2e.h"
#include "support/udp_relay.h"

namespace varpoke_e2e {
namespace {

using test_agents::PysnmpAgent;
using test_agents::SnmpdAgent;
using test_support::ProcessOptions;
using test_support::RunProcess;
using test_support::RunVarpoke;

const char kBefore[] = "before the set";

std::string WindowsProgram() {
  const char* path = std::getenv("VARPOKE_WINDOWS_EXE");
  return path != nullptr ? path : "";
}

// The program under Wine, quiet, in the prefix of the stage.
ProcessResult RunUnderWine(const Texts& arguments, ProcessOptions options = {}) {
  options.environment.push_back({"WINEDEBUG", "-all"});
  if (const char* prefix = std::getenv("WINEPREFIX"))
    options.environment.push_back({"WINEPREFIX", prefix});
  const char* wine = std::getenv("VARPOKE_WINE");
  return RunProcess(wine != nullptr ? wine : "/usr/bin/wine", Concat({WindowsProgram()}, arguments),
                    options);
}

// The run as a Windows user sees it: output with CR LF line ends, which the
// result turns back into LF once each line end has been checked.
ProcessResult RunWindowsProgram(const Texts& arguments, bool* crlf_line_ends) {
  ProcessResult run = RunUnderWine(arguments);
  std::string output;
  *crlf_line_ends = true;
  for (std::string::size_type i = 0; i < run.output.size(); ++i) {
    if (run.output[i] == '\n' && (i == 0 || run.output[i - 1] != '\r')) *crlf_line_ends = false;
    if (run.output[i] == '\r' && i + 1 < run.output.size() && run.output[i + 1] == '\n') continue;
    output += run.output[i];
  }
  run.output = output;
  return run;
}

class WineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(WindowsProgram().empty()) << "VARPOKE_WINDOWS_EXE names no program";
  }
  ProcessResult Run(const Texts& arguments) {
    bool crlf = false;
    ProcessResult run = RunWindowsProgram(arguments, &crlf);
    EXPECT_TRUE(crlf) << "a line does not end in CR LF: " << Describe(run);
    return run;
  }
};

// ---- SETs that the agent takes, read back ----

enum class Peer { kSnmpd, kPysnmp };

struct SetCase {
  const char* label;
  Peer peer;
  Family family;
  Texts identity;
};
void PrintTo(const SetCase& c, std::ostream* out) { *out << c.label; }

test_agents::LoopbackAgent& AgentOf(Peer peer) {
  if (peer == Peer::kSnmpd) return SnmpdAgent::shared();
  return PysnmpAgent::shared();
}

const SetCase kSetCases[] = {
    {"v1", Peer::kSnmpd, Family::kIPv4, Community("1")},
    {"v2c", Peer::kSnmpd, Family::kIPv4, Community("2c")},
    {"v2c_ipv6", Peer::kSnmpd, Family::kIPv6, Community("2c")},
    {"v2c_slash_options",
     Peer::kSnmpd,
     Family::kIPv4,
     {"/v:2c", std::string("/c:") + test_agents::kWriteCommunity}},
    {"v3_no_auth", Peer::kSnmpd, Family::kIPv4, AsUser({"noauth", "", ""})},
    {"v3_md5_des", Peer::kSnmpd, Family::kIPv4, AsUser({"md5_des", "MD5", "DES"})},
    {"v3_sha_aes128", Peer::kSnmpd, Family::kIPv4, AsUser({"sha_aes", "SHA", "AES"})},
    {"v3_sha_aes256", Peer::kSnmpd, Family::kIPv4, AsUser({"sha_aes256", "SHA", "AES256"})},
    {"v3_sha256_aes128", Peer::kSnmpd, Family::kIPv6, AsUser({"sha256_aes", "SHA-256", "AES"})},
    {"v3_md5_3des", Peer::kPysnmp, Family::kIPv4, AsUser({"md5_3des", "MD5", "3DES"})},
    {"v3_sha_idea", Peer::kPysnmp, Family::kIPv4, AsUser({"sha_idea", "SHA", "IDEA"})},
};

class WineSetTest : public WineTest, public ::testing::WithParamInterface<SetCase> {};

TEST_P(WineSetTest, SetsAndReadsBack) {
  const SetCase& c = GetParam();
  test_agents::LoopbackAgent& agent = AgentOf(c.peer);
  ASSERT_TRUE(agent.ok()) << agent.failure();
  ASSERT_EQ(Preset(agent, test_agents::kSysName, "s", kBefore), "");
  const std::string value = std::string("set by Varpoke.exe ") + c.label;
  const ProcessResult run =
      Run(Concat(Concat(AgentAt(agent, c.family), c.identity),
                 {std::string("-o:") + test_agents::kSysName, "-val:" + value}));
  EXPECT_TRUE(Confirmed(run));
  EXPECT_EQ(agent.get(test_agents::kSysName), value);
}

INSTANTIATE_TEST_SUITE_P(Agents, WineSetTest, ::testing::ValuesIn(kSetCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Several bindings of the new types in one request, each read back.
TEST_F(WineTest, SeveralBindingsOfNewTypesReadBack) {
  SnmpdAgent& agent = SnmpdAgent::shared();
  ASSERT_TRUE(agent.ok()) << agent.failure();
  ASSERT_EQ(Preset(agent, test_agents::kSysName, "s", kBefore), "");
  ASSERT_EQ(Preset(agent, test_agents::kExtensionString, "s", kBefore), "");
  ASSERT_EQ(Preset(agent, test_agents::kExtensionTimeTicks, "t", "7"), "");
  const ProcessResult run =
      Run(Concat(Concat(AgentAt(agent), AsUser({"sha_aes", "SHA", "AES"})),
                 {std::string("-o:") + test_agents::kSysName, "-val:three by Varpoke.exe",
                  std::string("-vb:") + test_agents::kExtensionTimeTicks + "=ticks:4294967295",
                  std::string("-vb:") + test_agents::kExtensionString + "=ip6:2001:db8::9"}));
  EXPECT_TRUE(Confirmed(run));
  EXPECT_EQ(agent.get(test_agents::kSysName), "three by Varpoke.exe");
  EXPECT_EQ(agent.get(test_agents::kExtensionTimeTicks), "4294967295");
  EXPECT_EQ(agent.get(test_agents::kExtensionString),
            "20 01 0D B8 00 00 00 00 00 00 00 00 00 00 00 09");
}

// Two SNMPv3 requests lost after the discovery: with -rt:2 the third send of
// the SET gets through, and the time-window resend follows it.
TEST_F(WineTest, RetriesAfterLostRequests) {
  SnmpdAgent& agent = SnmpdAgent::shared();
  ASSERT_TRUE(agent.ok()) << agent.failure();
  ASSERT_EQ(Preset(agent, test_agents::kSysName, "s", kBefore), "");
  test_support::UdpRelay relay(agent.port(), test_support::Losses{1, 2});
  ASSERT_TRUE(relay.ok());
  const ProcessResult run =
      Run(Concat(Concat({"-r:127.0.0.1", "-p:" + std::to_string(relay.port()), "-t:1", "-rt:2"},
                        AsUser({"sha_aes", "SHA", "AES"})),
                 {std::string("-o:") + test_agents::kSysName, "-val:retried by Varpoke.exe"}));
  EXPECT_TRUE(Confirmed(run));
  EXPECT_EQ(relay.requests().size(), 5u);
  EXPECT_EQ(agent.get(test_agents::kSysName), "retried by Varpoke.exe");
}

// ---- what goes wrong, with its exit code; the value stays ----

struct FailureCase {
  const char* label;
  Texts arguments;  // after -r/-p of the snmpd and -o:sysName.0
  Texts lines;      // after the banner
  int exit_code;
};
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.label; }

const FailureCase kFailureCases[] = {
    {"refused_not_writable",
     Concat(Community("2c"), {"-o:1.3.6.1.2.1.1.1.0", "-val:x"}),
     {"%Failed to set value to SNMP variable. Not Writable (notWritable(17))"},
     kExitRefused},
    {"report_unknown_user",
     Override(AsUser({"noauth", "", ""}), {"-sn:nobody", "-val:x"}),
     {"%Received a report pdu from remote host: Unknown SecurityName (SNMPv3)",
      "OID=1.3.6.1.6.3.15.1.1.3.0", "Type=Counter32", "Value=#"},
     kExitRefused},
    {"timeout_wrong_community",
     {"-v:2c", "-c:not-the-community", "-t:1", "-val:x"},
     {kTimeoutLine},
     kExitTimeout},
    {"timeout_after_one_retry",
     {"-v:2c", "-c:not-the-community", "-t:1", "-rt:1", "-val:x"},
     {kTimeoutLine},
     kExitTimeout},
    {"invalid_retries",
     {"-rt:11", "-val:x"},
     {"%Invalid parameter: SNMP retries (-rt). Must be number 0-10."},
     kExitInvalid},
    {"invalid_version",
     {"-v:4", "-val:x"},
     {"%Invalid parameter: SNMP Version (-v). Possible: 1, 2c, or 3."},
     kExitInvalid},
    // With a binding the agent refuses, sysName.0 is not applied either.
    {"refused_second_binding",
     Concat(Community("2c"), {"-val:x", "-vb:1.3.6.1.2.1.1.1.0=str:x"}),
     {"%Failed to set value to SNMP variable. Not Writable (notWritable(17))",
      "%Failed binding: 2 of 2, OID=1.3.6.1.2.1.1.1.0"},
     kExitRefused},
    {"invalid_second_binding",
     Concat(Community("2c"),
            {"-val:x", "-vb:1.3.6.1.2.1.1.6.0=bits:1", "-vb:1.3.6.1.2.1.1.4.0=dec:1..2"}),
     {"%Invalid parameter: variable value of variable binding (-vb #2)."},
     kExitInvalid},
};

class WineFailureTest : public WineTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(WineFailureTest, PrintsTheOutcomeAndKeepsTheValue) {
  const FailureCase& c = GetParam();
  SnmpdAgent& agent = SnmpdAgent::shared();
  ASSERT_TRUE(agent.ok()) << agent.failure();
  ASSERT_EQ(Preset(agent, test_agents::kSysName, "s", kBefore), "");
  const ProcessResult run = Run(
      Override(Concat(AgentAt(agent), {std::string("-o:") + test_agents::kSysName}), c.arguments));
  EXPECT_TRUE(Outcome(run, c.lines, c.exit_code));
  EXPECT_EQ(agent.get(test_agents::kSysName), kBefore);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, WineFailureTest, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.label); });

// A datagram to a port where nothing listens: the wait ends at the time-out,
// not at a port-unreachable error.
TEST_F(WineTest, NothingListeningIsATimeout) {
  const ProcessResult run = Run(
      Concat(Community("2c"), {"-r:127.0.0.1", "-p:" + std::to_string(test_agents::free_udp_port()),
                               "-t:1", "-o:1.3.6.1.2.1.1.5.0", "-val:x"}));
  EXPECT_TRUE(Outcome(run, {kTimeoutLine}, kExitTimeout));
}

// ---- the help, as the Linux build prints it, in CR LF lines ----

// A small fleet: a v2c and an SNMPv3 line to the agent over both families, a
// silent target and a bad line, in file order; the values read back.
TEST_F(WineTest, FleetModeSetsEveryTargetOfAFile) {
  SnmpdAgent& agent = SnmpdAgent::shared();
  ASSERT_TRUE(agent.ok()) << agent.failure();
  ASSERT_EQ(Preset(agent, test_agents::kSysName, "s", kBefore), "");
  ASSERT_EQ(Preset(agent, test_agents::kSysLocation, "s", kBefore), "");
  const std::string port = std::to_string(agent.port());
  const std::string silent = "127.0.0.1:" + std::to_string(test_agents::free_udp_port());
  std::string v3;
  for (const std::string& option : AsUser({"sha_aes", "SHA", "AES"})) v3 += " " + option;
  const test_agents::TempDir dir("varpoke-wine-fleet-");
  const std::string hosts = dir.path() + "/hosts.txt";
  std::ofstream(hosts) << "127.0.0.1:" << port << " -o:" << test_agents::kSysName
                       << " -val:\"fleet by Varpoke.exe\"\n"
                       << "[::1]:" << port << v3 << " -o:" << test_agents::kSysLocation
                       << " -val:fleet-v3\n"
                       << silent << " -t:1 -val:x\n"
                       << "127.0.0.1:" << port << " -v:7 -val:x\n";
  const ProcessResult run =
      Run({"-hosts:Z:" + hosts, "-v:2c", std::string("-c:") + test_agents::kWriteCommunity,
           std::string("-o:") + test_agents::kSysContact});
  EXPECT_EQ(run.exit_code, 6) << Describe(run);
  EXPECT_EQ(run.output.substr(0, run.output.find("targets: ")),
            "127.0.0.1:" + port + "\tOK\n[::1]:" + port + "\tOK\n" + silent +
                "\t%Failed to set value to SNMP variable. Timeout.\n127.0.0.1:" + port +
                "\tline 4: %Invalid parameter: SNMP Version (-v). Possible: 1, 2c, or 3.\n");
  EXPECT_NE(run.output.find("targets: 4, OK: 2, refused: 0, no answer: 1, bad line: 1, "
                            "local failure: 0, elapsed: "),
            std::string::npos)
      << run.output;
  EXPECT_EQ(agent.get(test_agents::kSysName), "fleet by Varpoke.exe");
  EXPECT_EQ(agent.get(test_agents::kSysLocation), "fleet-v3");
}

TEST_F(WineTest, HelpIsTheLinuxHelpByteForByte) {
  for (const char* request : {"-h", "/?", "--help"}) {
    const ProcessResult linux_run = RunVarpoke({request});
    const ProcessResult windows_run = Run({request});
    EXPECT_EQ(windows_run.exit_code, linux_run.exit_code) << request;
    EXPECT_EQ(windows_run.output, linux_run.output) << request;
    EXPECT_NE(windows_run.output.find("Varpoke.exe [-q] -r:host"), std::string::npos);
  }
}

// On a console the banner and headings get their attributes (Wine shows them
// to a terminal as colour sequences); NO_COLOR keeps them off.
bool HasColourSequence(const std::string& output) {
  for (std::string::size_type at = output.find("\033["); at != std::string::npos;
       at = output.find("\033[", at + 1)) {
    std::string::size_type end = at + 2;
    while (end < output.size() &&
           (std::isdigit(static_cast<unsigned char>(output[end])) || output[end] == ';'))
      ++end;
    if (end < output.size() && output[end] == 'm' && end > at + 2 &&
        output.compare(at, 4, "\033[0m") != 0) {
      return true;
    }
  }
  return false;
}

// The text without the control sequences Wine's console writes around it.
std::string WithoutSequences(const std::string& output) {
  std::string text;
  for (std::string::size_type i = 0; i < output.size(); ++i) {
    if (output[i] != '\033' || i + 1 >= output.size() || output[i + 1] != '[') {
      if (output[i] != '\r') text += output[i];
      continue;
    }
    const std::string::size_type start = i + 2;
    i = start;
    while (i < output.size() && !std::isalpha(static_cast<unsigned char>(output[i]))) ++i;
    // The console moves the cursor forward over blanks instead of writing them.
    if (i < output.size() && output[i] == 'C') {
      text.append(static_cast<size_t>(std::atoi(output.substr(start, i - start).c_str())), ' ');
    }
  }
  return text;
}

TEST_F(WineTest, ColoursOnATerminalUnlessRefused) {
  for (const bool refused : {false, true}) {
    ProcessOptions options;
    options.stdout_mode = test_support::StdoutMode::kTerminal;
    options.environment = {{"NO_COLOR", refused ? "1" : ""}};
    const ProcessResult run = RunUnderWine({"-h"}, options);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_NE(WithoutSequences(run.output).find("Varpoke.exe [-q] -r:host"), std::string::npos);
    EXPECT_EQ(HasColourSequence(run.output), !refused) << (refused ? "NO_COLOR=1" : "no NO_COLOR");
  }
}

TEST_F(WineTest, VersionLine) {
  const ProcessResult run = Run({"--version"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output, "varpoke 1.01\n");
}

}  // namespace
}  // namespace varpoke_e2e
