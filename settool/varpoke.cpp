// CVarpoke: identity, the options it registers, and the checks that span them.
#include "settool/varpoke.h"
#include "framework/output_sink.h"

#include <cstdio>

#include "framework/wipe_text.h"

namespace {

// Reported in this order when missing.
constexpr const char* kObligatory[][2] = {
    {"r", "Name or address of remote host"},
    {"o", "Object ID of SNMP variable"},
    {"val", "Value of SNMP variable"},
};

}  // namespace

CVarpoke::CVarpoke() {
  m_toolName = "Varpoke";
  m_version = "1.01";
  m_exeName = "Varpoke.exe";
  m_minArgs = 2;
}

CVarpoke::~CVarpoke() {
  WipeText(m_settings.m_community);
  WipeText(m_settings.m_authPassword);
  WipeText(m_settings.m_privPassword);
}

// What the parsed command line changes before validation: values typed after
// a blank, and the obligatory -o/-val that -vb alone makes optional.
void CVarpoke::OnParametersParsed() {
  NoteDetachedValues();
  RelaxObligatoryForBindings();
}

void CVarpoke::DefineParameters() {
  for (const varpoke_options::Option& option : varpoke_options::kOptions) {
    m_known[option.name] = option.placeholder != nullptr;
  }
  for (const auto& entry : kObligatory) m_obligatory.emplace_back(entry[0], entry[1]);
  for (const char* name : varpoke_options::kRepeatableOptions) m_repeatable.insert(name);
  for (const char* const* name = kSecretOptions.data(); *name != nullptr; ++name) {
    m_secret.insert(*name);
  }
}

namespace {

bool Refuse(const char* message) {
  framework::PrintText(message);
  return false;
}

// The values that only SNMPv3 sends, in name order: under version 1 or 2c
// each would be dropped, so a non-empty one is refused.
struct Version3Value {
  bool (*given)(const SetSettings& settings);
  const char* message;
};

constexpr Version3Value kVersion3Values[] = {
    {[](const SetSettings& s) { return !s.m_authPassword.empty(); },
     "%Invalid parameter: authentication password (-aw) needs SNMP version 3 (-v:3).\n"},
    {[](const SetSettings& s) { return !s.m_contextEngineId.empty(); },
     "%Invalid parameter: context engine ID (-ce) needs SNMP version 3 (-v:3).\n"},
    {[](const SetSettings& s) { return !s.m_contextName.empty(); },
     "%Invalid parameter: context name (-cn) needs SNMP version 3 (-v:3).\n"},
    {[](const SetSettings& s) { return !s.m_engineId.empty(); },
     "%Invalid parameter: engine ID (-ei) needs SNMP version 3 (-v:3).\n"},
    {[](const SetSettings& s) { return !s.m_privPassword.empty(); },
     "%Invalid parameter: privacy password (-pw) needs SNMP version 3 (-v:3).\n"},
    {[](const SetSettings& s) { return !s.m_securityName.empty(); },
     "%Invalid parameter: security name (-sn) needs SNMP version 3 (-v:3).\n"},
};

}  // namespace

// Security asked for must not be dropped silently: privacy and authentication
// only exist in version 3, privacy needs authentication, and a password
// without its protocol or a version 3 value under version 1 or 2c would go
// unused.
bool CVarpoke::PostCheck() {
  const bool version3_request = m_settings.m_snmpVersion == version3;
  const bool privacy_asked = m_settings.m_privProtocol != snmp::kPrivNone;
  const bool authentication_asked = m_settings.m_authProtocol != snmp::kAuthNone;
  if (privacy_asked && (!version3_request || !authentication_asked)) {
    return Refuse(
        "%Invalid parameter: privacy protocol (-pp) needs SNMP version 3 (-v:3) and an "
        "authentication protocol (-ap).\n");
  }
  if (authentication_asked && !version3_request) {
    return Refuse(
        "%Invalid parameter: authentication protocol (-ap) needs SNMP version 3 (-v:3).\n");
  }
  if (!version3_request) {
    for (const Version3Value& value : kVersion3Values) {
      if (value.given(m_settings)) return Refuse(value.message);
    }
  }
  if (!m_settings.m_authPassword.empty() && !authentication_asked) {
    return Refuse(
        "%Invalid parameter: authentication password (-aw) needs an authentication protocol "
        "(-ap).\n");
  }
  if (!m_settings.m_privPassword.empty() && !privacy_asked) {
    return Refuse("%Invalid parameter: privacy password (-pw) needs a privacy protocol (-pp).\n");
  }
  // Without its password a protocol gives no key: refused here, before
  // anything is sent, rather than by the engine as a code.
  if (authentication_asked && m_settings.m_authPassword.empty()) {
    return Refuse(
        "%Invalid parameter: authentication protocol (-ap) needs an authentication password "
        "(-aw).\n");
  }
  if (privacy_asked && m_settings.m_privPassword.empty()) {
    return Refuse("%Invalid parameter: privacy protocol (-pp) needs a privacy password (-pw).\n");
  }
  return true;
}
