// CVarpoke::CheckParameter: one handler per option. Each stores its value in
// the settings or prints the option's message and answers false.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "framework/lower_ascii.h"
#include "settool/varpoke.h"
#include "framework/output_sink.h"

namespace {

using OptionHandler = bool (*)(SetSettings& settings, const std::string& value);

struct OptionCheck {
  const char* name;
  OptionHandler handler;
};

using varpoke_options::FindKeyword;
using varpoke_options::ListOf;

bool Reject(const char* message) {
  framework::PrintText(message);
  return false;
}

// Canonical decimal text (no sign, blank or leading zero) of
// lower_bound..upper_bound.
bool ParseBoundedNumber(const std::string& text, int32_t lower_bound, int32_t upper_bound,
                        int32_t& number) {
  long long converted = strtoll(text.c_str(), nullptr, 10);
  if (converted > std::numeric_limits<int32_t>::max())
    converted = std::numeric_limits<int32_t>::max();
  if (converted < std::numeric_limits<int32_t>::min())
    converted = std::numeric_limits<int32_t>::min();
  char canonical[16];
  snprintf(canonical, sizeof canonical, "%lld", converted);
  if (text != canonical || converted < lower_bound || converted > upper_bound) return false;
  number = static_cast<int32_t>(converted);
  return true;
}

template <std::string SetSettings::*field>
bool StoreText(SetSettings& settings, const std::string& value) {
  settings.*field = value;
  return true;
}

// Keys are derived from a password of at least 8 characters (RFC 3414 11.2).
constexpr size_t kMinPasswordLength = 8;

bool CheckAuthPassword(SetSettings& settings, const std::string& value) {
  if (value.size() < kMinPasswordLength) {
    return Reject(
        "%Invalid parameter: authentication password (-aw). Must be at least 8 characters.\n");
  }
  settings.m_authPassword = value;
  return true;
}

bool CheckPrivPassword(SetSettings& settings, const std::string& value) {
  if (value.size() < kMinPasswordLength) {
    return Reject("%Invalid parameter: privacy password (-pw). Must be at least 8 characters.\n");
  }
  settings.m_privPassword = value;
  return true;
}

// A security name is 1 to 32 octets (RFC 3414 SnmpAdminString of the
// usmUserTable); the empty one stays the default.
constexpr size_t kMaxSecurityNameOctets = 32;

bool CheckSecurityName(SetSettings& settings, const std::string& value) {
  if (value.size() > kMaxSecurityNameOctets) {
    return Reject("%Invalid parameter: security name (-sn). Must be at most 32 octets.\n");
  }
  settings.m_securityName = value;
  return true;
}

bool CheckPort(SetSettings& settings, const std::string& value) {
  settings.m_portGiven = true;
  if (ParseBoundedNumber(value, 1, 65535, settings.m_port)) return true;
  return Reject("%Invalid parameter: remote port (-p). Must be number 1-65535.\n");
}

bool CheckTimeout(SetSettings& settings, const std::string& value) {
  if (ParseBoundedNumber(value, 1, 600, settings.m_timeout)) return true;
  return Reject("%Invalid parameter: SNMP timeout (-t). Must be number 1-600.\n");
}

// Resends of the request after a time-out; none by default, as a SET the
// agent applied but whose answer was lost is applied again by a resend.
bool CheckRetries(SetSettings& settings, const std::string& value) {
  if (ParseBoundedNumber(value, 0, 10, settings.m_retries)) return true;
  return Reject("%Invalid parameter: SNMP retries (-rt). Must be number 0-10.\n");
}

bool CheckVersion(SetSettings& settings, const std::string& value) {
  if (FindKeyword(ListOf(varpoke_options::kVersionKeywords), value, settings.m_snmpVersion)) {
    return true;
  }
  return Reject("%Invalid parameter: SNMP Version (-v). Possible: 1, 2c, or 3.\n");
}

bool CheckAuthProtocol(SetSettings& settings, const std::string& value) {
  if (FindKeyword(ListOf(varpoke_options::kAuthKeywords), value, settings.m_authProtocol)) {
    return true;
  }
  return Reject("%Invalid parameter: authentication protocol (-ap). Possible: MD5 or SHA.\n");
}

bool CheckPrivProtocol(SetSettings& settings, const std::string& value) {
  if (FindKeyword(ListOf(varpoke_options::kPrivKeywords), value, settings.m_privProtocol)) {
    return true;
  }
  return Reject(
      "%Invalid parameter: privacy protocol (-pp). Possible: DES, IDEA, AES128, AES192, or "
      "AES256.\n");
}

bool CheckValueType(SetSettings& settings, const std::string& value) {
  if (FindValueType(value, settings.m_valueType)) return true;
  return Reject("%Invalid parameter: variable type (-tp). Possible: int,uint,str,hex,oid,ip\n");
}

// An SNMP engine ID (RFC 3411 SnmpEngineID) is 5 to 32 octets.
constexpr size_t kMinEngineIdOctets = 5;
constexpr size_t kMaxEngineIdOctets = 32;

// Empty text keeps the field (none given); otherwise strict hexadecimal pairs
// of an engine ID's length.
bool StoreEngineId(OctetStr& field, const std::string& value) {
  if (value.empty()) return true;
  OctetStr bytes = OctetStr::from_hex_string(OctetStr(value));
  if (!bytes.valid() || bytes.len() < kMinEngineIdOctets || bytes.len() > kMaxEngineIdOctets) {
    return false;
  }
  field = bytes;
  return true;
}

bool CheckEngineId(SetSettings& settings, const std::string& value) {
  if (StoreEngineId(settings.m_engineId, value)) return true;
  return Reject("%Invalid parameter: engine ID (-ei). Format: hexadecimal string.\n");
}

bool CheckContextEngineId(SetSettings& settings, const std::string& value) {
  if (StoreEngineId(settings.m_contextEngineId, value)) return true;
  return Reject("%Invalid parameter: context engine ID (-ce). Format: hexadecimal string.\n");
}

bool CheckOid(SetSettings& settings, const std::string& value) {
  const bool leading_dot = !value.empty() && value[0] == '.';
  settings.m_oidText = leading_dot ? value.substr(1) : value;
  settings.m_oid = Oid(settings.m_oidText);
  if (settings.m_oid.valid()) return true;
  return Reject("%Invalid parameter: object identifier (OID) (-o). Example: .1.3.6.1.2.1.1.1.0\n");
}

// Resolves a host name on the spot (blocking).
bool CheckRemoteHost(SetSettings& settings, const std::string& value) {
  settings.m_host = value;
  settings.m_address = UdpAddress(settings.m_host);
  const bool port_zero = settings.m_address.has_port() && settings.m_address.get_port() == 0;
  if (settings.m_address.valid() && !port_zero) return true;
  return Reject("%Invalid parameter: name or address of remote host (-r).\n");
}

constexpr OptionCheck kOptionChecks[] = {
    {"r", CheckRemoteHost},
    {"p", CheckPort},
    {"t", CheckTimeout},
    {"rt", CheckRetries},
    {"v", CheckVersion},
    {"c", StoreText<&SetSettings::m_community>},
    {"sn", CheckSecurityName},
    {"ap", CheckAuthProtocol},
    {"aw", CheckAuthPassword},
    {"pp", CheckPrivProtocol},
    {"pw", CheckPrivPassword},
    {"ei", CheckEngineId},
    {"ce", CheckContextEngineId},
    {"cn", StoreText<&SetSettings::m_contextName>},
    {"val", StoreText<&SetSettings::m_valueText>},
    {"tp", CheckValueType},
    {"o", CheckOid},
};

}  // namespace

// Options without a handler here ("q") are accepted as they are.
bool CVarpoke::CheckParameter(const std::string& name, const std::string& value) {
  for (const OptionCheck& option : kOptionChecks) {
    if (name == option.name) return option.handler(m_settings, value);
  }
  return true;
}
