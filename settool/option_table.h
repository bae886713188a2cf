// The options of the SET tool, written once: what DefineParameters
// registers, which values are secrets, and the keywords that -v, -ap, -pp
// and -tp accept. The documents (README, man page, completion) are held
// against this table by a test.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "snmp/snmp.h"
#include "settool/value_type.h"

namespace varpoke_options {

// One accepted value of a keyword option and the code it stands for.
struct Keyword {
  const char* text;  // lower case; compared without regard to case
  int32_t code;
};

// Keywords in the order they are tried.
inline constexpr Keyword kVersionKeywords[] = {
    {"1", version1}, {"2", version2c}, {"2c", version2c}, {"3", version3}};
inline constexpr Keyword kAuthKeywords[] = {
    {"md5", snmp::kAuthMd5},       {"sha", snmp::kAuthSha},       {"sha224", snmp::kAuthSha224},
    {"sha256", snmp::kAuthSha256}, {"sha384", snmp::kAuthSha384}, {"sha512", snmp::kAuthSha512}};
inline constexpr Keyword kPrivKeywords[] = {{"des", snmp::kPrivDes},
                                            {"idea", snmp::kPrivIdea},
                                            {"aes128", snmp::kPrivAes128},
                                            {"aes192", snmp::kPrivAes192},
                                            {"aes256", snmp::kPrivAes256},
                                            {"3des", snmp::kPriv3Des},
                                            {"aes192c", snmp::kPrivAes192C},
                                            {"aes256c", snmp::kPrivAes256C}};
inline constexpr Keyword kTypeKeywords[] = {
    {"str", kValueStr}, {"int", kValueInt}, {"uint", kValueUint},   {"oid", kValueOid},
    {"hex", kValueHex}, {"ip", kValueIp},   {"ticks", kValueTicks}, {"bits", kValueBits},
    {"dec", kValueDec}, {"ip6", kValueIp6}};

struct KeywordList {
  const Keyword* begin_;
  size_t size;
  const Keyword* begin() const { return begin_; }
  const Keyword* end() const { return begin_ + size; }
  bool empty() const { return size == 0; }
};

template <size_t N>
constexpr KeywordList ListOf(const Keyword (&keywords)[N]) {
  return {keywords, N};
}

struct Option {
  const char* name;          // lower case, as registered and as typed after "-" or "/"
  const char* placeholder;   // the value's word in the usage (-r:host); nullptr for a flag
  const char* what;          // how messages name it: "community (-c)"
  bool secret;               // its value is blanked in the process list and never printed
  const char* default_text;  // the default as the documents give it; nullptr when none
  KeywordList keywords;      // the values it accepts, when it accepts only fixed ones
};

// Registration order.
inline constexpr Option kOptions[] = {
    {"q", nullptr, "quiet mode (-q)", false, nullptr, {}},
    {"r", "host", "name or address of remote host (-r)", false, nullptr, {}},
    {"p", "port", "remote port (-p)", false, "161", {}},
    {"t", "timeout", "SNMP timeout (-t)", false, "5", {}},
    {"rt", "retries", "SNMP retries (-rt)", false, "0", {}},
    {"v", "version", "SNMP Version (-v)", false, "1", ListOf(kVersionKeywords)},
    {"c", "community", "community (-c)", true, "writeme", {}},
    {"sn", "sec_name", "security name (-sn)", false, nullptr, {}},
    {"ap", "auth_proto", "authentication protocol (-ap)", false, nullptr, ListOf(kAuthKeywords)},
    {"aw", "auth_passwd", "authentication password (-aw)", true, nullptr, {}},
    {"pp", "priv_proto", "privacy protocol (-pp)", false, nullptr, ListOf(kPrivKeywords)},
    {"pw", "priv_passwd", "privacy password (-pw)", true, nullptr, {}},
    {"ei", "engine_id", "engine ID (-ei)", false, nullptr, {}},
    {"ce", "cont_engine", "context engine ID (-ce)", false, nullptr, {}},
    {"cn", "cont_name", "context name (-cn)", false, nullptr, {}},
    {"val", "value", "variable value (-val)", false, nullptr, {}},
    {"tp", "type", "variable type (-tp)", false, "str", ListOf(kTypeKeywords)},
    {"o", "var_oid", "object identifier (OID) (-o)", false, nullptr, {}},
    {"vb", "oid=type:value", "variable binding (-vb)", false, nullptr, {}},
};

// Options whose every occurrence counts (one more binding each); every
// other option keeps the last of its occurrences.
inline constexpr const char* kRepeatableOptions[] = {"vb"};

// Options newer than the fixed help text, which does not name them; README
// and the man page say so.
inline constexpr const char* kOptionsBeyondTheHelp[] = {"rt", "vb"};

// The option of that (lower-case) name, or nullptr.
const Option* FindOption(const std::string& name);

// The code of the first keyword that the text matches, ignoring ASCII case.
bool FindKeyword(const KeywordList& keywords, const std::string& text, int32_t& code);

// The names of the secret options, ending with nullptr, as the command line's
// blanking takes them.
constexpr auto SecretNames() {
  std::array<const char*, std::size(kOptions) + 1> names{};
  size_t count = 0;
  for (const Option& option : kOptions) {
    if (option.secret) names[count++] = option.name;
  }
  names[count] = nullptr;
  return names;
}

}  // namespace varpoke_options
