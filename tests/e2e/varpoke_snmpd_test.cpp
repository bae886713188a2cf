// The built varpoke sets values on a throwaway snmpd and snmpget reads them back: every
// value type over v1 and v2c, every address form, and every SNMPv3 user of the agent with
// and without a given engine ID.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <tuple>

#include "agents/snmpd_agent.h"
#include "e2e/varpoke_e2e.h"

namespace varpoke_e2e {
namespace {

using test_agents::ReadBack;
using test_agents::SnmpdAgent;
using test_support::RunVarpoke;

// Tests reach one agent through this function, so a value set by one case can still be there when
// the next begins; the presets and the labelled values below guard against that.
SnmpdAgent& Agent() { return SnmpdAgent::shared(); }

// What an object holds before each SET, so that the read-back shows the run's own value.
struct PresetValue {
  const char* type;  // snmpset's type letter
  const char* value;
};

// The type letter has to fit the object's own type, and the value has to differ from every value
// the cases set on that object. A new case that sets, say, -7 on kExtensionInteger would pass even
// if the run changed nothing. Objects not named here are treated as strings.
PresetValue PresetFor(const std::string& oid) {
  using namespace test_agents;
  if (oid == kExtensionInteger) return {"i", "-7"};
  if (oid == kExtensionUnsigned) return {"u", "7"};
  if (oid == kExtensionOidValue) return {"o", "1.3.6.1.7"};
  if (oid == kExtensionIpAddress) return {"a", "192.0.2.7"};
  if (oid == kExtensionTimeTicks) return {"t", "7"};
  return {"s", "before the set"};
}

// Presets the object, runs the tool and reads the object back.
ReadBack SetAndReadBack(const Texts& arguments, const std::string& oid, ProcessResult* run) {
  const PresetValue preset = PresetFor(oid);
  // The preset must come before the run: done later, it would overwrite the value under test.
  const std::string failure = Preset(Agent(), oid, preset.type, preset.value);
  // EXPECT and not ASSERT, because GoogleTest's fatal assertions can only be used in functions
  // that return void.
  EXPECT_EQ(failure, "");
  *run = RunVarpoke(Concat(arguments, {"-o:" + oid}));
  // Reads even after a run that failed. The caller gets the run through the pointer and judges it
  // separately from the value found in the agent.
  return Agent().read(oid);
}

// A fatal failure in SetUp makes GoogleTest skip the test body, so with no working agent each test
// reports the agent's failure text and not a misleading SET error.
class SnmpdTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Agent().ok()) << Agent().failure(); }
};

// ---- value types over v1 and v2c ----

struct TypeCase {
  // Also used as the test's name, so it must be unique in the table and made of letters, digits
  // and underscores only.
  const char* label;
  // Given to Community(), which supplies the options for version and community.
  const char* version;
  const char* type;  // -tp
  const char* oid;
  std::string value;       // -val (an empty value is written without the colon)
  // Depends on the octets as well as on the type: the hex value "4c 61 62" is printable and comes
  // back as STRING "Lab", while "a1B2" comes back as Hex-STRING "A1 B2".
  const char* read_type;   // snmpget's type word
  // May differ from the text that was set, since the agent returns the value and not its spelling:
  // "+42" reads back as 42 and ".1.3.6.1.4.1.8072" without its leading dot.
  std::string read_value;  // plain value text
};
// GoogleTest finds this by argument-dependent lookup and prints the label for the parameter;
// without it a failure would show the struct's raw bytes.
void PrintTo(const TypeCase& c, std::ostream* out) { *out << c.label; }

// The short form of a BER length ends at 127. A length of 200 needs the long form, the octets 81
// C8, and the lengths of the enclosing sequences grow with it.
const std::string kLongText(200, 'x');  // longer than a one-octet BER length

