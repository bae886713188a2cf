// CVarpoke::Execute: the SET exchange, from the settings to the outcome, in
// named steps: the session, the engine, the binding, the request, the outcome.
#include <cassert>
#include <cstdint>

#include "framework/exit_codes.h"
#include "settool/binding_outcome.h"
#include "settool/outcome_report.h"
#include "settool/varpoke.h"
#include "snmp/snmp.h"

namespace {

const char kLocalEngineId[] = "Varpoke";
constexpr unsigned int kEngineBoots = 0;
constexpr int kUserBasedSecurityModel = 3;

void ConfigureCommon(SnmpTarget& target, const SetSettings& settings) {
  target.set_version(settings.m_snmpVersion);
  target.set_retry(settings.m_retries);
  target.set_timeout(static_cast<unsigned long>(settings.m_timeout) * 100);
}

void ConfigureUserTarget(UTarget& target, Pdu& pdu, const SetSettings& settings) {
  ConfigureCommon(target, settings);
  target.set_security_model(kUserBasedSecurityModel);
  target.set_security_name(OctetStr(settings.m_securityName));
  if (settings.m_engineId.valid()) target.set_engine_id(settings.m_engineId);
  pdu.set_security_level(SecurityLevelOf(settings));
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
  snmp::Status session_status = snmp::Status::kSuccess;
  Snmp snmp(session_status, 0, ipv6);
  int result = exit_code::kLocalFailure;
  if (session_status != snmp::Status::kSuccess) {
    ReportError("%Initialization failed", snmp.get_socket_error());
  } else {
    result = ExchangeSet(snmp);
  }
  // A confirmed SET made without some of the arguments typed (a value cut at
  // a blank, a misspelt or repeated option) is not what the caller asked
  // for: a script must notice.
  if (result == exit_code::kSuccess && !m_wrong.empty()) result = exit_code::kSuccessButIgnored;
  Snmp::socket_cleanup();
  return result;
}

// On an open session: the engine, the binding, the request, the outcome.
int CVarpoke::ExchangeSet(Snmp& snmp) {
  v3MP* engine = StartEngine();
  if (engine == nullptr) return exit_code::kLocalFailure;
  Pdu pdu;
  Vb vb;
  if (!BuildRequestBindings(pdu, vb)) return exit_code::kBadArguments;
  const RequestBindings request{pdu.vbs(), !m_settings.m_extraBindings.empty()};
  const snmp::Status status = SendSet(snmp, pdu);
  ForgetUser(*engine);
  return ReportOutcome(status, snmp, pdu, vb, request);
}

// The process's one SNMPv3 engine, made for every version; it lives until
// the process ends. Under version 3 it gets the user. Nullptr (and the line
// printed) when it cannot start.
v3MP* CVarpoke::StartEngine() {
  snmp::Status engine_status = snmp::Status::kSuccess;
  v3MP* engine = new v3MP(OctetStr(kLocalEngineId), kEngineBoots, engine_status);
  if (engine_status != snmp::Status::kSuccess) {
    ReportError("%Protocol initialization failed", 0);
    return nullptr;
  }
  assert(v3MP::I == engine);
  if (m_settings.m_snmpVersion == version3) {
    engine->get_usm()->add_usm_user(OctetStr(m_settings.m_securityName), m_settings.m_authProtocol,
                                    m_settings.m_privProtocol, OctetStr(m_settings.m_authPassword),
                                    OctetStr(m_settings.m_privPassword));
  }
  return engine;
}

// The target the version needs, and the SET through it.
snmp::Status CVarpoke::SendSet(Snmp& snmp, Pdu& pdu) {
  m_settings.m_address = TargetAddressOf(m_settings);
  CTarget community_target(m_settings.m_address);
  UTarget user_target(m_settings.m_address);
  if (m_settings.m_snmpVersion == version3) {
    ConfigureUserTarget(user_target, pdu, m_settings);
    return snmp.set(pdu, user_target);
  }
  ConfigureCommunityTarget(community_target, m_settings);
  return snmp.set(pdu, community_target);
}

// The engine outlives the run; the user's passwords and keys do not.
void CVarpoke::ForgetUser(v3MP& engine) {
  if (m_settings.m_snmpVersion == version3) {
    engine.get_usm()->delete_usm_user(OctetStr(m_settings.m_securityName));
  }
}

// A request that never left is a local failure with the socket's code; any
// other outcome is the exchange's.
int CVarpoke::ReportOutcome(snmp::Status status, const Snmp& snmp, const Pdu& answer, Vb& vb,
                            const RequestBindings& request) {
  if (ClassifySet(status, answer) == SetOutcome::kNotSent) {
    ReportError("%Failed to send the SET request", snmp.get_socket_error());
  }
  return ReportRequestOutcome(status, answer, vb, request, m_quiet);
}
