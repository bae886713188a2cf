// What the settings say about the request itself, for every driver of the
// exchange: where it goes and at which SNMPv3 security level.
#include "settool/varpoke.h"

UdpAddress TargetAddressOf(const SetSettings& settings) {
  // -p wins; without it a port written into -r stays; without both, 161.
  UdpAddress address = settings.m_address;
  if (settings.m_portGiven || !address.has_port()) {
    address.set_port(static_cast<uint16_t>(settings.m_port & 0xFFFF));
  }
  return address;
}

int SecurityLevelOf(const SetSettings& settings) {
  if (settings.m_authProtocol == snmp::kAuthNone) return snmp::kNoAuthNoPriv;
  return settings.m_privProtocol == snmp::kPrivNone ? snmp::kAuthNoPriv : snmp::kAuthPriv;
}
