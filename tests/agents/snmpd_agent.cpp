/*
 * Builds a configuration file and a command line for a private snmpd, and counts it as ready once
 * it answers over both IPv4 and IPv6. The user table feeds user_lines(), that text goes into
 * configuration(), and prepare() writes the result into the agent's own directory before filling
 * in the arguments. A new entry in the table therefore reaches the daemon with no other edit here.
 */
#include "agents/snmpd_agent.h"

#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

namespace test_agents {
namespace {

constexpr const char* kEngineIdHex = "8000000004766172706f6b652d736e6d7064";  // "varpoke-snmpd"

std::string snmpd_binary() {
  return access("/usr/sbin/snmpd", X_OK) == 0 ? "/usr/sbin/snmpd" : "snmpd";
}

// The level follows from the protocols alone, with auth tested first: "MD5" with no priv gives
// "auth", "MD5" with "DES" gives "priv". An entry with priv but no auth would come out as
// "noauth".
const char* minimum_level(const V3User& user) {
  if (*user.auth == '\0') return "noauth";
  return *user.priv == '\0' ? "auth" : "priv";
}

// Each user yields two lines: "sha_none" becomes createUser sha_none SHA with the quoted auth
// password, then rwuser -s usm sha_none auth. An empty protocol leaves out its password too.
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
  // The extension script is given a file inside this agent's directory, so agents with separate
  // directories do not share the values that were set.
  std::ostringstream text;
  text << "rwcommunity " << kWriteCommunity << " 127.0.0.1\n"
       << "rwcommunity6 " << kWriteCommunity << " ::1\n"
       << "exactEngineID 0x" << kEngineIdHex << '\n'
       << user_lines() << "pass_persist ." << kExtensionOid << " /usr/bin/python3 "
       << VARPOKE_TEST_DIR << "/agents/snmpd_extension.py ." << kExtensionOid << ' ' << dir
       << "/extension.json\n";
  return text.str();
}

}  // namespace

const std::vector<V3User>& snmpd_users() {
  static const std::vector<V3User> users = {
      {"noauth", "", ""},
      {"md5_none", "MD5", ""},
      {"sha_none", "SHA", ""},
      {"md5_des", "MD5", "DES"},
      {"sha_des", "SHA", "DES"},
      {"md5_aes", "MD5", "AES"},
      {"sha_aes", "SHA", "AES"},
      {"md5_aes192", "MD5", "AES192"},
      {"sha_aes192", "SHA", "AES192"},
      {"md5_aes256", "MD5", "AES256"},
      {"sha_aes256", "SHA", "AES256"},
      // RFC 7860 authentication, and AES-192/256 with the localising key extension.
      {"sha224_none", "SHA-224", ""},
      {"sha224_aes", "SHA-224", "AES"},
      {"sha256_none", "SHA-256", ""},
      {"sha256_aes", "SHA-256", "AES"},
      {"sha384_none", "SHA-384", ""},
      {"sha384_aes", "SHA-384", "AES"},
      {"sha512_none", "SHA-512", ""},
      {"sha512_aes", "SHA-512", "AES"},
      {"sha512_aes256", "SHA-512", "AES256"},
      {"md5_aes192c", "MD5", "AES-192-C"},
      {"sha_aes256c", "SHA", "AES-256-C"},
      {"sha256_aes192c", "SHA-256", "AES-192-C"},
  };
  return users;
}

SnmpdAgent::SnmpdAgent() : LoopbackAgent("snmpd", kEngineIdHex) { start(); }

SnmpdAgent& SnmpdAgent::shared() {
  static SnmpdAgent agent;
  return agent;
}

bool SnmpdAgent::prepare(uint16_t port, std::vector<std::string>* argv, Environment* env,
                         std::string* why) {
  const std::string persist_dir = dir() + "/persist";
  mkdir(persist_dir.c_str(), 0700);
  const std::string config_file = dir() + "/snmpd.conf";
  if (!write_file(config_file, configuration(dir()))) {
    *why = "cannot write " + config_file;
    return false;
  }
  // -f keeps snmpd in the foreground, so the process started is the daemon itself, and -C with -c
  // limits it to the configuration file written above. Both transports take the same port number.
  const std::string port_text = std::to_string(port);
  *argv = {snmpd_binary(), "-f",
           "-C",           "-c",
           config_file,    "--persistentDir=" + persist_dir,
           "-p",           dir() + "/snmpd.pid",
           "-A",           "-Lf",
           log_file(),     "udp:127.0.0.1:" + port_text + ",udp6:[::1]:" + port_text};
  env->push_back("SNMP_PERSISTENT_DIR=" + persist_dir);
  return true;
}

bool SnmpdAgent::ready() const { return answers(Family::kIPv4) && answers(Family::kIPv6); }

}  // namespace test_agents
