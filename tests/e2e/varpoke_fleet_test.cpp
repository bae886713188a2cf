// The fleet mode end to end: the built varpoke with -hosts against a fleet of
// snmpd agents on their own loopback addresses, silent targets and a slow
// relay, one snmpd on [::1]; every outcome read from the output and every
// value read back from its agent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "agents/agent_fleet.h"
#include "agents/agent_process.h"
#include "agents/snmpd_agent.h"
#include "e2e/varpoke_e2e.h"

namespace {

using test_agents::AgentFleet;
using test_agents::FleetUser;
using test_support::ProcessResult;
using test_support::RunProcess;
using test_support::RunVarpoke;

const std::string kTimeout = "%Failed to set value to SNMP variable. Timeout.";
const std::string kUnknownEngineIds = "1.3.6.1.6.3.15.1.1.4.0";  // usmStatsUnknownEngineIDs
constexpr int kFleetSomeFailed = 6;

struct Expected {
  std::string target;
  std::string outcome;  // the text after the tab
};

// The output's target lines (all but the summary), cut at the tab.
std::vector<Expected> ResultLines(const std::string& output) {
  std::vector<Expected> lines;
  std::istringstream in(output);
  std::string line;
  while (std::getline(in, line)) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    lines.push_back({line.substr(0, tab), line.substr(tab + 1)});
  }
  return lines;
}

std::string SummaryOf(const std::string& text) {
  const size_t at = text.find("targets: ");
  if (at == std::string::npos) return "";
  return text.substr(at, text.find(", elapsed") - at);
}

class FleetModeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    fleet = new AgentFleet({12, 2, 1, 300});
    dir = new test_agents::TempDir("varpoke-fleet-");
  }
  static void TearDownTestSuite() {
    delete fleet;
    delete dir;
  }
  void SetUp() override { ASSERT_TRUE(fleet->ok()) << fleet->failure(); }

  static std::string WriteFile(const std::string& name, const std::string& text) {
    const std::string path = dir->path() + "/" + name;
    std::ofstream(path) << text;
    return path;
  }
  static std::string Target(int agent) { return fleet->target(fleet->agents()[agent].address); }
  static std::string V3(const FleetUser& user) {
    return " -v:3 -sn:" + user.name + " -ap:sha -aw:" + user.auth_password +
           " -pp:aes128 -pw:" + user.priv_password;
  }
  static std::string Get(int agent, int object) {
    return fleet->get(fleet->agents()[agent].address, fleet->object(object));
  }
  static std::vector<std::string> Common() {
    return {"-v:2c", "-c:" + fleet->community(), "-t:2", "-o:" + fleet->object(1)};
  }

  static AgentFleet* fleet;
  static test_agents::TempDir* dir;
};
AgentFleet* FleetModeTest::fleet = nullptr;
test_agents::TempDir* FleetModeTest::dir = nullptr;

