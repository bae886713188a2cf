#include "agents/snmpd_agent.h"

#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

namespace test_agents {
namespace {

constexpr const char* kEngineIdHex = "8000000004766172706f6b652d736e6d7064";  // "varpoke-snmpd"
constexpr int kStartAttempts = 5;    // a new port each time the chosen one was taken meanwhile
constexpr int kStartLimitMs = 8000;  // per attempt, until it answers on both families

std::string snmpd_binary() {
  return access("/usr/sbin/snmpd", X_OK) == 0 ? "/usr/sbin/snmpd" : "snmpd";
}

const char* minimum_level(const V3User& user) {
  if (*user.auth == '\0') return "noauth";
  return *user.priv == '\0' ? "auth" : "priv";
}

std::string user_lines() {
  std::ostringstream lines;
  for (const V3User& user : snmpd_users()) {
    lines << "createUser " << user.name;
    if (*user.auth != '\0') lines << ' ' << user.auth << " \"" << kAuthPassword << '"';
    if (*user.priv != '\0') lines << ' ' << user.priv << " \"" << kPrivPassword << '"';
    lines << "\nrwuser -s usm " << user.name << ' ' << minimum_level(user) << '\n';
  }
  return lines.str();
}

// sysName, sysContact and sysLocation stay unset, so that they are writable.
std::string configuration(const std::string& dir) {
  std::ostringstream text;
  text << "rwcommunity " << kWriteCommunity << " 127.0.0.1\n"
       << "rwcommunity6 " << kWriteCommunity << " ::1\n"
       << "exactEngineID 0x" << kEngineIdHex << '\n'
       << user_lines()
       << "pass_persist ." << kExtensionOid << " /usr/bin/python3 " << VARPOKE_TEST_DIR
       << "/agents/snmpd_extension.py ." << kExtensionOid << ' ' << dir << "/extension.json\n";
  return text.str();
}

std::string peer_for(Family family, uint16_t port) {
  return (family == Family::kIPv4 ? "udp:127.0.0.1:" : "udp6:[::1]:") + std::to_string(port);
}

}  // namespace

const std::vector<V3User>& snmpd_users() {
  static const std::vector<V3User> users = {
      {"noauth", "", ""},
      {"md5_none", "MD5", ""},       {"sha_none", "SHA", ""},
      {"md5_des", "MD5", "DES"},     {"sha_des", "SHA", "DES"},
      {"md5_aes", "MD5", "AES"},     {"sha_aes", "SHA", "AES"},
      {"md5_aes192", "MD5", "AES192"}, {"sha_aes192", "SHA", "AES192"},
      {"md5_aes256", "MD5", "AES256"}, {"sha_aes256", "SHA", "AES256"},
  };
  return users;
}

SnmpdAgent::SnmpdAgent() : dir_("varpoke-snmpd"), engine_id_hex_(kEngineIdHex) {
  if (!dir_.ok()) {
    failure_ = "cannot create a temporary directory";
    return;
  }
  mkdir((dir_.path() + "/client").c_str(), 0700);
  mkdir((dir_.path() + "/persist").c_str(), 0700);
  tools_ = std::make_unique<NetSnmpClient>(dir_.path() + "/client");
  log_file_ = dir_.path() + "/snmpd.log";
  for (int attempt = 0; attempt < kStartAttempts && !ok_; ++attempt) {
    std::string why;
    ok_ = start_once(&why);
    if (!ok_) failure_ += (failure_.empty() ? "" : "\n") + why;
  }
  if (ok_) failure_.clear();
}

SnmpdAgent::~SnmpdAgent() { process_.stop(); }

SnmpdAgent& SnmpdAgent::shared() {
  static SnmpdAgent agent;
  return agent;
}

bool SnmpdAgent::start_once(std::string* why) {
  port_ = free_udp_port();
  if (port_ == 0) {
    *why = "no free UDP port on 127.0.0.1 and [::1]";
    return false;
  }
  const std::string& dir = dir_.path();
  const std::string config_file = dir + "/snmpd.conf";
  if (!write_file(config_file, configuration(dir))) {
    *why = "cannot write " + config_file;
    return false;
  }
  const std::string listen = "udp:127.0.0.1:" + std::to_string(port_) + ",udp6:[::1]:" +
                             std::to_string(port_);
  const std::vector<std::string> argv = {
      snmpd_binary(), "-f", "-C", "-c", config_file, "--persistentDir=" + dir + "/persist",
      "-p", dir + "/snmpd.pid", "-Lf", log_file_, listen};
  Environment env = tools_->environment();
  env.push_back("SNMP_PERSISTENT_DIR=" + dir + "/persist");
  if (!process_.start(argv, env, log_file_, why)) return false;
  const int64_t deadline = now_ms() + kStartLimitMs;
  while (now_ms() < deadline) {
    if (!process_.running()) {
      *why = "snmpd on port " + std::to_string(port_) + " exited:" + log_tail(log_file_);
      return false;
    }
    if (answers(Family::kIPv4) && answers(Family::kIPv6)) return true;
    sleep_ms(20);
  }
  process_.stop();
  *why = "snmpd on port " + std::to_string(port_) + " did not answer within " +
         std::to_string(kStartLimitMs) + " ms:" + log_tail(log_file_);
  return false;
}

bool SnmpdAgent::answers(Family family) const {
  const CommandResult probe =
      tools_->run("snmpget", {"-v2c", "-c", kWriteCommunity, "-t", "0.3", "-r", "0",
                              peer_for(family, port_), "1.3.6.1.2.1.1.3.0"},
                  2000);
  return probe.finished && probe.exit_code == 0;
}

std::string SnmpdAgent::address(Family family) const {
  return (family == Family::kIPv4 ? "127.0.0.1:" : "[::1]:") + std::to_string(port_);
}

std::string SnmpdAgent::net_snmp_peer(Family family) const { return peer_for(family, port_); }

ReadBack SnmpdAgent::read(const std::string& oid) const {
  if (!ok_) {
    ReadBack failed;
    failed.error = "the agent is not running: " + failure_;
    return failed;
  }
  return tools_->get(net_snmp_peer(), {"-v2c", "-c", kWriteCommunity}, oid);
}

std::string SnmpdAgent::get(const std::string& oid) const { return read(oid).value; }

}  // namespace test_agents