// The numeric rows sit on the edges of the 32-bit types; 2147483648 is the first unsigned value
// that a signed integer could not carry. BITS count from the highest bit of the first octet: bits
// 0 and 3 give 80 + 10 = 90, and bit 9 is the second bit of the second octet, 40. The dec row
// turns each decimal number into one octet, so 17 becomes 11 and 85 becomes 55.
const TypeCase kTypeCases[] = {
    {"str_sysName_v1", "1", "str", test_agents::kSysName, "Lab", "STRING", "Lab"},
    {"str_sysContact_v2c", "2c", "str", test_agents::kSysContact, "ops desk, room 4", "STRING",
     "ops desk, room 4"},
    {"str_long_v2c", "2c", "str", test_agents::kSysContact, kLongText, "STRING", kLongText},
    {"str_extension_v1", "1", "str", test_agents::kExtensionString, "typed text", "STRING",
     "typed text"},
    {"str_bytes_beyond_ascii_v2c", "2c", "str", test_agents::kSysContact, "caf\xe9\x01",
     "Hex-STRING", "63 61 66 E9 01"},
    {"hex_binary_v1", "1", "hex", test_agents::kSysContact, "a1B2", "Hex-STRING", "A1 B2"},
    {"hex_blank_separated_v2c", "2c", "hex", test_agents::kSysName, "4c 61 62", "STRING", "Lab"},
    {"hex_empty_v2c", "2c", "hex", test_agents::kSysContact, "", "STRING", ""},
    {"int_min_v1", "1", "int", test_agents::kExtensionInteger, "-2147483648", "INTEGER",
     "-2147483648"},
    {"int_max_v2c", "2c", "int", test_agents::kExtensionInteger, "2147483647", "INTEGER",
     "2147483647"},
    {"int_plus_sign_v2c", "2c", "int", test_agents::kExtensionInteger, "+42", "INTEGER", "42"},
    {"int_zero_v1", "1", "int", test_agents::kExtensionInteger, "0", "INTEGER", "0"},
    {"uint_max_v1", "1", "uint", test_agents::kExtensionUnsigned, "4294967295", "Gauge32",
     "4294967295"},
    {"uint_above_int_range_v2c", "2c", "uint", test_agents::kExtensionUnsigned, "2147483648",
     "Gauge32", "2147483648"},
    {"uint_zero_v2c", "2c", "uint", test_agents::kExtensionUnsigned, "0", "Gauge32", "0"},
    {"oid_leading_dot_v2c", "2c", "oid", test_agents::kExtensionOidValue, ".1.3.6.1.4.1.8072",
     "OID", "1.3.6.1.4.1.8072"},
    {"oid_largest_subid_v1", "1", "oid", test_agents::kExtensionOidValue, "1.3.6.1.4.1.4294967295",
     "OID", "1.3.6.1.4.1.4294967295"},
    {"ip_v2c", "2c", "ip", test_agents::kExtensionIpAddress, "10.1.2.3", "IpAddress", "10.1.2.3"},
    {"ip_broadcast_v1", "1", "ip", test_agents::kExtensionIpAddress, "255.255.255.255", "IpAddress",
     "255.255.255.255"},
    {"ip_host_name_v2c", "2c", "ip", test_agents::kExtensionIpAddress, "localhost", "IpAddress",
     "127.0.0.1"},
    {"ticks_max_v2c", "2c", "ticks", test_agents::kExtensionTimeTicks, "4294967295", "Timeticks",
     "4294967295"},
    {"ticks_zero_v1", "1", "ticks", test_agents::kExtensionTimeTicks, "0", "Timeticks", "0"},
    {"bits_v2c", "2c", "bits", test_agents::kExtensionString, "0,3,9", "Hex-STRING", "90 40"},
    {"bits_none_set_v1", "1", "bits", test_agents::kExtensionString, "", "STRING", ""},
    {"dec_mac_v1", "1", "dec", test_agents::kExtensionString, "0.17.34.51.68.85", "Hex-STRING",
     "00 11 22 33 44 55"},
    {"ip6_v2c", "2c", "ip6", test_agents::kExtensionString, "2001:db8::a:1", "Hex-STRING",
     "20 01 0D B8 00 00 00 00 00 00 00 00 00 0A 00 01"},
};

// SnmpdTest already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class SnmpdTypeTest : public SnmpdTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(SnmpdTypeTest, SetsTheTypedValueThatReadsBack) {
  const TypeCase& c = GetParam();
  ProcessResult run;
  // Address, identity, type and value are joined here; SetAndReadBack appends the -o option for
  // the same object that it presets and reads.
  const ReadBack read = SetAndReadBack(Concat(Concat(AgentAt(Agent()), Community(c.version)),
                                              {std::string("-tp:") + c.type, ValueOption(c.value)}),
                                       c.oid, &run);
  // Checks what the tool reported, while the lines below check what the agent holds. Being
  // non-fatal, it lets one failing case show both.
  EXPECT_TRUE(Confirmed(run));
  // Fatal, because type and value mean nothing after a failed read.
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.type, c.read_type);
  EXPECT_EQ(read.value, c.read_value);
}