// One file that holds every kind of line: its results come in file order,
// each the single run's outcome, and every value is on its agent.
TEST_F(FleetModeTest, EveryTargetOfAMixedFileComesOutRightAndInFileOrder) {
  const FleetUser& a = fleet->users()[0];
  const FleetUser& b = fleet->users()[1];
  test_agents::SnmpdAgent& v6 = test_agents::SnmpdAgent::shared();
  ASSERT_TRUE(v6.ok()) << v6.failure();
  std::string file = "# the fleet\n\n";
  std::vector<Expected> expected;
  auto add = [&](const std::string& target, const std::string& options,
                 const std::string& outcome) {
    file += target + " " + options + "\n";
    expected.push_back({target, outcome});
  };
  for (int i = 0; i < 12; ++i) {
    add(Target(i), "-val:\"v2c " + std::to_string(i) + "\"", "OK");
    add(Target(i), V3(a) + " -o:" + fleet->object(2) + " -val:v3a-" + std::to_string(i), "OK");
  }
  // Another user to agents already discovered, and a binding list.
  add(Target(0), V3(b) + " -o:" + fleet->object(3) + " -val:v3b", "OK");
  add(Target(1), "-vb:" + fleet->object(9) + "=int:77 -vb:" + fleet->object(10) + "=uint:78", "OK");
  // The same target twice, each line its own SET.
  add(Target(2), "-o:" + fleet->object(4) + " -val:first", "OK");
  add(Target(2), "-o:" + fleet->object(5) + " -val:second", "OK");
  // A Report among good ones: a wrong password.
  add(Target(3),
      V3(a).replace(V3(a).find(a.auth_password), a.auth_password.size(), "not-the-password") +
          " -o:" + fleet->object(6) + " -val:never",
      "%Received a report pdu from remote host: Authentication failure (SNMPv3) | "
      "OID=1.3.6.1.6.3.15.1.1.5.0 | Type=Counter32 | Value=1");
  // Bad lines: the single run's message, with the line number.
  add(Target(4), "-v:7 -val:x",
      "line " + std::to_string(expected.size() + 3) +
          ": %Invalid parameter: SNMP Version (-v). Possible: 1, 2c, or 3.");
  add(Target(4), "-val:\"open",
      "line " + std::to_string(expected.size() + 3) +
          ": %Invalid target line: a quote (\") is not closed.");
  add(Target(4), "-o:" + fleet->object(9) + " -tp:int -val:many",
      "line " + std::to_string(expected.size() + 3) +
          ": Invalid parameter: variable value (-val).");
  // A word dropped: warned, and the SET made.
  add(Target(5), "-o:" + fleet->object(7) + " -val:kept -bogus",
      "%Wrong parameter (will be ignored): -bogus | OK");
  // Silent targets and a wrong community time out; the relay answers late.
  for (const std::string& silent : fleet->silent())
    add(fleet->target(silent), "-t:1 -val:x", kTimeout);
  add(Target(6), "-c:not-the-community -t:1 -val:x", kTimeout);
  add(fleet->target(fleet->relays()[0].address), "-o:" + fleet->object(8) + " -val:slow", "OK");
  // IPv6.
  add("[::1]:" + std::to_string(v6.port()),
      std::string("-c:") + test_agents::kWriteCommunity + " -o:" + test_agents::kSysContact +
          " -val:fleet-v6",
      "OK");

  const std::string hosts = WriteFile("mixed.txt", file);
  std::vector<std::string> arguments = Common();
  arguments.push_back("-hosts:" + hosts);
  const ProcessResult run = RunVarpoke(arguments);
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, kFleetSomeFailed) << run.output;
  const std::vector<Expected> lines = ResultLines(run.output);
  ASSERT_EQ(lines.size(), expected.size()) << run.output;
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].target, expected[i].target) << i;
    EXPECT_EQ(lines[i].outcome, expected[i].outcome) << i << " " << lines[i].target;
  }
  EXPECT_EQ(SummaryOf(run.output), "targets: " + std::to_string(expected.size()) +
                                       ", OK: " + std::to_string(expected.size() - 8) +
                                       ", refused: 1, no answer: 3, bad line: 3, local failure: 1")
      << run.output;

  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(Get(i, 1), "v2c " + std::to_string(i)) << i;
    EXPECT_EQ(Get(i, 2), "v3a-" + std::to_string(i)) << i;
  }
  EXPECT_EQ(Get(0, 3), "v3b");
  EXPECT_EQ(Get(1, 9), "77");
  EXPECT_EQ(Get(1, 10), "78");
  EXPECT_EQ(Get(2, 4), "first");
  EXPECT_EQ(Get(2, 5), "second");
  EXPECT_EQ(Get(3, 6), "initial");
  EXPECT_EQ(Get(5, 7), "kept");
  EXPECT_EQ(fleet->get(fleet->relays()[0].agent_address, fleet->object(8)), "slow");
  EXPECT_EQ(v6.get(test_agents::kSysContact), "fleet-v6");
}

