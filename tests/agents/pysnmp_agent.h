// A pysnmp command responder (pysnmp_responder.py, run with /usr/bin/python3) for what the
// test snmpd lacks: 3DES-EDE and IDEA privacy, and a context name.
//
//   test_agents::PysnmpAgent& agent = test_agents::PysnmpAgent::shared();
//   ASSERT_TRUE(agent.ok()) << agent.failure();
//   ... SET sysName.0 at 127.0.0.1:agent.port() as "sha_idea" ...
//   EXPECT_EQ(agent.get(test_agents::kSysName), "the value");
//
// It listens on 127.0.0.1 and [::1] at one free high port, with a fixed engine ID; v1/v2c
// kWriteCommunity reads and writes. sysName.0, sysContact.0 and sysLocation.0 are writable,
// sysDescr.0 is not. Before serving it checks its 3DES key extension and its IDEA module
// against known answers; a mismatch shows in failure(). Starting one takes about a second.
#pragma once

#include <string>
#include <vector>

#include "agents/loopback_agent.h"

namespace test_agents {

// Every v3 user of the responder may address this context as well as the default one; both
// show the same objects, so a SET in the context reads back with get(). Other context names
// get no answer.
inline constexpr const char* kPysnmpContext = "varpoke-ctx";

// The v3 users of the responder: "md5_3des", "sha_3des" (3DES-EDE, localising key extension
// K || localise(passwordToKey(K))), "md5_idea", "sha_idea" (IDEA: key octets 0-15, IV octets
// 8-15 XOR salt, CFB-64), "noauth" (noAuthNoPriv) and "sha_aes" (AES-128).
const std::vector<V3User>& pysnmp_users();

class PysnmpAgent : public LoopbackAgent {
 public:
  PysnmpAgent();  // starts it and waits (bounded) until it serves

  // One responder for the whole test program, started on first use, stopped at exit.
  static PysnmpAgent& shared();

 private:
  bool prepare(uint16_t port, std::vector<std::string>* argv, Environment* env,
               std::string* why) override;
  bool ready() const override;
};

// The environment for the test's Python scripts: no bytecode files in the source tree,
// no user site packages.
Environment python_environment();

// Runs pysnmp_client.py (pysnmp's command generator with the IDEA module registered):
//   {HOST, PORT, SECURITY, "get", OID} or {HOST, PORT, SECURITY, "set", OID, TYPE, VALUE}
// with SECURITY "v2c:COMMUNITY" or "v3:USER:AUTH:PRIV[:CONTEXT]", e.g. "v3:sha_idea:SHA:IDEA".
// Exit code 0 and "OID = VALUE" on stdout when the agent answered without error.
CommandResult pysnmp_client(const std::vector<std::string>& arguments, int timeout_ms = 30000);

}  // namespace test_agents
