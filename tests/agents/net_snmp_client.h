// Net-SNMP's command-line tools (snmpget, snmpset) as peers of the tests, run in isolation:
// their configuration path and persistent state live in a directory of the test, so they
// never read /etc/snmp or write the system's state, and they load no MIB files.
#pragma once

#include <string>
#include <vector>

#include "agents/agent_process.h"

namespace test_agents {

// One value as snmpget reported it.
struct ReadBack {
  bool ok = false;    // a value came back (not a time-out, error or exception)
  std::string type;   // snmpget's type word: "STRING", "Hex-STRING", "INTEGER", "Gauge32",
                      // "OID", "IpAddress", "Timeticks", "Counter32", ...
  std::string value;  // the value text in plain form (see parse_value_text)
  std::string error;  // why not ok: snmpget's message or the exception text
};

// Parses the output of `snmpget -On -Ov` for one object into plain value text:
// STRING without quotes or escapes; Hex-STRING as upper-case pairs separated by one blank;
// OID dotted without the leading dot; Timeticks as the number of hundredths; numbers and
// IpAddress as printed. "No Such Object ..." and the like give ok == false.
ReadBack parse_value_text(const std::string& text);

class NetSnmpClient {
 public:
  // state_dir: an existing directory the tools may use for their configuration and state.
  explicit NetSnmpClient(std::string state_dir);

  // The environment every tool gets (configuration path, persistent dir, no MIBs).
  Environment environment() const;

  // Runs a Net-SNMP tool ("snmpget", "snmpset", ...) with the given arguments.
  CommandResult run(const std::string& tool, const std::vector<std::string>& arguments,
                    int timeout_ms = 10000) const;

  // GET of one object; peer is in Net-SNMP's syntax, e.g. "udp:127.0.0.1:16100".
  // extra_arguments select the version and security, e.g. {"-v2c", "-c", "public"}.
  ReadBack get(const std::string& peer, const std::vector<std::string>& extra_arguments,
               const std::string& oid) const;

 private:
  std::string state_dir_;
};

}  // namespace test_agents