// Many lines to each agent, all v3 without -ei and all started at once: one
// discovery per address (the agent counts one unknown engine ID) shared by
// the rest, and the values all there.
TEST_F(FleetModeTest, ManyV3LinesPerAgentAllTakeTheirSet) {
  const FleetUser& b = fleet->users()[1];
  std::string file;
  for (int round = 0; round < 5; ++round) {
    for (int i = 0; i < 12; ++i) {
      file += Target(i) + V3(b) + " -o:" + fleet->object(round + 1) + " -val:r" +
              std::to_string(round) + "\n";
    }
  }
  std::vector<std::string> arguments = {"-hosts:" + WriteFile("v3.txt", file), "-t:2"};
  // Each discovery is one unknown-engine-ID Report the agent counts.
  const auto discoveries = [](int agent) {
    return std::stoll(fleet->get(fleet->agents()[agent].address, kUnknownEngineIds));
  };
  std::vector<long long> before;
  for (int i = 0; i < 12; ++i) before.push_back(discoveries(i));
  const ProcessResult run = RunVarpoke(arguments);
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(SummaryOf(run.output),
            "targets: 60, OK: 60, refused: 0, no answer: 0, bad line: 0, local failure: 0");
  for (int i = 0; i < 12; ++i) EXPECT_EQ(discoveries(i) - before[i], 1) << i;
  for (int round = 0; round < 5; ++round) {
    for (int i = 0; i < 12; ++i) EXPECT_EQ(Get(i, round + 1), "r" + std::to_string(round)) << i;
  }
}

// -q: nothing but the failed targets and the summary; -json: one object per
// target that python's json reads, the summary on standard error.
TEST_F(FleetModeTest, QuietAndJsonLinesSayTheSameAsTheText) {
  std::string file;
  for (int i = 0; i < 4; ++i) file += Target(i) + " -val:quiet" + std::to_string(i) + "\n";
  file += fleet->target(fleet->silent()[0]) + " -t:1 -val:x\n";
  const std::string hosts = WriteFile("quiet.txt", file);

  std::vector<std::string> quiet = Common();
  quiet.insert(quiet.end(), {"-hosts:" + hosts, "-q", "-rate:50", "-j:2"});
  const ProcessResult q = RunVarpoke(quiet);
  EXPECT_EQ(q.exit_code, kFleetSomeFailed);
  const std::vector<Expected> failed = ResultLines(q.output);
  ASSERT_EQ(failed.size(), 1u) << q.output;
  EXPECT_EQ(failed[0].outcome, kTimeout);
  EXPECT_EQ(SummaryOf(q.output),
            "targets: 5, OK: 4, refused: 0, no answer: 1, bad line: 0, local failure: 0");

  std::vector<std::string> json = Common();
  json.insert(json.end(), {"-hosts:" + hosts, "-json"});
  const ProcessResult j = RunVarpoke(json);
  EXPECT_EQ(j.exit_code, kFleetSomeFailed);
  EXPECT_EQ(SummaryOf(j.output), "");
  EXPECT_EQ(SummaryOf(j.errors),
            "targets: 5, OK: 4, refused: 0, no answer: 1, bad line: 0, local failure: 0");
  const std::string parsed_path = WriteFile("quiet.jsonl", j.output);
  const ProcessResult parsed = RunProcess(
      "/usr/bin/python3", {"-c",
                           "import json,sys\n"
                           "for row in map(json.loads, open(sys.argv[1])):\n"
                           "    assert isinstance(row['ms'], float)\n"
                           "    print(row['line'], row['target'], row['exit'], row['text'])\n",
                           parsed_path});
  ASSERT_EQ(parsed.exit_code, 0) << parsed.errors;
  std::string expected;
  for (int i = 0; i < 4; ++i) expected += std::to_string(i + 1) + " " + Target(i) + " 0 OK\n";
  expected += "5 " + fleet->target(fleet->silent()[0]) + " 4 " + kTimeout + "\n";
  EXPECT_EQ(parsed.output, expected);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Get(i, 1), "quiet" + std::to_string(i));
}