INSTANTIATE_TEST_SUITE_P(Types, SnmpdTypeTest, ::testing::ValuesIn(kTypeCases),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- address forms: families, host names, a port in the host text ----

struct AddressCase {
  const char* label;
  std::string host;  // -r; -p always gives the agent's port
  // Either the community options of v1 and v2c or the options of an SNMPv3 user.
  Texts identity;
};
void PrintTo(const AddressCase& c, std::ostream* out) { *out << c.label; }

const test_agents::V3User kShaAes = {"sha_aes", "SHA", "AES"};
const test_agents::V3User kMd5Des = {"md5_des", "MD5", "DES"};

// The rows with :9 give a port in the host text that differs from the one in -p. They reach the
// agent only if -p replaces it, for IPv4 and bracketed IPv6 text alike.
const AddressCase kAddressCases[] = {
    {"ipv4_v1", "127.0.0.1", Community("1")},
    {"ipv6_v1", "::1", Community("1")},
    {"ipv6_v2c", "::1", Community("2c")},
    {"ipv6_v3", "::1", AsUser(kShaAes)},
    {"ipv6_in_brackets_v2c", "[::1]", Community("2c")},
    {"host_name_v2c", "localhost", Community("2c")},
    {"host_name_v3", "localhost", AsUser(kMd5Des)},
    {"port_in_ipv4_text_replaced_v2c", "127.0.0.1:9", Community("2c")},
    {"port_in_ipv6_text_replaced_v1", "[::1]:9", Community("1")},
    {"port_in_ipv4_text_replaced_v3", "127.0.0.1:9", AsUser(kShaAes)},
};

class SnmpdAddressTest : public SnmpdTest, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(SnmpdAddressTest, ReachesTheAgent) {
  const AddressCase& c = GetParam();
  // All address cases write to sysName, so the label in the value shows that the text read back
  // came from this case.
  const std::string value = std::string("address ") + c.label;
  ProcessResult run;
  const ReadBack read =
      SetAndReadBack(Concat(Concat(AgentAt(Agent(), c.host), c.identity), {"-val:" + value}),
                     test_agents::kSysName, &run);
  EXPECT_TRUE(Confirmed(run));
  // No separate check of read.ok: the comparison covers a failed read as well, and the message
  // adds its error text.
  EXPECT_EQ(read.value, value) << read.error;
}

INSTANTIATE_TEST_SUITE_P(Addresses, SnmpdAddressTest, ::testing::ValuesIn(kAddressCases),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- every SNMPv3 user, engine ID discovered or given ----

class SnmpdUserTest : public SnmpdTest,
                      public ::testing::WithParamInterface<std::tuple<test_agents::V3User, bool>> {
};

// Each user runs twice on the same object, once with -ei and once leaving the tool to find out the
// engine ID itself.
TEST_P(SnmpdUserTest, SetsAtTheUsersLevel) {
  const auto& [user, engine_id_given] = GetParam();
  Texts options = AsUser(user);
  if (engine_id_given) options.push_back("-ei:" + Agent().engine_id_hex());
  // Names both the user and the variant, so the second run cannot pass on the value left by the
  // first.
  const std::string value = std::string(user.name) + (engine_id_given ? " given" : " discovered");
  ProcessResult run;
  const ReadBack read = SetAndReadBack(Concat(Concat(AgentAt(Agent()), options), {"-val:" + value}),
                                       test_agents::kSysName, &run);
  EXPECT_TRUE(Confirmed(run));
  EXPECT_EQ(read.value, value) << read.error;
}

// Combine forms every pair of user and flag, so a user added to snmpd_users() is tested both ways
// without a change here.
INSTANTIATE_TEST_SUITE_P(Users, SnmpdUserTest,
                         ::testing::Combine(::testing::ValuesIn(test_agents::snmpd_users()),
                                            ::testing::Bool()),
                         [](const auto& info) {
                           // The user name alone would occur twice, and GoogleTest requires unique
                           // names within a suite; the suffix tells the two apart.
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_engine_id_given" : "_discovered");
                         });

// ---- SNMPv3 context options that still reach the default context ----

struct ContextCase {
  const char* label;
  Texts options;  // added to the sha_aes user's; "@id" and "@ID" stand for the agent's engine ID
};
void PrintTo(const ContextCase& c, std::ostream* out) { *out << c.label; }

// A bare -cn gives an empty context name, which in SNMPv3 is the default context. The other rows
// name the agent's own engine explicitly, once in upper case to show that the case of the hex
// digits does not matter.
const ContextCase kContextCases[] = {
    {"empty_context_name", {"-cn"}},
    {"context_engine_id_of_the_agent", {"-ce:@id"}},
    {"both_engine_ids_upper_case_hex", {"-ei:@ID", "-ce:@ID"}},
};

// Replaces the first marker in an option: in "-ei:@ID" it is found at position 4 and its three
// characters give way to the whole ID. An option without "@", such as -cn, is returned as it is.
std::string WithEngineId(std::string option) {
  const std::string::size_type at = option.find('@');
  if (at == std::string::npos) return option;
  std::string id = Agent().engine_id_hex();
  if (option.compare(at, 3, "@ID") == 0) {
    // toupper is undefined for negative values other than EOF, hence the step through unsigned
    // char.
    for (char& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  // Both markers are three characters long, so one length serves for either.
  return option.replace(at, 3, id);
}

class SnmpdContextTest : public SnmpdTest, public ::testing::WithParamInterface<ContextCase> {};

TEST_P(SnmpdContextTest, SetsInTheDefaultContext) {
  const ContextCase& c = GetParam();
  Texts options = AsUser(kShaAes);
  // The markers are resolved only when the test runs, because the engine ID comes from the running
  // agent and is not known when the table is built.
  for (const std::string& option : c.options) options.push_back(WithEngineId(option));
  const std::string value = std::string("context ") + c.label;
  ProcessResult run;
  const ReadBack read = SetAndReadBack(Concat(Concat(AgentAt(Agent()), options), {"-val:" + value}),
                                       test_agents::kSysName, &run);
  EXPECT_TRUE(Confirmed(run));
  EXPECT_EQ(read.value, value) << read.error;
}

INSTANTIATE_TEST_SUITE_P(Contexts, SnmpdContextTest, ::testing::ValuesIn(kContextCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace varpoke_e2e
