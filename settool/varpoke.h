// CVarpoke: the tool that sets one SNMP variable on a remote device.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/dovrel.h"
#include "settool/option_table.h"
#include "settool/value_type.h"
#include "snmp/snmp.h"

// The -tp keyword (any case) of a value type; false for any other text.
bool FindValueType(const std::string& keyword, ValueType& type);

// Everything the command line says about the SET to make. The initial values
// are the tool's defaults; each accepted option overwrites its field(s).
struct SetSettings {
  std::string m_host;                        // -r as typed
  int32_t m_port = 161;                      // -p, 1..65535
  bool m_portGiven = false;                  // -p was given: it wins over a port in -r
  int32_t m_timeout = 5;                     // -t, seconds, 1..600
  int32_t m_retries = 0;                     // -rt, resends after a time-out, 0..10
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
  std::vector<Vb> m_extraBindings;           // -vb, each converted, command-line order
};

// The agent's address with the port the request goes to: -p, else the port
// written in -r, else 161.
UdpAddress TargetAddressOf(const SetSettings& settings);
// The SNMPv3 security level that the two protocols ask for.
int SecurityLevelOf(const SetSettings& settings);

class CVarpoke : public CDovrel {
 public:
  CVarpoke();
  ~CVarpoke() override;

  const SetSettings& settings() const { return m_settings; }

  // Options whose values are secrets (null-terminated): the community and
  // the two passwords.
  static constexpr auto kSecretOptions = varpoke_options::SecretNames();

 protected:
  void PrintDescription() override;
  void PrintUsage() override;
  void PrintExamples() override;
  void DefineParameters() override;
  void OnParametersParsed() override;
  bool PreCheck() override;
  bool PostCheck() override;
  bool CheckParameter(const std::string& name, const std::string& value) override;
  bool CheckRepeatedParameter(const std::string& name,
                              const std::vector<std::string>& values) override;
  int Execute() override;

  // The request's bindings: the one of -o/-val/-tp when given, then every -vb;
  // `first` gets the first of them. False (the -val line printed) when -val is
  // no value of its type.
  bool BuildRequestBindings(Pdu& pdu, Vb& first);

  SetSettings m_settings;

 private:
  // The steps of Execute, in their order (execute.cpp).
  int ExchangeSet(Snmp& snmp);
  v3MP* StartEngine();
  snmp::Status SendSet(Snmp& snmp, Pdu& pdu);
  void ForgetUser(v3MP& engine);
  int ReportOutcome(snmp::Status status, const Snmp& snmp, const Pdu& answer, Vb& vb,
                    const struct RequestBindings& request);

  void DropWrongArgument(const std::string& text);
  // A value typed after a blank: a secret's refusal, another's hint.
  void NoteDetachedValues();
  // With -vb alone, -o and -val are no longer obligatory.
  void RelaxObligatoryForBindings();

  // A secret option typed with a blank before its value ("-c public"), and
  // how it was typed; the run is refused before anything is sent.
  const varpoke_options::Option* m_detachedSecret = nullptr;
  std::string m_detachedSecretTyped;
};