// A bad command line: its message, exit 1, and nothing sent to any target.
TEST_F(FleetModeTest, ABadCommandLineSendsNothing) {
  const std::string hosts = WriteFile(
      "untouched.txt", Target(11) + " -o:" + fleet->object(6) + " -val:must-not-arrive\n");
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"-v:9"}, "%Invalid parameter: SNMP Version (-v). Possible: 1, 2c, or 3.\n"},
      {{"-j:0"}, "%Invalid parameter: targets in flight (-j). Must be a number from 1 to 65536.\n"},
      {{"-rate:fast"},
       "%Invalid parameter: requests per second (-rate). Must be a number from 0 (no limit) to "
       "10000000.\n"},
      {{"-typo:1"}, "%Wrong parameter (will be ignored): -typo:1\n"},
  };
  for (const auto& bad : cases) {
    std::vector<std::string> arguments = Common();
    arguments.erase(arguments.begin());  // the version each case gives or leaves
    arguments.insert(arguments.end(), bad.arguments.begin(), bad.arguments.end());
    arguments.push_back("-hosts:" + hosts);
    const ProcessResult run = RunVarpoke(arguments);
    EXPECT_EQ(run.exit_code, 1) << bad.arguments[0];
    EXPECT_EQ(run.output, bad.message) << bad.arguments[0];
  }
  const ProcessResult missing = RunVarpoke({"-hosts:" + dir->path() + "/none.txt"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.output,
            "%Invalid parameter: target file (-hosts). Cannot open " + dir->path() + "/none.txt\n");
  EXPECT_EQ(Get(11, 6), "initial");
}

// A file that holds passwords and that others may read gets a warning.
TEST_F(FleetModeTest, ATargetFileWithPasswordsOpenToOthersIsWarnedAbout) {
  const std::string hosts =
      WriteFile("open.txt", Target(10) + " -c:" + fleet->community() + " -val:warned\n");
  std::vector<std::string> arguments = {"-v:2c", "-o:" + fleet->object(1), "-hosts:" + hosts};
  std::filesystem::permissions(hosts, std::filesystem::perms(0644));
  const ProcessResult open = RunVarpoke(arguments);
  EXPECT_EQ(open.exit_code, 0) << open.output;
  EXPECT_NE(open.errors.find("%Warning: the target file " + hosts +
                             " holds passwords or communities and other users may read it."),
            std::string::npos)
      << open.errors;
  std::filesystem::permissions(hosts, std::filesystem::perms(0600));
  const ProcessResult closed = RunVarpoke(arguments);
  EXPECT_EQ(closed.exit_code, 0) << closed.output;
  EXPECT_EQ(closed.errors, "");
  EXPECT_EQ(Get(10, 1), "warned");
}

// Beyond one machine: the file cut into parts, one fleet process per part,
// the JSON Lines merged: every target once and right.
TEST_F(FleetModeTest, PartsOfOneFileRunApartAndMergeIntoTheWhole) {
  std::string whole;
  for (int i = 0; i < 12; ++i) {
    for (int n = 1; n <= 3; ++n) {
      whole += Target(i) + " -o:" + fleet->object(n) + " -val:part-" + std::to_string(i) + "-" +
               std::to_string(n) + "\n";
    }
  }
  const std::string whole_path = WriteFile("whole.txt", whole);
  const std::string script =
      "import json,subprocess,sys\n"
      "binary, whole, community, parts = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])\n"
      "lines = open(whole).read().splitlines()\n"
      "procs = []\n"
      "for p in range(parts):\n"
      "    name = '%s.part%d' % (whole, p)\n"
      "    open(name, 'w').write(''.join(l + '\\n' for l in lines[p::parts]))\n"
      "    procs.append(subprocess.Popen([binary, '-hosts:' + name, '-json', '-v:2c',\n"
      "        '-c:' + community], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL))\n"
      "merged = {}\n"
      "for p, proc in enumerate(procs):\n"
      "    out, _ = proc.communicate(timeout=60)\n"
      "    for row in map(json.loads, out.decode().splitlines()):\n"
      "        merged[(row['line'] - 1) * parts + p] = row\n"
      "for index, line in enumerate(lines):\n"
      "    row = merged[index]\n"
      "    assert row['target'] == line.split()[0], (index, row)\n"
      "    print(row['exit'], row['text'])\n";
  const ProcessResult merged = RunProcess(
      "/usr/bin/python3", {"-c", script, VARPOKE_BINARY, whole_path, fleet->community(), "3"});
  ASSERT_EQ(merged.exit_code, 0) << merged.errors;
  std::string expected;
  for (int i = 0; i < 36; ++i) expected += "0 OK\n";
  EXPECT_EQ(merged.output, expected);
  for (int i = 0; i < 12; ++i) {
    for (int n = 1; n <= 3; ++n) {
      EXPECT_EQ(Get(i, n), "part-" + std::to_string(i) + "-" + std::to_string(n));
    }
  }
}

}  // namespace
