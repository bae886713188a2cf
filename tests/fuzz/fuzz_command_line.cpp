// The command line through the whole run sequence up to Execute: help
// requests, the parser, the wrong-parameter warnings, defaults, missing
// parameters, every option check and the -vb bindings. The input is the argument vector, one
// argument per line. Execute is replaced by a check of what it may rely on:
// every accepted setting is within its range, and the parsed map holds only
// registered lower-case names. Host names are answered by the offline
// resolver of this folder, so no input makes a look-up leave the machine.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/detached_values.h"
#include "fuzz_support.h"
#include "outcome_check.h"
#include "settool/varpoke.h"

namespace {

using fuzz::require;

constexpr size_t kMaxArguments = 64;

bool is_one_of(int32_t value, std::initializer_list<int32_t> allowed) {
  for (int32_t candidate : allowed) {
    if (value == candidate) return true;
  }
  return false;
}

class CheckedVarpoke : public CVarpoke {
 public:
  bool executed = false;

  // After a run: what the parser kept and rejected.
  void check_parse_results(const std::vector<std::string>& arguments) const {
    for (const auto& entry : m_parsed) {
      const std::string& name = entry.first;
      require(!name.empty() && m_known.count(name) == 1, "a parsed name is registered");
      require(name.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos,
              "a parsed name is lower case");
    }
    // A secret replaced by a later occurrence shows as "-name:<hidden>":
    // the typed argument's prefix, name and colon, never its value.
    const std::string hidden = "<hidden>";
    for (const std::string& wrong : m_wrong) {
      const bool masked = wrong.size() > hidden.size() &&
                          wrong.compare(wrong.size() - hidden.size(), hidden.size(), hidden) == 0;
      const std::string shown = masked ? wrong.substr(0, wrong.size() - hidden.size()) : wrong;
      bool typed = false;
      for (const std::string& argument : arguments) {
        typed = typed || argument == wrong ||
                (masked && shown.back() == ':' && argument.compare(0, shown.size(), shown) == 0);
      }
      require(typed, "a rejected text is an argument as typed, or a secret's name alone");
    }
    size_t repeated = 0;
    for (const auto& entry : m_repeated) {
      require(m_repeatable.count(entry.first) == 1 && m_known.count(entry.first) == 1,
              "a repeated name is registered as repeatable");
      require(m_parsed.count(entry.first) == 0, "a repeatable name never lands in the map");
      repeated += entry.second.size();
    }
    require(m_parsed.size() + m_wrong.size() + repeated <= arguments.size(),
            "each argument is parsed or rejected at most once");
  }

  // A secret typed after a blank ("-c public") is never listed as wrong and
  // the run never gets to Execute.
  void check_detached_secrets(const std::vector<const char*>& argv) const {
    const auto secret = [](const std::string& name) {
      const varpoke_options::Option* option = varpoke_options::FindOption(name);
      return option != nullptr && option->secret;
    };
    for (const DetachedValue& detached :
         FindDetachedValues(static_cast<int>(argv.size()), argv.data(), secret)) {
      require(!executed, "a secret typed after a blank stops the run");
      for (const std::string& wrong : m_wrong) {
        require(wrong != argv[detached.value_index], "a secret typed after a blank is not shown");
      }
    }
  }

 protected:
  int Execute() override {
    executed = true;
    const SetSettings& s = settings();
    require(s.m_port >= 1 && s.m_port <= 65535, "port 1..65535");
    require(s.m_timeout >= 1 && s.m_timeout <= 600, "time-out 1..600");
    require(s.m_retries >= 0 && s.m_retries <= 10, "retries 0..10");
    require(is_one_of(s.m_snmpVersion, {version1, version2c, version3}), "version 0, 1 or 3");
    require(is_one_of(s.m_authProtocol,
                      {snmp::kAuthNone, snmp::kAuthMd5, snmp::kAuthSha, snmp::kAuthSha224,
                       snmp::kAuthSha256, snmp::kAuthSha384, snmp::kAuthSha512}),
            "a known authentication protocol");
    require(is_one_of(s.m_privProtocol,
                      {snmp::kPrivNone, snmp::kPrivDes, snmp::kPriv3Des, snmp::kPrivAes128,
                       snmp::kPrivIdea, snmp::kPrivAes192, snmp::kPrivAes256,
                       snmp::kPrivAes192C, snmp::kPrivAes256C}),
            "a known privacy protocol");
    require(s.m_securityName.size() <= 32, "a security name of at most 32 octets");
    require(s.m_snmpVersion == version3 ||
                (s.m_securityName.empty() && s.m_authPassword.empty() && s.m_privPassword.empty() &&
                 s.m_engineId.empty() && s.m_contextEngineId.empty() && s.m_contextName.empty()),
            "nothing only version 3 sends is kept under version 1 or 2c");
    require(s.m_authPassword.empty() == (s.m_authProtocol == snmp::kAuthNone),
            "an authentication password exactly with its protocol");
    require(s.m_privPassword.empty() == (s.m_privProtocol == snmp::kPrivNone),
            "a privacy password exactly with its protocol");
    require(s.m_valueType >= kValueStr && s.m_valueType <= kValueIp6, "a known value type");
    require(s.m_address.valid(), "the address is valid");
    require(!IsGiven("o") || s.m_oid.valid(), "a given object identifier is valid");
    require(IsGiven("o") || !s.m_extraBindings.empty(), "at least one binding to send");
    const size_t given_bindings = m_repeated.count("vb") ? m_repeated.at("vb").size() : 0;
    require(s.m_extraBindings.size() == given_bindings, "every -vb becomes one binding");
    for (const Vb& vb : s.m_extraBindings) require(vb.valid(), "every -vb binding is valid");
    require(s.m_engineId.valid() && s.m_contextEngineId.valid(), "engine IDs are valid");
    require(s.m_privProtocol == snmp::kPrivNone ||
                (s.m_authProtocol != snmp::kAuthNone && s.m_snmpVersion == version3),
            "privacy only with authentication in version 3");
    require(s.m_authProtocol == snmp::kAuthNone || s.m_snmpVersion == version3,
            "authentication only in version 3");
    return 0;
  }
};

std::vector<std::string> split_arguments(const uint8_t* data, size_t size) {
  std::vector<std::string> arguments;
  std::string current;
  for (size_t i = 0; i < size && arguments.size() < kMaxArguments; ++i) {
    if (data[i] == '\n') {
      arguments.push_back(current);
      current.clear();
    } else if (data[i] != '\0') {  // an argument is a C string
      current.push_back(static_cast<char>(data[i]));
    }
  }
  if (!current.empty() && arguments.size() < kMaxArguments) arguments.push_back(current);
  return arguments;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silence_standard_output();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> arguments = split_arguments(data, size);
  std::vector<const char*> argv{"varpoke"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());

  CheckedVarpoke tool;
  tool.NoteArguments(static_cast<int>(argv.size()), argv.data());
  const int result = tool.Run(static_cast<int>(argv.size()), argv.data());
  require(result == 0 || result == 1, "a run without Execute's work ends with 0 or 1");
  require(!tool.executed || result == 0, "Execute's result is the run's");
  tool.check_parse_results(arguments);
  tool.check_detached_secrets(argv);
  return 0;
}
