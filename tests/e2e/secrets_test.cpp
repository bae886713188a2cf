// No password and no key derived from one ever shows: not on standard
// output or standard error on any path (success, wrong password, time-out,
// every rejected option, help, quiet mode), and not on the wire. The keys
// looked for are Ku of each password for both hashes, Kul for every engine
// involved and the leading octets that the ciphers take, each as raw octets
// and as hexadecimal in the usual spellings.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "agents/agent_process.h"
#include "agents/snmpd_agent.h"
#include "hostile/hostile_responder.h"
#include "snmp/usm/auth/auth_protocol.h"
#include "snmp/value/octet_str.h"
#include "support/process_runner.h"

namespace {

// Distinctive passwords: nothing else in any output contains them.
const char* const kAuthSecret = "Qx7-auth-Zebra-4791";
const char* const kPrivSecret = "Kp2-priv-Walrus-8364";
const char* const kWrongAuthSecret = "Wr0ng-auth-Heron-5120";
const char* const kWrongPrivSecret = "Wr0ng-priv-Otter-6203";

struct Secret {
  std::string label;
  std::string octets;
};

std::string hex(const std::string& octets, bool upper, const char* separator) {
  static const char* const kDigits[] = {"0123456789abcdef", "0123456789ABCDEF"};
  std::string text;
  for (size_t i = 0; i < octets.size(); ++i) {
    const auto octet = static_cast<unsigned char>(octets[i]);
    if (i > 0) text += separator;
    text += kDigits[upper][octet >> 4];
    text += kDigits[upper][octet & 0x0F];
  }
  return text;
}

// How a secret could appear in text.
std::vector<std::string> spellings(const std::string& octets) {
  std::vector<std::string> forms{octets};
  for (bool upper : {false, true}) {
    for (const char* separator : {"", " ", ":"}) forms.push_back(hex(octets, upper, separator));
  }
  return forms;
}

std::string as_text(const snmp::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The passwords, and every key that varpoke derives from them for these engines.
std::vector<Secret> secrets_of(const std::vector<std::string>& passwords,
                               const std::vector<std::string>& engine_ids_hex) {
  std::vector<Secret> secrets;
  for (const std::string& password : passwords) {
    secrets.push_back({"password " + password, password});
    for (int code : {snmp::kAuthMd5, snmp::kAuthSha}) {
      const snmp::AuthProtocol& auth = *snmp::find_auth_protocol(code);
      const snmp::Bytes ku =
          auth.password_to_key(reinterpret_cast<const uint8_t*>(password.data()), password.size());
      const std::string name = std::string(auth.name()) + " key of " + password;
      secrets.push_back({"Ku, " + name, as_text(ku)});
      for (const std::string& engine_hex : engine_ids_hex) {
        const OctetStr engine = OctetStr::from_hex_string(engine_hex.c_str());
        const std::string kul = as_text(auth.localize_key(ku, engine.data(), engine.len()));
        secrets.push_back({"Kul for " + engine_hex + ", " + name, kul});
        secrets.push_back({"cipher key for " + engine_hex + ", " + name, kul.substr(0, 8)});
        secrets.push_back({"pre-IV for " + engine_hex + ", " + name, kul.substr(8, 8)});
      }
    }
  }
  return secrets;
}

void expect_no_secret(const std::string& text, const std::vector<Secret>& secrets,
                      const std::string& where) {
  for (const Secret& secret : secrets) {
    for (const std::string& form : spellings(secret.octets)) {
      EXPECT_EQ(text.find(form), std::string::npos) << secret.label << " appears in " << where;
    }
  }
}

// On the wire a secret would show in the responder's hex log.
void expect_not_on_the_wire(const hostile::Responder& responder,
                            const std::vector<Secret>& secrets) {
  for (const std::string& datagram : responder.requests()) {
    for (const Secret& secret : secrets) {
      EXPECT_EQ(datagram.find(hex(secret.octets, false, "")), std::string::npos)
          << secret.label << " was sent";
    }
  }
}

std::vector<std::string> v3_options(const std::string& user, const std::string& auth,
                                    const std::string& auth_password, const std::string& priv,
                                    const std::string& priv_password) {
  return {"-v:3",        "-sn:" + user,         "-ap:" + auth, "-aw:" + auth_password,
          "-pp:" + priv, "-pw:" + priv_password};
}

std::vector<std::string> joined(std::vector<std::string> first,
                                const std::vector<std::string>& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

std::vector<std::string> target(uint16_t port) {
  return {"-r:127.0.0.1", "-p:" + std::to_string(port), "-t:1", "-o:1.3.6.1.2.1.1.5.0",
          "-val:secret test"};
}

// One run: what it printed must not hold a secret, and it must have ended
// the way the path under test ends (so the path really was taken).
void run_and_check(const std::vector<std::string>& arguments, int exit_code,
                   const std::vector<Secret>& secrets, const std::string& path,
                   test_support::StdoutMode mode = test_support::StdoutMode::kPipe) {
  test_support::ProcessOptions options;
  options.stdout_mode = mode;
  const test_support::ProcessResult run = test_support::RunVarpoke(arguments, options);
  EXPECT_EQ(run.exit_code, exit_code) << path << ":\n" << run.output;
  expect_no_secret(run.output, secrets, path + " (standard output)");
  expect_no_secret(run.errors, secrets, path + " (standard error)");
}

struct ResponderPath {
  const char* path;
  const char* auth;           // the responder's user and varpoke's -ap
  const char* priv;           // the responder's ("AES", "DES") and varpoke's -pp
  const char* auth_password;  // varpoke's
  const char* priv_password;
  int exit_code;
  test_support::StdoutMode mode;
};

TEST(Secrets, NeverShownNorSentAgainstTheResponder) {
  using test_support::StdoutMode;
  const ResponderPath paths[] = {
      {"success", "SHA", "AES", kAuthSecret, kPrivSecret, 0, StdoutMode::kPipe},
      {"success on a terminal", "SHA", "AES", kAuthSecret, kPrivSecret, 0, StdoutMode::kTerminal},
      {"success with MD5 and DES", "MD5", "DES", kAuthSecret, kPrivSecret, 0, StdoutMode::kPipe},
      {"wrong authentication password", "SHA", "AES", kWrongAuthSecret, kPrivSecret, 3,
       StdoutMode::kPipe},
      {"wrong privacy password", "SHA", "AES", kAuthSecret, kWrongPrivSecret, 3, StdoutMode::kPipe},
  };
  const std::vector<Secret> secrets = secrets_of(
      {kAuthSecret, kPrivSecret, kWrongAuthSecret, kWrongPrivSecret}, {hostile::kEngineIdHex});
  for (const ResponderPath& p : paths) {
    hostile::Responder responder("honest", {"--auth", p.auth, "--priv", p.priv, "--auth-password",
                                            kAuthSecret, "--priv-password", kPrivSecret});
    ASSERT_TRUE(responder.ok()) << responder.failure();
    const std::string priv = std::string(p.priv) == "AES" ? "AES128" : p.priv;
    run_and_check(
        joined(target(responder.port()),
               v3_options(hostile::kUser, p.auth, p.auth_password, priv, p.priv_password)),
        p.exit_code, secrets, p.path, p.mode);
    expect_not_on_the_wire(responder, secrets);
  }
}

TEST(Secrets, NeverShownAgainstARealAgent) {
  test_agents::SnmpdAgent& agent = test_agents::SnmpdAgent::shared();
  ASSERT_TRUE(agent.ok()) << agent.failure();
  const std::vector<Secret> secrets = secrets_of(
      {test_agents::kAuthPassword, test_agents::kPrivPassword, kWrongAuthSecret, kWrongPrivSecret},
      {agent.engine_id_hex()});
  const std::vector<std::string> to_agent = target(agent.port());
  run_and_check(joined(to_agent, v3_options("sha_aes", "SHA", test_agents::kAuthPassword, "AES128",
                                            test_agents::kPrivPassword)),
                0, secrets, "success");
  run_and_check(joined(to_agent, v3_options("md5_des", "MD5", test_agents::kAuthPassword, "DES",
                                            test_agents::kPrivPassword)),
                0, secrets, "success with MD5 and DES");
  run_and_check(joined(to_agent, v3_options("sha_aes", "SHA", kWrongAuthSecret, "AES128",
                                            test_agents::kPrivPassword)),
                3, secrets, "wrong authentication password");
}

// Paths that end without an agent: the time-out, quiet mode, every option
// check that can fail, the invalid value, the help.
TEST(Secrets, NeverShownWithoutAnAgent) {
  const std::vector<Secret> secrets =
      secrets_of({kAuthSecret, kPrivSecret}, {hostile::kEngineIdHex});
  const uint16_t silent_port = test_agents::free_udp_port();
  const std::vector<std::string> user =
      v3_options(hostile::kUser, "SHA", kAuthSecret, "AES128", kPrivSecret);
  const std::vector<std::string> run = joined(target(silent_port), user);

  run_and_check(run, 4, secrets, "time-out in discovery");
  run_and_check(joined(run, {std::string("-ei:") + hostile::kEngineIdHex}), 4, secrets,
                "time-out with the keys derived");
  run_and_check(joined(run, {"-q"}), 4, secrets, "time-out in quiet mode");

  struct Rejected {
    const char* argument;
    int exit_code;
  };
  const Rejected rejected[] = {
      {"-p:0", 1},   {"-t:601", 1},     {"-v:9", 1},   {"-ap:sha1", 1}, {"-pp:rot13", 1},
      {"-o:abc", 1}, {"-tp:string", 1}, {"-ei:zz", 1}, {"-ce:a1b", 1},  {"-r:999.1.1.1", 1},
      {"-v:2c", 1},  {"-zz:1", 4},      {"-aw:", 4},
  };
  for (const Rejected& r : rejected) {
    run_and_check(joined(run, {r.argument}), r.exit_code, secrets,
                  std::string("with ") + r.argument);
  }
  run_and_check(joined(run, {"-tp:ip", "-val:300.1.1.1"}), 1, secrets, "invalid value");
  run_and_check(joined(user, {"-r:127.0.0.1"}), 1, secrets, "obligatory options missing");
  run_and_check(joined({"-?"}, run), 0, secrets, "help");
}

}  // namespace
