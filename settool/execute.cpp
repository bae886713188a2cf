// CVarpoke::Execute: the SET exchange, from the settings to the outcome.
#include <cstdint>

#include "settool/binding_outcome.h"
#include "settool/exit_codes.h"
#include "settool/outcome_report.h"
#include "settool/varpoke.h"
#include "snmp/snmp.h"

namespace {

const char kLocalEngineId[] = "Varpoke";
constexpr unsigned int kEngineBoots = 0;
constexpr int kUserBasedSecurityModel = 3;

int SecurityLevel(int32_t auth_protocol, int32_t priv_protocol) {
  if (auth_protocol == snmp::kAuthNone) return 1;  // noAuthNoPriv
  return priv_protocol == snmp::kPrivNone ? 2 : 3; // authNoPriv, authPriv
}

void AddUser(v3MP& engine, const SetSettings& settings) {
  engine.get_usm()->add_usm_user(OctetStr(settings.m_securityName), settings.m_authProtocol,
                                 settings.m_privProtocol, OctetStr(settings.m_authPassword),
                                 OctetStr(settings.m_privPassword));
}

void ConfigureCommon(SnmpTarget& target, const SetSettings& settings) {
  target.set_version(settings.m_snmpVersion);
  target.set_retry(0);
  target.set_timeout(static_cast<unsigned long>(settings.m_timeout) * 100);
}

void ConfigureUserTarget(UTarget& target, Pdu& pdu, const SetSettings& settings) {
  ConfigureCommon(target, settings);
  target.set_security_model(kUserBasedSecurityModel);
  target.set_security_name(OctetStr(settings.m_securityName));
  if (settings.m_engineId.valid()) target.set_engine_id(settings.m_engineId);
  pdu.set_security_level(SecurityLevel(settings.m_authProtocol, settings.m_privProtocol));
  pdu.set_context_name(OctetStr(settings.m_contextName));
  if (settings.m_contextEngineId.valid()) pdu.set_context_engine_id(settings.m_contextEngineId);
}

void ConfigureCommunityTarget(CTarget& target, const SetSettings& settings) {
  ConfigureCommon(target, settings);
  target.set_writecommunity(OctetStr(settings.m_community));
  target.set_readcommunity(OctetStr(settings.m_community));
}

}  // namespace

int CVarpoke::Execute() {
  Snmp::socket_startup();
  const bool ipv6 = m_settings.m_address.get_ip_version() == version_ipv6;
  int session_status = snmp_status::kSessionOk;
  Snmp snmp(session_status, 0, ipv6);
  int result = exit_code::kStartupFailed;
  if (session_status != snmp_status::kSessionOk) {
    ReportError("%Initialization failed", snmp.get_socket_error());
  } else {
    result = ExchangeSet(snmp);
  }
  // A confirmed SET made without some of the arguments typed (a value cut at
  // a blank, a misspelt option) is not what the caller asked for: a script
  // must notice.
  if (result == exit_code::kConfirmed && !m_wrong.empty()) result = exit_code::kConfirmedButIgnored;
  Snmp::socket_cleanup();
  return result;
}

int CVarpoke::ExchangeSet(Snmp& snmp) {
  // The process's one SNMPv3 engine, made for every version; it lives until
  // the process ends.
  int engine_status = snmp_status::kMpOk;
  v3MP* engine = new v3MP(OctetStr(kLocalEngineId), kEngineBoots, engine_status);
  if (engine_status == snmp_status::kMpOk && m_settings.m_snmpVersion == version3) {
    AddUser(*engine, m_settings);
  }
  if (engine_status != snmp_status::kMpOk) {
    ReportError("%Protocol initialization failed", 0);
    return exit_code::kStartupFailed;
  }

  Pdu pdu;
  Vb vb;
  if (!BuildRequestBindings(pdu, vb)) return exit_code::kInvalidValue;
  const RequestBindings request{pdu.vbs(), !m_settings.m_extraBindings.empty()};

  // -p wins; without it a port written into -r stays; without both, 161.
  if (m_settings.m_portGiven || !m_settings.m_address.has_port()) {
    m_settings.m_address.set_port(static_cast<uint16_t>(m_settings.m_port & 0xFFFF));
  }
  CTarget community_target(m_settings.m_address);
  UTarget user_target(m_settings.m_address);
  int status;
  if (m_settings.m_snmpVersion == version3) {
    ConfigureUserTarget(user_target, pdu, m_settings);
    status = snmp.set(pdu, user_target);
  } else {
    ConfigureCommunityTarget(community_target, m_settings);
    status = snmp.set(pdu, community_target);
  }
  // The engine outlives the run; the user's passwords and keys do not.
  if (m_settings.m_snmpVersion == version3) {
    engine->get_usm()->delete_usm_user(OctetStr(m_settings.m_securityName));
  }
  return ReportRequestOutcome(status, pdu, vb, request, m_quiet);
}
