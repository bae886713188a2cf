/*
 * Brings up one test agent on a free loopback port and reads values back from it. The constructor
 * only prepares the directory, the client and the log name. A subclass then calls start(), which
 * repeats start_once() while the process keeps exiting early. start_once() asks the subclass for
 * the command line through prepare() and learns from ready() when to stop waiting.
 */
#include "agents/loopback_agent.h"

#include <sys/stat.h>

#include <utility>

namespace test_agents {
namespace {

// A new port each time the agent exits at once (the port was taken meanwhile); an agent
// that runs but does not serve in time is not tried again.
constexpr int kStartAttempts = 5;
constexpr int kStartLimitMs = 10000;

}  // namespace

LoopbackAgent::LoopbackAgent(const std::string& name, std::string engine_id_hex)
    : name_(name), dir_("varpoke-" + name), engine_id_hex_(std::move(engine_id_hex)) {
  if (!dir_.ok()) {
    failure_ = "cannot create a temporary directory for " + name_;
    return;
  }
  mkdir((dir_.path() + "/client").c_str(), 0700);
  tools_ = std::make_unique<NetSnmpClient>(dir_.path() + "/client");
  log_file_ = dir_.path() + "/" + name_ + ".log";
}

// prepare() and ready() are pure virtual, so this cannot run from the base constructor. The
// reasons of failed attempts pile up in failure_, one after another, and a success clears them.
void LoopbackAgent::start() {
  if (!dir_.ok()) return;
  bool exited_at_once = true;
  for (int attempt = 0; attempt < kStartAttempts && !ok_ && exited_at_once; ++attempt) {
    std::string why;
    ok_ = start_once(&why, &exited_at_once);
    if (!ok_) failure_ += (failure_.empty() ? "" : "\n") + why;
  }
  if (ok_) failure_.clear();
}

// Sets *exited_at_once only when the launched process ends during the wait. No free port, a failed
// prepare() or a time-out leaves it false, which ends the retries in start().
bool LoopbackAgent::start_once(std::string* why, bool* exited_at_once) {
  *exited_at_once = false;
  port_ = free_udp_port();
  if (port_ == 0) {
    *why = "no free UDP port on both 127.0.0.1 and [::1]";
    return false;
  }
  std::vector<std::string> argv;
  Environment env = tools_->environment();
  if (!prepare(port_, &argv, &env, why) || !process_.start(argv, env, log_file_, why)) {
    return false;
  }
  const std::string which = name_ + " on port " + std::to_string(port_);
  const int64_t deadline = now_ms() + kStartLimitMs;
  while (now_ms() < deadline) {
    if (!process_.running()) {
      *exited_at_once = true;
      *why = which + " exited:" + log_tail(log_file_);
      return false;
    }
    if (ready()) return true;
    sleep_ms(20);
  }
  process_.stop();
  *why = which + " did not serve within " + std::to_string(kStartLimitMs) +
         " ms:" + log_tail(log_file_);
  return false;
}

// Sends one request with no retry and a 0.3 second wait, so that a polling loop is not held up for
// long. Only the exit code counts, not the value.
bool LoopbackAgent::answers(Family family) const {
  const CommandResult probe = tools_->run("snmpget",
                                          {"-v2c", "-c", kWriteCommunity, "-t", "0.3", "-r", "0",
                                           net_snmp_peer(family), "1.3.6.1.2.1.1.3.0"},
                                          2000);
  return probe.finished && probe.exit_code == 0;
}

const char* LoopbackAgent::host(Family family) {
  return family == Family::kIPv4 ? "127.0.0.1" : "::1";
}

std::string LoopbackAgent::address(Family family) const {
  return (family == Family::kIPv4 ? "127.0.0.1:" : "[::1]:") + std::to_string(port_);
}

std::string LoopbackAgent::net_snmp_peer(Family family) const {
  // The IPv6 address needs brackets to separate its own colons from the port, as in
  // "udp6:[::1]:16100".
  return (family == Family::kIPv4 ? "udp:127.0.0.1:" : "udp6:[::1]:") + std::to_string(port_);
}

ReadBack LoopbackAgent::read(const std::string& oid) const {
  if (!ok_) {
    ReadBack failed;
    failed.error = name_ + " is not running: " + failure_;
    return failed;
  }
  return tools_->get(net_snmp_peer(), {"-v2c", "-c", kWriteCommunity}, oid);
}

std::string LoopbackAgent::get(const std::string& oid) const { return read(oid).value; }

}  // namespace test_agents
