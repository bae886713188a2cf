/*
 * Runs Net-SNMP's command-line tools and turns what snmpget prints into a type and a plain value.
 * get() completes the argument list, run() launches the tool under environment(), and
 * parse_value_text() splits the output and leaves the clean-up for each type to plain_value().
 * Failures come back as a ReadBack with ok false and a message, whether the tool failed or the
 * agent had no such object.
 */
#include "agents/net_snmp_client.h"

#include <sys/stat.h>

#include <utility>

namespace test_agents {
namespace {

std::string trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// snmpget prints strings in quotes, escaping '"' and '\' with a backslash.
std::string unquote(const std::string& text) {
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return text;
  std::string plain;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    // A backslash is dropped and the character after it kept, so a\"b becomes a"b. One directly
    // before the closing quote has nothing to escape and stays.
    if (text[i] == '\\' && i + 2 < text.size()) ++i;
    plain += text[i];
  }
  return plain;
}

// Hex dumps may wrap over lines; one blank between pairs, none at the end.
std::string single_spaced(const std::string& text) {
  std::string spaced;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t';
    if (!blank) {
      spaced += c;
    } else if (!spaced.empty() && spaced.back() != ' ') {
      spaced += ' ';
    }
  }
  return trim(spaced);
}

std::string plain_value(const std::string& type, const std::string& rest) {
  if (type == "STRING") return unquote(rest);
  if (type == "Hex-STRING") return single_spaced(rest);
  // Turns ".1.3.6" into "1.3.6"; a lone dot is left alone.
  if (type == "OID") return rest.size() > 1 && rest[0] == '.' ? rest.substr(1) : rest;
  if (type == "Timeticks") {
    const auto open = rest.find('(');
    const auto close = rest.find(')');
    if (open != std::string::npos && close != std::string::npos && close > open) {
      // From "(12345) 0:02:03.45" this keeps "12345".
      return rest.substr(open + 1, close - open - 1);
    }
  }
  return rest;
}

}  // namespace

ReadBack parse_value_text(const std::string& text) {
  ReadBack read_back;
  const std::string line = trim(text);
  if (line == "\"\"") {  // an empty string comes without its type word
    read_back.ok = true;
    read_back.type = "STRING";
    return read_back;
  }
  const auto colon = line.find(": ");
  const auto space = line.find(' ');
  // A type word contains no blank, so a blank before the first ": " marks a message. In "INTEGER:
  // 5" the colon is at 7 and the blank at 8, which makes it a value.
  if (colon == std::string::npos || (space != std::string::npos && space < colon)) {
    read_back.error = line.empty() ? "no value" : line;  // "No Such Object ..." and the like
    return read_back;
  }
  read_back.ok = true;
  read_back.type = line.substr(0, colon);
  read_back.value = plain_value(read_back.type, trim(line.substr(colon + 2)));
  return read_back;
}

NetSnmpClient::NetSnmpClient(std::string state_dir) : state_dir_(std::move(state_dir)) {
  // mkdir creates one level only, so state_dir_ itself must exist already.
  mkdir((state_dir_ + "/conf").c_str(), 0700);
  mkdir((state_dir_ + "/persist").c_str(), 0700);
}

Environment NetSnmpClient::environment() const {
  // run_command() lets these entries replace inherited ones of the same name, so the caller's own
  // Net-SNMP settings do not leak in.
  return {"SNMPCONFPATH=" + state_dir_ + "/conf", "SNMP_PERSISTENT_DIR=" + state_dir_ + "/persist",
          "MIBS=", "MIBDIRS=" + state_dir_ + "/conf", "HOME=" + state_dir_};
}

CommandResult NetSnmpClient::run(const std::string& tool, const std::vector<std::string>& arguments,
                                 int timeout_ms) const {
  std::vector<std::string> argv{tool};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return run_command(argv, environment(), timeout_ms);
}

ReadBack NetSnmpClient::get(const std::string& peer,
                            const std::vector<std::string>& extra_arguments,
                            const std::string& oid) const {
  std::vector<std::string> arguments = extra_arguments;
  // parse_value_text() depends on -Ov, which prints the value without its OID, and on -On, which
  // keeps OIDs numeric. The peer and the OID are positional and come last.
  arguments.insert(arguments.end(), {"-On", "-Ov", "-t", "1", "-r", "2", peer, oid});
  const CommandResult result = run("snmpget", arguments);
  // A time-out also lands here, with exit code -1. An exit code of 0 can still carry an exception
  // text, which parse_value_text() turns into an error.
  if (!result.finished || result.exit_code != 0) {
    ReadBack failed;
    failed.error = "snmpget failed (exit " + std::to_string(result.exit_code) +
                   "): " + trim(result.err + result.out);
    return failed;
  }
  return parse_value_text(result.out);
}

}  // namespace test_agents
