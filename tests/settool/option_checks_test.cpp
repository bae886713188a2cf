// CVarpoke's option checks, one option at a time: what each accepts and
// stores, what it rejects and with which line, and the checks that span
// options once every single one has passed.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "settool/varpoke.h"
#include "support/stdout_capture.h"

namespace {

using test_support::CaptureStdout;

// Opens up the protected members of CVarpoke and its base so that the tests can drive option
// handling step by step. Most tests give one option to CheckParameter on a fresh tool, then
// compare the verdict, the printed line and the field in settings(). Two tests go through
// definition, parsing and validation of a whole command line instead. The last test sets several
// options first and then calls PostCheck, which judges them together, so its result depends on the
// values stored by the earlier checks.
class CheckableVarpoke : public CVarpoke {
 public:
  using CDovrel::m_defaults;
  using CDovrel::m_exeName;
  using CDovrel::m_known;
  using CDovrel::m_minArgs;
  using CDovrel::m_obligatory;
  using CDovrel::m_repeatable;
  using CDovrel::m_toolName;
  using CDovrel::m_version;
  using CDovrel::m_wrong;
  using CDovrel::ParseCommandLine;
  using CDovrel::ValidateParameters;
  using CVarpoke::CheckParameter;
  using CVarpoke::DefineParameters;
  using CVarpoke::PostCheck;
};

struct CheckOutcome {
  bool accepted;
  std::string printed;
};

// Runs a single option check and returns its verdict together with everything it printed. The tool
// keeps what the check stored, so a caller can read settings() afterwards or check further options
// on the same tool.
CheckOutcome Check(CheckableVarpoke& tool, const std::string& name, const std::string& value) {
  bool accepted = false;
  std::string printed = CaptureStdout([&] { accepted = tool.CheckParameter(name, value); });
  return {accepted, printed};
}

// Parses and validates a command line as a run does, printing nothing.
bool Validate(CheckableVarpoke& tool, std::vector<const char*> arguments) {
  // The parser takes an argv-style array, so the program name goes in front of the options. The
  // vector was passed by value, and the insertion leaves the caller's list alone.
  arguments.insert(arguments.begin(), "varpoke");
  // The options have to be defined before parsing, and parsed before they can be validated.
  tool.DefineParameters();
  tool.ParseCommandLine(static_cast<int>(arguments.size()), arguments.data());
  bool valid = false;
  // The captured text is dropped on purpose: callers look only at the verdict, and the messages
  // stay out of the test output.
  CaptureStdout([&] { valid = tool.ValidateParameters(); });
  return valid;
}

// What a run asks for when only the obligatory options are given.
TEST(VarpokeDefaults, TheObligatoryOptionsAloneMakeAVersionOneSet) {
  CheckableVarpoke tool;
  ASSERT_TRUE(Validate(tool, {"-r:127.0.0.1", "-o:.1.3.6.1.2.1.1.5.0", "-val:Lab"}));
  const SetSettings& s = tool.settings();
  EXPECT_EQ(s.m_snmpVersion, version1);
  EXPECT_EQ(s.m_community, "writeme");
  EXPECT_EQ(s.m_port, 161);
  // m_portGiven separates the default 161 from a port the user typed, which the number alone could
  // not show.
  EXPECT_FALSE(s.m_portGiven);
  EXPECT_EQ(s.m_timeout, 5);
  EXPECT_EQ(s.m_retries, 0);
  EXPECT_EQ(s.m_valueType, kValueStr);
  EXPECT_EQ(s.m_authProtocol, snmp::kAuthNone);
  EXPECT_EQ(s.m_privProtocol, snmp::kPrivNone);
  EXPECT_TRUE(s.m_engineId.empty());
  EXPECT_TRUE(s.m_contextEngineId.empty());
  // The OID was given with a leading dot and is stored without it.
  EXPECT_EQ(s.m_oidText, "1.3.6.1.2.1.1.5.0");
  EXPECT_EQ(s.m_valueText, "Lab");
}

// Every option the usage line shows is registered with the right form: all
// of them at once leave nothing ignored and pass the checks.
TEST(VarpokeRegistry, EveryOptionOfTheUsageIsAccepted) {
  CheckableVarpoke tool;
  // The values also satisfy the single checks: both engine IDs have five octets, the minimum, and
  // both passwords have more than eight characters.
  EXPECT_TRUE(Validate(tool, {"-q", "-r:127.0.0.1", "-p:1161", "-t:2", "-rt:3", "-v:3",
                              "-c:community", "-ei:8000000001", "-sn:admin", "-ap:sha",
                              "-aw:auth-words", "-pp:aes128", "-pw:priv-words", "-ce:8000000002",
                              "-cn:ctx", "-o:1.3.6.1.2.1.1.5.0", "-val:5", "-tp:int"}));
  EXPECT_TRUE(tool.m_wrong.empty());
  const SetSettings& s = tool.settings();
  EXPECT_EQ(s.m_port, 1161);
  EXPECT_EQ(s.m_timeout, 2);
  EXPECT_EQ(s.m_retries, 3);
  EXPECT_EQ(s.m_snmpVersion, version3);
  EXPECT_EQ(s.m_securityName, "admin");
  EXPECT_EQ(s.m_contextName, "ctx");
  EXPECT_EQ(s.m_valueType, kValueInt);
  // Without one of the obligatory options nothing is checked at all.
  CheckableVarpoke missing;
  // Here -o is the option left out.
  EXPECT_FALSE(Validate(missing, {"-r:127.0.0.1", "-val:5"}));
}

// Options that turn their text into a number code or a bounded number.
struct CodeCase {
  const char* name;
  const char* text;
  int expected;  // -1: rejected
};

// Reads the field an option writes, as an int, so that one table can cover ports, counts and enum
// codes alike. An unlisted name gives -2, which matches no expected value, so a row for an option
// missing here fails if it expects acceptance.
int CodeField(const SetSettings& s, const std::string& name) {
  if (name == "p") return s.m_port;
  if (name == "t") return s.m_timeout;
  if (name == "rt") return s.m_retries;
  if (name == "v") return s.m_snmpVersion;
  if (name == "ap") return s.m_authProtocol;
  if (name == "pp") return s.m_privProtocol;
  if (name == "tp") return s.m_valueType;
  return -2;
}

// Numbers must be plain decimal digits without sign, space or leading zero, and each range is
// tried at its edges. "4294967298" is 2^32 + 2: cut to 32 bits it would become 2, a valid retry
// count, so its refusal shows that the range is checked on the full number. Keywords match in any
// letter case but only as a whole, so "Sha" passes and "sha1" does not.
const CodeCase kCodeCases[] = {
    {"p", "161", 161},
    {"p", "10161", 10161},
    {"p", "65535", 65535},
    {"p", "1", 1},
    {"p", "65536", -1},
    {"p", "0", -1},
    {"p", "0161", -1},
    {"p", "+161", -1},
    {"p", " 161", -1},
    {"p", "161x", -1},
    {"p", "0x10", -1},
    {"p", "-5", -1},
    {"p", "", -1},
    {"p", "99999999999", -1},
    {"t", "1", 1},
    {"t", "10", 10},
    {"t", "600", 600},
    {"t", "601", -1},
    {"t", "0", -1},
    {"t", "", -1},
    {"t", "010", -1},
    {"v", "1", 0},
    {"v", "2", 1},
    {"v", "2c", 1},
    {"v", "2C", 1},
    {"v", "3", 3},
    {"v", "4", -1},
    {"v", "02", -1},
    {"v", "3.0", -1},
    {"v", "2c ", -1},
    {"v", "v2", -1},
    {"v", "", -1},
    {"ap", "md5", 2},
    {"ap", "MD5", 2},
    {"ap", "Sha", 3},
    {"ap", "sha1", -1},
    {"ap", "none", -1},
    {"ap", "", -1},
    {"ap", "SHA224", 4},
    {"ap", "sha256", 5},
    {"ap", "Sha384", 6},
    {"ap", "SHA512", 7},
    {"ap", "SHA-256", -1},
    {"ap", "sha2", -1},
    {"pp", "des", 2},
    {"pp", "IDEA", 9},
    {"pp", "AES128", 4},
    {"pp", "aes192", 20},
    {"pp", "AES256", 21},
    {"pp", "3DES", 3},
    {"pp", "none", -1},
    {"pp", "aes", -1},
    {"pp", "des ", -1},
    {"pp", "AES192C", 23},
    {"pp", "aes256c", 24},
    {"pp", "aes128c", -1},
    {"pp", "AES-192-C", -1},
    {"tp", "str", 0},
    {"tp", "HEX", 1},
    {"tp", "int", 2},
    {"tp", "UInt", 3},
    {"tp", "oid", 4},
    {"tp", "ip", 5},
    {"tp", "string", -1},
    {"tp", "", -1},
    {"tp", "Ticks", 6},
    {"tp", "BITS", 7},
    {"tp", "dec", 8},
    {"tp", "IP6", 9},
    {"tp", "tick", -1},
    {"tp", "ipv6", -1},
    {"tp", "bit", -1},
    {"tp", "ip6 ", -1},
    {"rt", "0", 0},
    {"rt", "1", 1},
    {"rt", "10", 10},
    {"rt", "11", -1},
    {"rt", "00", -1},
    {"rt", "01", -1},
    {"rt", "+1", -1},
    {"rt", "-1", -1},
    {"rt", " 1", -1},
    {"rt", "1 ", -1},
    {"rt", "", -1},
    {"rt", "2x", -1},
    {"rt", "0x1", -1},
    {"rt", "4294967298", -1},
};

// The line depends on the option alone, not on the bad text: "-p:0" and "-p:161x" print the same
// one.
const char* RejectionLine(const std::string& name) {
  if (name == "p") return "%Invalid parameter: remote port (-p). Must be number 1-65535.\n";
  if (name == "t") return "%Invalid parameter: SNMP timeout (-t). Must be number 1-600.\n";
  if (name == "rt") return "%Invalid parameter: SNMP retries (-rt). Must be number 0-10.\n";
  if (name == "v") return "%Invalid parameter: SNMP Version (-v). Possible: 1, 2c, or 3.\n";
  if (name == "ap")
    return "%Invalid parameter: authentication protocol (-ap). Possible: MD5 or SHA.\n";
  if (name == "pp")
    return "%Invalid parameter: privacy protocol (-pp). Possible: DES, IDEA, AES128, AES192, "
           "or AES256.\n";
  if (name == "tp")
    return "%Invalid parameter: variable type (-tp). Possible: int,uint,str,hex,oid,ip\n";
  return "";
}

TEST(VarpokeChecks, NumbersAndKeywords) {
  for (const CodeCase& c : kCodeCases) {
    CheckableVarpoke tool;
    // Remembered so that a refused value can be shown to leave the field as it was. For "-t:601"
    // the timeout read before the check must still be there after it.
    const int before = CodeField(tool.settings(), c.name);
    const CheckOutcome outcome = Check(tool, c.name, c.text);
    const std::string label = std::string("-") + c.name + ":" + c.text;
    if (c.expected >= 0) {
      EXPECT_TRUE(outcome.accepted) << label;
      EXPECT_EQ(outcome.printed, "") << label;
      EXPECT_EQ(CodeField(tool.settings(), c.name), c.expected) << label;
    } else {
      EXPECT_FALSE(outcome.accepted) << label;
      EXPECT_EQ(outcome.printed, RejectionLine(c.name)) << label;
      EXPECT_EQ(CodeField(tool.settings(), c.name), before) << label;
    }
  }
}

// RFC 3414 allows 1 to 32 octets; the empty name stays the default.
TEST(VarpokeChecks, SecurityNameHasAtMost32Octets) {
  // Both sides of the limit are tried: 32 octets pass and 33 do not.
  const std::string line = "%Invalid parameter: security name (-sn). Must be at most 32 octets.\n";
  for (const std::string& name :
       {std::string(32, 'n'), std::string(33, 'n'), std::string(40, 'n'), std::string()}) {
    CheckableVarpoke tool;
    const CheckOutcome outcome = Check(tool, "sn", name);
    const bool fits = name.size() <= 32;
    EXPECT_EQ(outcome.accepted, fits) << name.size();
    EXPECT_EQ(outcome.printed, fits ? "" : line) << name.size();
    // A refused name is not stored, not even its first 32 octets, so the field keeps its empty
    // default.
    EXPECT_EQ(tool.settings().m_securityName, fits ? name : "") << name.size();
  }
}

TEST(VarpokeChecks, PlainTextsStoredAsGiven) {
  struct TextCase {
    const char* name;
    // A pointer to member lets one loop read a different settings field for each option.
    std::string SetSettings::*field;
  };
  const TextCase cases[] = {{"c", &SetSettings::m_community},
                            {"sn", &SetSettings::m_securityName},
                            {"cn", &SetSettings::m_contextName},
                            {"val", &SetSettings::m_valueText}};
  for (const TextCase& c : cases) {
    // The first text holds a space, a colon and a percent sequence, each of which must come
    // through unchanged.
    for (const char* text : {"Ops wr:12 %s", ""}) {
      CheckableVarpoke tool;
      const CheckOutcome outcome = Check(tool, c.name, text);
      EXPECT_TRUE(outcome.accepted) << c.name;
      EXPECT_EQ(outcome.printed, "") << c.name;
      EXPECT_EQ(tool.settings().*c.field, text) << c.name;  // "writeme" not restored
    }
  }
}

// Unlike the numeric options, this check stores the text even when it refuses it, after taking off
// one leading dot. So "abc" stays as "abc", and "." leaves an empty text. Whether the value can be
// used shows in m_oid.valid(), which has to agree with the verdict.
TEST(VarpokeChecks, ObjectIdentifier) {
  struct OidCase {
    const char* text;
    bool accepted;
    const char* stored_text;
  };
  const OidCase cases[] = {
      {".1.3.6.1.2.1.1.5.0", true, "1.3.6.1.2.1.1.5.0"},
      {"1.3.6.1.2.1.1.5.0", true, "1.3.6.1.2.1.1.5.0"},
      {"..1.3.6.1.2.1.1.5.0", true, ".1.3.6.1.2.1.1.5.0"},  // only one dot removed
      {"abc", false, "abc"},
      {"", false, ""},
      {".", false, ""},
  };
  for (const OidCase& c : cases) {
    CheckableVarpoke tool;
    const CheckOutcome outcome = Check(tool, "o", c.text);
    EXPECT_EQ(outcome.accepted, c.accepted) << c.text;
    EXPECT_EQ(tool.settings().m_oidText, c.stored_text) << c.text;
    EXPECT_EQ(tool.settings().m_oid.valid(), c.accepted) << c.text;
    EXPECT_EQ(outcome.printed, c.accepted
                                   ? ""
                                   : "%Invalid parameter: object identifier (OID) (-o). Example: "
                                     ".1.3.6.1.2.1.1.1.0\n")
        << c.text;
  }
  CheckableVarpoke tool;
  Check(tool, "o", ".1.3.6.1.2.1.1.5.0");
  // Besides the text, the parsed identifier itself must equal the one built without the dot.
  EXPECT_EQ(tool.settings().m_oid, Oid("1.3.6.1.2.1.1.5.0"));
}

// The host text is stored as typed whether or not it is accepted, including a port or brackets:
// "[::1]:161" stays whole in m_host, while m_address holds the parsed form. The version column of
// a refused row is not compared.
TEST(VarpokeChecks, RemoteHost) {
  struct HostCase {
    const char* text;
    bool accepted;
    IpVersion version;
  };
  // No case needs a name server: numeric forms and the hosts file only.
  const HostCase cases[] = {
      {"10.0.0.1", true, version_ipv4},   {"10.0.0.1:1161", true, version_ipv4},
      {"::1", true, version_ipv6},        {"[::1]:161", true, version_ipv6},
      {"localhost", true, version_ipv4},  {"", false, version_ipv4},
      {"300.1.1.1", false, version_ipv4}, {"10.0.0.1:99999", false, version_ipv4},
      {"1.2.3", false, version_ipv4},
  };
  for (const HostCase& c : cases) {
    CheckableVarpoke tool;
    const CheckOutcome outcome = Check(tool, "r", c.text);
    EXPECT_EQ(outcome.accepted, c.accepted) << c.text;
    EXPECT_EQ(tool.settings().m_host, c.text);
    if (c.accepted) {
      EXPECT_EQ(outcome.printed, "") << c.text;
      EXPECT_EQ(tool.settings().m_address.get_ip_version(), c.version) << c.text;
    } else {
      EXPECT_EQ(outcome.printed, "%Invalid parameter: name or address of remote host (-r).\n")
          << c.text;
    }
  }
}

// Malformed hexadecimal is refused rather than turned into other bytes, and
// an engine ID has 5 to 32 octets (RFC 3411); the empty text means none.
TEST(VarpokeChecks, EngineIdsTakeStrictHex) {
  struct HexCase {
    std::string text;
    bool accepted;
    std::vector<uint8_t> bytes;
  };
  // Digits are counted in pairs, and spaces may stand between pairs but not inside one: "A1 b2 C3
  // d4 E5" is five octets, "a1 b" has half a pair left over. The length limits are tried on both
  // sides: 8 digits make 4 octets and are refused, 64 make 32 and pass, 66 make 33 and are
  // refused.
  const HexCase cases[] = {
      {"", true, {}},
      {"a1b2c3d4e5", true, {0xA1, 0xB2, 0xC3, 0xD4, 0xE5}},
      {"A1 b2 C3 d4 E5", true, {0xA1, 0xB2, 0xC3, 0xD4, 0xE5}},
      {"a1b2c3d4", false, {}},
      {"a1", false, {}},
      {std::string(64, 'f'), true, std::vector<uint8_t>(32, 0xFF)},
      {std::string(66, 'f'), false, {}},
      {"800000020109840301", true, {0x80, 0x00, 0x00, 0x02, 0x01, 0x09, 0x84, 0x03, 0x01}},
      {"a1b", false, {}},
      {"a1 b", false, {}},
      {"zz", false, {}},
      {"0xa1", false, {}},
      {"a1-b2", false, {}},
  };
  // Both engine ID options follow the same rules, so each runs through the whole table; only the
  // field and the message differ.
  struct Option {
    const char* name;
    OctetStr SetSettings::*field;
    const char* message;
  };
  const Option options[] = {
      {"ei", &SetSettings::m_engineId,
       "%Invalid parameter: engine ID (-ei). Format: hexadecimal string.\n"},
      {"ce", &SetSettings::m_contextEngineId,
       "%Invalid parameter: context engine ID (-ce). Format: hexadecimal string.\n"},
  };
  for (const Option& option : options) {
    for (const HexCase& c : cases) {
      CheckableVarpoke tool;
      const CheckOutcome outcome = Check(tool, option.name, c.text);
      // This refers into the tool's own settings and is good only while the tool of this round
      // exists.
      const OctetStr& stored = tool.settings().*option.field;
      EXPECT_EQ(outcome.accepted, c.accepted) << option.name << ":" << c.text;
      EXPECT_EQ(outcome.printed, c.accepted ? "" : option.message) << option.name << ":" << c.text;
      // Holds for refused texts too: the field stays a valid, empty octet string, with no partly
      // converted bytes in it.
      EXPECT_TRUE(stored.valid()) << option.name << ":" << c.text;
      EXPECT_EQ(stored.bytes(), c.bytes) << option.name << ":" << c.text;
    }
  }
}

// CheckParameter returns true for a name it has no rule for, without printing, even for the empty
// name. The three names share one tool.
TEST(VarpokeChecks, NamesWithoutACheckAreAccepted) {
  CheckableVarpoke tool;
  for (const char* name : {"q", "x", ""}) {
    const CheckOutcome outcome = Check(tool, name, "");
    EXPECT_TRUE(outcome.accepted) << name;
    EXPECT_EQ(outcome.printed, "") << name;
  }
}

// After every option passed on its own: authentication and privacy must not
// be dropped by a version that has no room for them.
// Keys come from passwords of at least 8 characters (RFC 3414 11.2).
TEST(VarpokeChecks, PasswordsHaveAtLeastEightCharacters) {
  const struct {
    const char* name;
    std::string SetSettings::*field;
    const char* line;
  } options[] = {
      {"aw", &SetSettings::m_authPassword,
       "%Invalid parameter: authentication password (-aw). Must be at least 8 characters.\n"},
      {"pw", &SetSettings::m_privPassword,
       "%Invalid parameter: privacy password (-pw). Must be at least 8 characters.\n"},
  };
  // Eight characters pass and seven do not. The empty text is refused as well, whereas an empty
  // security name is accepted.
  const struct {
    const char* text;
    bool accepted;
  } texts[] = {{"Ops wr:12 %s", true}, {"12345678", true}, {"1234567", false}, {"", false}};
  for (const auto& option : options) {
    for (const auto& text : texts) {
      CheckableVarpoke tool;
      const CheckOutcome outcome = Check(tool, option.name, text.text);
      EXPECT_EQ(outcome.accepted, text.accepted) << option.name << " " << text.text;
      EXPECT_EQ(outcome.printed, text.accepted ? "" : option.line) << option.name;
      // A password that is too short is not stored, so the field stays empty.
      EXPECT_EQ(tool.settings().*option.field, text.accepted ? text.text : "") << option.name;
    }
  }
}

std::string V3Only(const std::string& option) {
  return "%Invalid parameter: " + option + " needs SNMP version 3 (-v:3).\n";
}

// PostCheck prints one line, for the first rule broken, so the rows also fix the order of the
// rules. With 2c, -ap and -pp, the privacy line wins over the authentication line. With version 3,
// -ap and -pp but no -aw, the missing authentication password is reported. Among the options that
// need version 3, "aw" comes before "ei" and "sn", so -aw is the one named in that row.
TEST(VarpokeChecks, SecurityNeedsVersionThree) {
  const std::string privacy_line =
      "%Invalid parameter: privacy protocol (-pp) needs SNMP version 3 (-v:3) and an "
      "authentication protocol (-ap).\n";
  const std::string auth_line =
      "%Invalid parameter: authentication protocol (-ap) needs SNMP version 3 (-v:3).\n";
  const std::string auth_password_line =
      "%Invalid parameter: authentication protocol (-ap) needs an authentication password "
      "(-aw).\n";
  const std::string priv_password_line =
      "%Invalid parameter: privacy protocol (-pp) needs a privacy password (-pw).\n";
  struct SecurityCase {
    // Option name and value pairs, applied in this order to one tool. The order given does not
    // decide the message: a row with cn before ce still names -ce.
    std::vector<std::pair<std::string, std::string>> options;
    bool accepted;
    std::string printed;
  };
  const SecurityCase cases[] = {
      {{}, true, ""},
      {{{"v", "3"}}, true, ""},
      {{{"v", "3"}, {"ap", "sha"}, {"aw", "auth-words"}}, true, ""},
      {{{"v", "3"}, {"ap", "md5"}, {"aw", "auth-words"}, {"pp", "aes128"}, {"pw", "priv-words"}},
       true,
       ""},
      {{{"v", "3"}, {"ap", "sha"}}, false, auth_password_line},
      {{{"v", "3"}, {"ap", "sha"}, {"pp", "des"}, {"pw", "priv-words"}}, false, auth_password_line},
      {{{"v", "3"}, {"ap", "sha"}, {"aw", "auth-words"}, {"pp", "des"}}, false, priv_password_line},
      {{{"v", "3"}, {"pp", "des"}}, false, privacy_line},
      {{{"v", "2c"}, {"ap", "md5"}, {"pp", "des"}}, false, privacy_line},
      {{{"pp", "des"}}, false, privacy_line},
      {{{"ap", "md5"}}, false, auth_line},
      {{{"v", "2c"}, {"ap", "sha"}}, false, auth_line},
      // What only version 3 sends is refused under 1 and 2c, the first in name order.
      {{{"v", "1"}, {"sn", "user"}, {"aw", "secret-words"}, {"ei", "a1b2c3d4e5"}},
       false,
       V3Only("authentication password (-aw)")},
      {{{"v", "2c"}, {"cn", "vlan20"}, {"ce", "8000000001"}, {"sn", "admin"}},
       false,
       V3Only("context engine ID (-ce)")},
      {{{"v", "2c"}, {"cn", "vlan20"}, {"sn", "admin"}}, false, V3Only("context name (-cn)")},
      {{{"ei", "a1b2c3d4e5"}}, false, V3Only("engine ID (-ei)")},
      {{{"v", "2"}, {"pw", "priv-words"}}, false, V3Only("privacy password (-pw)")},
      {{{"sn", "admin"}}, false, V3Only("security name (-sn)")},
      // Empty values drop nothing; the community under version 3 is harmless.
      {{{"v", "2c"}, {"sn", ""}, {"cn", ""}, {"ei", ""}, {"ce", ""}}, true, ""},
      {{{"v", "3"}, {"c", "community"}}, true, ""},
      // A password without its protocol would go unused.
      {{{"v", "3"}, {"sn", "admin"}, {"ap", "sha"}, {"aw", "auth-words"}, {"pw", "priv-words"}},
       false,
       "%Invalid parameter: privacy password (-pw) needs a privacy protocol (-pp).\n"},
      {{{"v", "3"}, {"sn", "admin"}, {"aw", "auth-words"}},
       false,
       "%Invalid parameter: authentication password (-aw) needs an authentication protocol "
       "(-ap).\n"},
  };
  for (const SecurityCase& c : cases) {
    CheckableVarpoke tool;
    // Each option must pass its own check first, so that a refusal below can come only from the
    // combination.
    for (const auto& [name, value] : c.options) ASSERT_TRUE(Check(tool, name, value).accepted);
    bool accepted = false;
    const std::string printed = CaptureStdout([&] { accepted = tool.PostCheck(); });
    EXPECT_EQ(accepted, c.accepted) << c.printed;
    EXPECT_EQ(printed, c.printed);
  }
}

}  // namespace
