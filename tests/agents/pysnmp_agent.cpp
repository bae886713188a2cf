/*
 * Starts the Python SNMP responder as a child process, and runs a one-shot client with the same
 * interpreter and environment settings. The constructor calls start(), while the prepare() and
 * ready() overrides supply the command line and the test that the responder is serving. Both
 * scripts are found under VARPOKE_TEST_DIR.
 */
#include "agents/pysnmp_agent.h"

namespace test_agents {
namespace {

constexpr const char* kEngineIdHex = "8000000004766172706f6b652d7079736e6d70";  // "varpoke-pysnmp"
constexpr const char* kPython = "/usr/bin/python3";

std::string script(const char* name) { return std::string(VARPOKE_TEST_DIR) + "/agents/" + name; }

}  // namespace

const std::vector<V3User>& pysnmp_users() {
  static const std::vector<V3User> users = {
      {"md5_3des", "MD5", "3DES"}, {"sha_3des", "SHA", "3DES"}, {"md5_idea", "MD5", "IDEA"},
      {"sha_idea", "SHA", "IDEA"}, {"noauth", "", ""},          {"sha_aes", "SHA", "AES"},
  };
  return users;
}

Environment python_environment() {
  return {"PYTHONDONTWRITEBYTECODE=1", "PYTHONNOUSERSITE=1", "PYTHONPATH="};
}

// start() is called here because virtual calls made from the base constructor would not reach this
// class's overrides.
PysnmpAgent::PysnmpAgent() : LoopbackAgent("pysnmp", kEngineIdHex) { start(); }

PysnmpAgent& PysnmpAgent::shared() {
  static PysnmpAgent agent;
  return agent;
}

bool PysnmpAgent::prepare(uint16_t port, std::vector<std::string>* argv, Environment* env,
                          std::string* /*why*/) {
  *argv = {kPython, script("pysnmp_responder.py"), std::to_string(port), engine_id_hex()};
  const Environment python = python_environment();
  env->insert(env->end(), python.begin(), python.end());
  return true;
}

bool PysnmpAgent::ready() const {
  // The closing newline makes the port match whole: without it "READY 1616" would also be found in
  // "READY 16161". The probe goes out only once this line is in the log.
  const std::string ready_line = "READY " + std::to_string(port()) + "\n";
  return read_file(log_file()).find(ready_line) != std::string::npos && answers(Family::kIPv4);
}

CommandResult pysnmp_client(const std::vector<std::string>& arguments, int timeout_ms) {
  std::vector<std::string> argv = {kPython, script("pysnmp_client.py")};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return run_command(argv, python_environment(), timeout_ms);
}

}  // namespace test_agents
