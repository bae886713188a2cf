// The test agents themselves, proven with independent peers: Net-SNMP's snmpset/snmpget
// and pysnmp's client. If these fail, the engine and end-to-end tests cannot be trusted.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "agents/net_snmp_client.h"
#include "agents/pysnmp_agent.h"
#include "agents/snmpd_agent.h"

namespace test_agents {
namespace {

// Builds the Net-SNMP options of a v3 user, with an empty string in auth or priv meaning "not
// used". A user with "SHA" and "AES192" gets authPriv with -a, -A, -x and -X; one with both empty
// keeps the five arguments of the first line.
std::vector<std::string> v3_arguments(const V3User& user) {
  std::vector<std::string> arguments = {"-v3", "-u", user.name, "-l", "noAuthNoPriv"};
  if (*user.auth != '\0') {
    // Index 4 is the value after "-l". It is raised here alone, so a user with privacy must have
    // authentication too; otherwise the level would stay noAuthNoPriv although -x is given.
    arguments[4] = *user.priv != '\0' ? "authPriv" : "authNoPriv";
    arguments.insert(arguments.end(), {"-a", user.auth, "-A", kAuthPassword});
  }
  if (*user.priv != '\0') arguments.insert(arguments.end(), {"-x", user.priv, "-X", kPrivPassword});
  return arguments;
}

// snmpset through the agent's isolated tools; "" on success, else what went wrong.
std::string net_snmp_set(const SnmpdAgent& agent, Family family, std::vector<std::string> arguments,
                         const std::string& oid, const std::string& type,
                         const std::string& value) {
  // Defaults first: a -t or -r of the caller comes later and wins.
  arguments.insert(arguments.begin(), {"-t", "2", "-r", "1"});
  // The peer ends the options, and snmpset reads the OID, type and value after it.
  arguments.insert(arguments.end(), {agent.net_snmp_peer(family), oid, type, value});
  const CommandResult result = agent.tools().run("snmpset", arguments);
  // Both conditions count: a run that did not finish is a failure whatever its exit code says.
  if (result.finished && result.exit_code == 0) return "";
  // The tool's own output is kept in the text, because the refusal tests search it for error names
  // such as "wrongType".
  return "snmpset exit " + std::to_string(result.exit_code) + ": " + result.err + result.out;
}

std::string lower_hex_without_blanks(const std::string& text) {
  std::string hex;
  for (char c : text) {
    // The cast matters because tolower is undefined for a negative char other than EOF.
    if (c != ' ') hex += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return hex;
}

TEST(LoopbackAgentTest, EachAgentAnswersOnBothFamiliesWithItsEngineId) {
  // Both kinds of agent are reached through their common base, so they have to pass the very same
  // checks.
  const LoopbackAgent* agents[] = {&SnmpdAgent::shared(), &PysnmpAgent::shared()};
  for (const LoopbackAgent* agent : agents) {
    ASSERT_TRUE(agent->ok()) << agent->failure();
    SCOPED_TRACE(agent->log_file());
    // Ports up to 1023 are the privileged ones; a higher port can be bound without special rights.
    EXPECT_GT(agent->port(), 1023);
    for (Family family : {Family::kIPv4, Family::kIPv6}) {
      const ReadBack engine_id = agent->tools().get(agent->net_snmp_peer(family),
                                                    {"-v2c", "-c", kWriteCommunity}, kSnmpEngineId);
      ASSERT_TRUE(engine_id.ok) << engine_id.error;
      EXPECT_EQ(lower_hex_without_blanks(engine_id.value), agent->engine_id_hex());
    }
  }
  // The IDs have to differ, or the comparison above could not tell an answer of one agent from an
  // answer of the other.
  EXPECT_NE(SnmpdAgent::shared().engine_id_hex(), PysnmpAgent::shared().engine_id_hex());
}

TEST(SnmpdAgentTest, EveryUserSetsSysNameOnBothFamilies) {
  SnmpdAgent& agent = SnmpdAgent::shared();
  ASSERT_TRUE(agent.ok()) << agent.failure();
  std::vector<std::pair<std::string, std::vector<std::string>>> identities = {
      {"v1", {"-v1", "-c", kWriteCommunity}}, {"v2c", {"-v2c", "-c", kWriteCommunity}}};
  // The community identities and the v3 users go into one list, so the loop below treats them
  // alike and a user added to snmpd_users() is covered without a change here.
  for (const V3User& user : snmpd_users()) identities.push_back({user.name, v3_arguments(user)});
  for (Family family : {Family::kIPv4, Family::kIPv6}) {
    for (const auto& [name, arguments] : identities) {
      // Name and family make the value unique within the run, for example "v2c-v4" and then
      // "v2c-v6". A read-back therefore proves that this very set arrived, not an earlier one.
      const std::string value = name + (family == Family::kIPv4 ? "-v4" : "-v6");
      SCOPED_TRACE(value);
      EXPECT_EQ(net_snmp_set(agent, family, arguments, kSysName, "s", value), "");
      EXPECT_EQ(agent.get(kSysName), value);
    }
  }
}

TEST(SnmpdAgentTest, UserBelowItsLevelIsRefused) {
  SnmpdAgent& agent = SnmpdAgent::shared();
  ASSERT_TRUE(agent.ok()) << agent.failure();
  // The password is the one v3_arguments gives, but -x and -X are left out and the level is
  // authNoPriv, so it is the level that is put to the test.
  const std::vector<std::string> auth_only = {"-v3", "-u",  "sha_aes", "-l",         "authNoPriv",
                                              "-a",  "SHA", "-A",      kAuthPassword};
  EXPECT_NE(net_snmp_set(agent, Family::kIPv4, auth_only, kSysName, "s", "nope"), "");
  // snmpd drops a request with an unknown community: a short time-out is the refusal.
  const std::vector<std::string> wrong_community = {"-v2c", "-c", "not-the-community", "-t", "0.3",
                                                    "-r",   "0"};
  EXPECT_NE(net_snmp_set(agent, Family::kIPv4, wrong_community, kSysName, "s", "nope"), "");
  // A non-empty outcome could also come from a lost answer to a set that was carried out. Reading
  // the object shows that neither attempt changed it.
  EXPECT_NE(agent.get(kSysName), "nope");
}

// One row of a set and what is expected of it. The table of accepted sets uses the last two fields
// for the type and value read back; the table of refused sets leaves read_type empty and puts the
// expected error name in read_value.
struct TypedCase {
  const char* oid;
  const char* set_type;  // snmpset's type letter
  const char* value;
  const char* read_type;  // what snmpget reports
  const char* read_value;
};

TEST(SnmpdAgentTest, ExtensionObjectsStoreEveryType) {
  SnmpdAgent& agent = SnmpdAgent::shared();
  ASSERT_TRUE(agent.ok()) << agent.failure();
  // The rows take the ends of the ranges: both limits of a signed 32-bit INTEGER, 0 and 4294967295
  // for the unsigned type, and the largest sub-identifier inside an OID. The strings cover quotes,
  // a backslash, emptiness and bytes that are not text: "00 ff 7f" goes in as hex and comes back
  // as Hex-STRING "00 FF 7F".
  const TypedCase cases[] = {
      {kExtensionInteger, "i", "-2147483648", "INTEGER", "-2147483648"},
      {kExtensionInteger, "i", "2147483647", "INTEGER", "2147483647"},
      {kExtensionUnsigned, "u", "4294967295", "Gauge32", "4294967295"},
      {kExtensionUnsigned, "u", "0", "Gauge32", "0"},
      {kExtensionOidValue, "o", "1.3.6.1.4.1.4294967295.7", "OID", "1.3.6.1.4.1.4294967295.7"},
      {kExtensionIpAddress, "a", "192.0.2.255", "IpAddress", "192.0.2.255"},
      {kExtensionString, "s", "two \"quoted\" words\\", "STRING", "two \"quoted\" words\\"},
      {kExtensionString, "x", "00 ff 7f", "Hex-STRING", "00 FF 7F"},
      {kExtensionString, "s", "", "STRING", ""},
      {kSysContact, "s", "contact", "STRING", "contact"},
      {kSysLocation, "s", "location", "STRING", "location"},
  };
  const std::vector<std::string> v2c = {"-v2c", "-c", kWriteCommunity};
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(std::string(c.oid) + " " + c.set_type + " " + c.value);
    // Fatal on purpose: after a failed set, the read-back would compare the value of an earlier
    // row.
    ASSERT_EQ(net_snmp_set(agent, Family::kIPv6, v2c, c.oid, c.set_type, c.value), "");
    const ReadBack read_back = agent.read(c.oid);
    EXPECT_TRUE(read_back.ok) << read_back.error;
    EXPECT_EQ(read_back.type, c.read_type);
    EXPECT_EQ(read_back.value, c.read_value);
    // OIDs that begin with kExtensionOid are read a second time with ".0" appended, and both names
    // must give the same value.
    if (std::string(c.oid).rfind(kExtensionOid, 0) == 0) {
      EXPECT_EQ(agent.get(std::string(c.oid) + ".0"), c.read_value);  // the same object
    }
  }
}

TEST(SnmpdAgentTest, ExtensionRefusesOtherTypesAndKeepsTheValue) {
  SnmpdAgent& agent = SnmpdAgent::shared();
  ASSERT_TRUE(agent.ok()) << agent.failure();
  const std::vector<std::string> v2c = {"-v2c", "-c", kWriteCommunity};
  // Stores the value that the refused sets below must leave alone. Without it the final check
  // would have nothing known to compare with.
  ASSERT_EQ(net_snmp_set(agent, Family::kIPv4, v2c, kExtensionInteger, "i", "42"), "");
  // The second row offers the same number 42 as an unsigned, so the type by itself has to cause
  // the refusal. The other rows cover further wrong types and objects that cannot be written.
  const TypedCase refused[] = {
      {kExtensionInteger, "s", "text", "", "wrongType"},
      {kExtensionInteger, "u", "42", "", "wrongType"},
      {kExtensionIpAddress, "s", "10.0.0.1", "", "wrongType"},
      {kExtensionString, "i", "1", "", "wrongType"},
      {"1.3.6.1.4.1.8072.9999.1.9", "i", "1", "", "notWritable"},
      {kSysDescr, "s", "x", "", "notWritable"},
      {kSysName, "i", "1", "", "wrongType"},
  };
  for (const TypedCase& c : refused) {
    SCOPED_TRACE(std::string(c.oid) + " " + c.set_type + " " + c.value);
    const std::string outcome = net_snmp_set(agent, Family::kIPv4, v2c, c.oid, c.set_type, c.value);
    // An accepted set gives an empty outcome, in which no error name can be found, so this line
    // catches a set that wrongly succeeds as well as one refused for another reason.
    EXPECT_NE(outcome.find(c.read_value), std::string::npos) << outcome;
  }
  EXPECT_EQ(agent.get(kExtensionInteger), "42");
}

// "v3:USER:AUTH:PRIV" for pysnmp_client.py.
std::string pysnmp_security(const V3User& user, const std::string& priv_word) {
  // An empty algorithm is written as "none", so the field between the colons is not left blank.
  // The privacy word comes separately from the user because pysnmp has several words for one
  // algorithm: md5_aes192 with "AES192C" gives "v3:md5_aes192:MD5:AES192C".
  const std::string auth = *user.auth != '\0' ? user.auth : "none";
  return "v3:" + std::string(user.name) + ":" + auth + ":" +
         (priv_word.empty() ? "none" : priv_word);
}

std::string client_outcome(const CommandResult& result) {
  return "exit " + std::to_string(result.exit_code) + ": " + result.out + result.err;
}

// Runs the module as a program that checks itself. The exit code and the printed line are both
// required, since a script that ended early without checking could still exit with 0.
TEST(IdeaModuleTest, GivesTheKnownAnswers) {
  const CommandResult check =
      run_command({"/usr/bin/python3", std::string(VARPOKE_TEST_DIR) + "/agents/idea_priv.py"},
                  python_environment(), 20000);
  EXPECT_TRUE(check.finished);
  EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
  EXPECT_NE(check.out.find("block and privacy match"), std::string::npos) << check.out;
}

TEST(PysnmpAgentTest, EveryUserSetsSysNameThroughPysnmpOnBothFamilies) {
  PysnmpAgent& agent = PysnmpAgent::shared();
  ASSERT_TRUE(agent.ok()) << agent.failure();
  for (Family family : {Family::kIPv4, Family::kIPv6}) {
    for (const V3User& user : pysnmp_users()) {
      // An empty context leaves the security text at its four fields; the named one is appended as
      // a fifth, after another colon.
      for (const std::string context : {"", kPysnmpContext}) {
        // User, host and context are all part of the value, so no two rounds of the three loops
        // write the same text and an old value cannot pass as a new one.
        const std::string value =
            std::string(user.name) + "@" + LoopbackAgent::host(family) + "/" + context;
        SCOPED_TRACE(value);
        std::string security = pysnmp_security(user, user.priv);
        if (!context.empty()) security += ":" + context;
        const CommandResult set =
            pysnmp_client({LoopbackAgent::host(family), std::to_string(agent.port()), security,
                           "set", kSysName, "s", value});
        // The exit code tells what the client saw; the read-back after it goes through the agent
        // object and tells what was really stored.
        EXPECT_EQ(set.exit_code, 0) << client_outcome(set);
        EXPECT_EQ(agent.get(kSysName), value);
      }
    }
  }
}

TEST(PysnmpAgentTest, RefusesWhatItDoesNotServe) {
  PysnmpAgent& agent = PysnmpAgent::shared();
  ASSERT_TRUE(agent.ok()) << agent.failure();
  const std::string port = std::to_string(agent.port());
  // Puts a known value into sysName before the refusals. Two of the rows below aim at this object,
  // and the check at the end needs to know what they should have left in place.
  ASSERT_EQ(pysnmp_client({"127.0.0.1", port, "v2c:" + std::string(kWriteCommunity), "set",
                           kSysName, "s", "kept"})
                .exit_code,
            0);
  const std::string v2c = "v2c:" + std::string(kWriteCommunity);
  // The rows differ in the reason for the refusal: a user without its privacy, an object that is
  // not writable, and an INTEGER for a string object, the last one over IPv6.
  const struct {
    std::vector<std::string> arguments;
    const char* outcome;
  } refused[] = {
      {{"127.0.0.1", port, "v3:sha_idea:SHA:none", "set", kSysName, "s", "x"},
       "Unsupported SNMP security level"},
      {{"127.0.0.1", port, v2c, "set", kSysDescr, "s", "x"}, "notWritable"},
      {{"::1", port, v2c, "set", kSysName, "i", "1"}, "wrongType"},
  };
  for (const auto& c : refused) {
    // Positions 2, 4 and 5 are the security, the OID and the type, so a new row must keep the same
    // order of arguments.
    SCOPED_TRACE(c.arguments[2] + " " + c.arguments[4] + " " + c.arguments[5]);
    const CommandResult result = pysnmp_client(c.arguments);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.out.find(c.outcome), std::string::npos) << client_outcome(result);
  }
  EXPECT_EQ(agent.get(kSysName), "kept");
}

// pysnmp's hashing-extension AES-192/256 agrees with the snmpd users; its localising variants do not,
// which proves which key extension the snmpd uses.
TEST(SnmpdAgentTest, LongAesKeysUseTheHashingExtension) {
  SnmpdAgent& agent = SnmpdAgent::shared();
  ASSERT_TRUE(agent.ok()) << agent.failure();
  // The user's own priv names the algorithm, while pysnmp_priv is the word the client gets. Two
  // users appear twice, once with each key extension, so user and password are equal and the
  // extension alone decides.
  const struct {
    V3User user;
    const char* pysnmp_priv;
    bool accepted;
  } cases[] = {
      {{"md5_aes192", "MD5", "AES192"}, "AES192", true},
      {{"sha_aes192", "SHA", "AES192"}, "AES192", true},
      {{"md5_aes256", "MD5", "AES256"}, "AES256", true},
      {{"sha_aes256", "SHA", "AES256"}, "AES256", true},
      {{"md5_aes192", "MD5", "AES192"}, "AES192C", false},
      {{"sha_aes256", "SHA", "AES256"}, "AES256C", false},
  };
  for (const auto& c : cases) {
    // The privacy word is part of the value: "md5_aes192 AES192" is stored first, and the later
    // "md5_aes192 AES192C" must not be found.
    const std::string value = std::string(c.user.name) + " " + c.pysnmp_priv;
    SCOPED_TRACE(value);
    const CommandResult set =
        pysnmp_client({"::1", std::to_string(agent.port()), pysnmp_security(c.user, c.pysnmp_priv),
                       "set", kSysName, "s", value});
    // Comparing with c.accepted checks both directions: an accepted row has to succeed and be
    // stored, a refused one has to fail and leave another value in the object.
    EXPECT_EQ(set.exit_code == 0, c.accepted) << client_outcome(set);
    EXPECT_EQ(agent.get(kSysName) == value, c.accepted);
  }
}

TEST(ValueTextTest, ParsesWhatSnmpgetPrints) {
  // The printed forms that need care: escaped quotes and backslashes are undone, a bare pair of
  // quotes is an empty STRING without a type name, and a hex dump wrapped over two lines is
  // joined. The leading dot of an OID goes. Timeticks keep the raw count, 12345 hundredths, not
  // the 2 minutes 3.45 seconds printed after it. A message about a missing object, or no output,
  // is not ok and leaves type and value empty.
  const struct {
    const char* printed;
    bool ok;
    const char* type;
    const char* value;
  } cases[] = {
      {"STRING: \"a \\\"b\\\" \\\\c\"\n", true, "STRING", "a \"b\" \\c"},
      {"\"\"\n", true, "STRING", ""},
      {"Hex-STRING: 80 00 00 00 04 76 61 72 70 6F 6B 65 2D 73 6E 6D \n70 64 \n", true, "Hex-STRING",
       "80 00 00 00 04 76 61 72 70 6F 6B 65 2D 73 6E 6D 70 64"},
      {"OID: .1.3.6.1.4.1\n", true, "OID", "1.3.6.1.4.1"},
      {"Timeticks: (12345) 0:02:03.45\n", true, "Timeticks", "12345"},
      {"Gauge32: 4294967295\n", true, "Gauge32", "4294967295"},
      {"No Such Object available on this agent at this OID\n", false, "", ""},
      {"", false, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.printed);
    const ReadBack parsed = parse_value_text(c.printed);
    EXPECT_EQ(parsed.ok, c.ok);
    EXPECT_EQ(parsed.type, c.type);
    EXPECT_EQ(parsed.value, c.value);
  }
}

}  // namespace
}  // namespace test_agents
