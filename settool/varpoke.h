// CVarpoke: the tool that sets one SNMP variable on a remote device.
#pragma once

#include <cstdint>
#include <string>

#include "framework/dovrel.h"
#include "snmp/snmp.h"

// How the value text becomes the SNMP value sent (-tp).
enum ValueType : int32_t {
  kValueStr = 0,   // the text's bytes, OCTET STRING
  kValueHex = 1,   // bytes written in hexadecimal, OCTET STRING
  kValueInt = 2,   // signed 32-bit INTEGER
  kValueUint = 3,  // Unsigned32
  kValueOid = 4,   // OBJECT IDENTIFIER
  kValueIp = 5,    // IpAddress
};

// Everything the command line says about the SET to make. The initial values
// are the tool's defaults; each accepted option overwrites its field(s).
struct SetSettings {
  std::string m_host;                        // -r as typed
  int32_t m_port = 161;                      // -p, 1..65535
  bool m_portGiven = false;                  // -p was given: it wins over a port in -r
  int32_t m_timeout = 5;                     // -t, seconds, 1..600
  int32_t m_snmpVersion = version1;          // -v: version1, version2c, version3
  std::string m_community = "writeme";       // -c
  std::string m_securityName;                // -sn
  int32_t m_authProtocol = snmp::kAuthNone;  // -ap
  std::string m_authPassword;                // -aw
  int32_t m_privProtocol = snmp::kPrivNone;  // -pp
  OctetStr m_engineId;                       // -ei, bytes
  std::string m_privPassword;                // -pw
  OctetStr m_contextEngineId;                // -ce, bytes
  std::string m_contextName;                 // -cn
  std::string m_oidText;                     // -o less one leading "."
  Oid m_oid;                                 // parsed from m_oidText
  UdpAddress m_address;                      // parsed from m_host
  std::string m_valueText;                   // -val as typed
  ValueType m_valueType = kValueStr;         // -tp
};

class CVarpoke : public CDovrel {
 public:
  CVarpoke();
  ~CVarpoke() override;

  const SetSettings& settings() const { return m_settings; }

  // Options whose values are secrets (null-terminated): the community and
  // the two passwords.
  static constexpr const char* kSecretOptions[] = {"c", "aw", "pw", nullptr};

 protected:
  void PrintDescription() override;
  void PrintUsage() override;
  void PrintExamples() override;
  void DefineParameters() override;
  bool PreCheck() override;
  bool PostCheck() override;
  bool CheckParameter(const std::string& name, const std::string& value) override;
  int Execute() override;

 private:
  // The steps of Execute, in their order (execute.cpp).
  int ExchangeSet(Snmp& snmp);
  v3MP* StartEngine();
  bool BuildBinding(Vb& vb);
  snmp::Status SendSet(Snmp& snmp, Pdu& pdu);
  void ForgetUser(v3MP& engine);
  int ReportOutcome(snmp::Status status, const Snmp& snmp, const Pdu& answer, Vb& vb);

  SetSettings m_settings;
};
