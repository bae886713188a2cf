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
}

// Security asked for must not be dropped silently: privacy and authentication
// only exist in version 3, and privacy needs authentication.
bool CVarpoke::PostCheck() {
  const bool version3_request = m_settings.m_snmpVersion == version3;
  const bool privacy_asked = m_settings.m_privProtocol != snmp::kPrivNone;
  const bool authentication_asked = m_settings.m_authProtocol != snmp::kAuthNone;
  if (privacy_asked && (!version3_request || !authentication_asked)) {
    framework::PrintText("%Invalid parameter: privacy protocol (-pp) needs SNMP version 3 (-v:3) and an "
          "authentication protocol (-ap).\n");
    return false;
  }
  if (authentication_asked && !version3_request) {
    framework::PrintText("%Invalid parameter: authentication protocol (-ap) needs SNMP version 3 (-v:3).\n");
    return false;
  }
  // Without its password a protocol gives no key: refused here, before
  // anything is sent, rather than by the engine as a code.
  if (authentication_asked && m_settings.m_authPassword.empty()) {
    framework::PrintText("%Invalid parameter: authentication protocol (-ap) needs an authentication password "
          "(-aw).\n");
    return false;
  }
  if (privacy_asked && m_settings.m_privPassword.empty()) {
    framework::PrintText("%Invalid parameter: privacy protocol (-pp) needs a privacy password (-pw).\n");
    return false;
  }
  return true;
}
