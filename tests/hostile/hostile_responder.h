// The hostile responder (hostile_responder.py) as a test's peer: started on
// 127.0.0.1 at a free port with one scenario, stopped with the object. It
// records every datagram it received, so a test can tell what varpoke sent.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "agents/agent_process.h"

namespace hostile {

// Its default USM user and community (see hostile_responder.py).
inline constexpr const char* kCommunity = "hostile-rw";
inline constexpr const char* kUser = "hostile";
inline constexpr const char* kAuthPassword = "hostile-auth-pass";
inline constexpr const char* kPrivPassword = "hostile-priv-pass";
inline constexpr const char* kEngineIdHex = "80001f8804686f7374696c65";

class Responder {
 public:
  // `options` go to the script as they are ("--auth-password", "x", ...).
  explicit Responder(const std::string& scenario, const std::vector<std::string>& options = {})
      : m_dir("varpoke-hostile") {
    m_log = m_dir.path() + "/responder.log";
    for (int attempt = 0; attempt < 5 && !m_ready; ++attempt) start(scenario, options);
  }

  bool ok() const { return m_ready; }
  const std::string& failure() const { return m_failure; }
  uint16_t port() const { return m_port; }

  // The datagrams received so far, as lower-case hex, in order.
  std::vector<std::string> requests() const {
    std::vector<std::string> received;
    std::istringstream lines(test_agents::read_file(m_log));
    std::string word, index, hex;
    while (lines >> word) {
      if (word == "request" && lines >> index >> hex) received.push_back(hex);
    }
    return received;
  }
  std::string log_tail() const { return test_agents::log_tail(m_log); }

 private:
  void start(const std::string& scenario, const std::vector<std::string>& options) {
    m_process.stop();
    m_port = test_agents::free_udp_port();
    std::vector<std::string> argv{
        "/usr/bin/python3", std::string(VARPOKE_TEST_DIR) + "/hostile/hostile_responder.py",
        "--port",           std::to_string(m_port),
        "--scenario",       scenario};
    argv.insert(argv.end(), options.begin(), options.end());
    test_agents::write_file(m_log, "");
    if (!m_process.start(argv, {"PYTHONDONTWRITEBYTECODE=1"}, m_log, &m_failure)) return;
    const int64_t give_up = test_agents::now_ms() + 10000;
    while (test_agents::now_ms() < give_up && m_process.running()) {
      if (test_agents::read_file(m_log).find("ready\n") != std::string::npos) {
        m_ready = true;
        return;
      }
      test_agents::sleep_ms(20);
    }
    m_failure = "the responder did not start: " + test_agents::log_tail(m_log);
  }

  test_agents::TempDir m_dir;
  test_agents::BackgroundProcess m_process;
  std::string m_log;
  std::string m_failure;
  uint16_t m_port = 0;
  bool m_ready = false;
};

}  // namespace hostile
