// What the end-to-end tests of the varpoke binary share: the command-line pieces for an
// agent's address and identities, presetting an object with Net-SNMP's snmpset, and reading
// the outcome from what the tool printed.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "agents/loopback_agent.h"
#include "support/process_runner.h"

namespace varpoke_e2e {

using Texts = std::vector<std::string>;
using test_agents::Family;
using test_agents::LoopbackAgent;
using test_agents::V3User;
using test_support::ProcessResult;

inline const std::string kBanner =
    "Varpoke v1.01 - (c) 2026 the varpoke developers\n"
    "[ More useful network tools on https://varpoke.example.org ]\n\n";
inline const std::string kInvalidValueLine = "Invalid parameter: variable value (-val).";
inline const std::string kTimeoutLine = "%Failed to set value to SNMP variable. Timeout.";

// Exit codes a script relies on.
inline constexpr int kExitConfirmed = 0;
inline constexpr int kExitInvalid = 1;
inline constexpr int kExitRefused = 3;
inline constexpr int kExitTimeout = 4;

inline Texts Concat(Texts first, const Texts& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The option name of an argument ("-sn:x" and "-SN" give "sn"), "" for a non-option.
inline std::string OptionName(const std::string& argument) {
  if (argument.size() < 2 || (argument[0] != '-' && argument[0] != '/')) return "";
  std::string name = argument.substr(1, argument.find(':') - 1);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

// The arguments with each change put in place of the option of its name (a
// repeated option would be reported as ignored), or added after them; -vb,
// the one option meant to be repeated, is always added.
inline Texts Override(Texts arguments, const Texts& changes) {
  for (const std::string& change : changes) {
    const std::string name = OptionName(change);
    bool replaced = false;
    for (std::string& argument : arguments) {
      if (!name.empty() && name != "vb" && OptionName(argument) == name) {
        argument = change;
        replaced = true;
      }
    }
    if (!replaced) arguments.push_back(change);
  }
  return arguments;
}

// -r and -p for the agent; host_text replaces the host ("localhost", "127.0.0.1:9" ...).
inline Texts AgentAt(const LoopbackAgent& agent, const std::string& host_text) {
  return {"-r:" + host_text, "-p:" + std::to_string(agent.port())};
}
inline Texts AgentAt(const LoopbackAgent& agent, Family family = Family::kIPv4) {
  return AgentAt(agent, LoopbackAgent::host(family));
}

inline Texts Community(const std::string& version) {
  return {"-v:" + version, std::string("-c:") + test_agents::kWriteCommunity};
}

// The tool's keyword for an agent's protocol word: lower case, no dashes
// ("SHA-256" sha256, "AES-192-C" aes192c); the agent's AES is AES-128.
inline std::string ProtocolKeyword(const std::string& agent_word) {
  if (agent_word == "AES") return "aes128";
  std::string keyword;
  for (char c : agent_word) {
    if (c != '-') keyword += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return keyword;
}

// -v:3 and the options that make the tool speak as the agent's user, at the user's level.
inline Texts AsUser(const V3User& user) {
  Texts options = {"-v:3", std::string("-sn:") + user.name};
  if (*user.auth != '\0') {
    options.push_back("-ap:" + ProtocolKeyword(user.auth));
    options.push_back(std::string("-aw:") + test_agents::kAuthPassword);
  }
  if (*user.priv != '\0') {
    options.push_back("-pp:" + ProtocolKeyword(user.priv));
    options.push_back(std::string("-pw:") + test_agents::kPrivPassword);
  }
  return options;
}

// -val with the text; an empty value is the option without a colon ("-val:" is rejected).
inline std::string ValueOption(const std::string& text) {
  return text.empty() ? "-val" : "-val:" + text;
}

// Sets an object with snmpset (v2c), independently of the tool: "" or what went wrong.
inline std::string Preset(const LoopbackAgent& agent, const std::string& oid,
                          const std::string& type, const std::string& value) {
  const test_agents::CommandResult result =
      agent.tools().run("snmpset", {"-v2c", "-c", test_agents::kWriteCommunity, "-t", "2", "-r",
                                    "1", agent.net_snmp_peer(), oid, type, value});
  if (result.finished && result.exit_code == 0) return "";
  return "snmpset exit " + std::to_string(result.exit_code) + ": " + result.err + result.out;
}

inline Texts Lines(const std::string& output) {
  Texts lines;
  std::string::size_type start = 0;
  while (start < output.size()) {
    const std::string::size_type end = output.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(output.substr(start));
      break;
    }
    lines.push_back(output.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// What the tool printed after its banner (the whole output when there is no banner).
inline Texts OutcomeLines(const std::string& output) {
  const bool banner = output.compare(0, kBanner.size(), kBanner) == 0;
  return Lines(banner ? output.substr(kBanner.size()) : output);
}

inline std::string Describe(const ProcessResult& run) {
  return "exit " + std::to_string(run.exit_code) + (run.timed_out ? " (killed)" : "") +
         ", output:\n" + run.output + (run.errors.empty() ? "" : "stderr:\n" + run.errors);
}

// A SET the agent confirmed, not in quiet mode: exit 0 and exactly the banner and "OK".
inline ::testing::AssertionResult Confirmed(const ProcessResult& run) {
  const Texts lines = Lines(run.output);
  if (run.exit_code != kExitConfirmed || lines.empty() || lines.back() != "OK") {
    return ::testing::AssertionFailure() << "not confirmed: " << Describe(run);
  }
  for (const std::string& line : lines) {
    if (!line.empty() && line[0] == '%') {
      return ::testing::AssertionFailure()
             << "diagnostic line \"" << line << "\": " << Describe(run);
    }
  }
  if (run.output != kBanner + "OK\n" || !run.errors.empty()) {
    return ::testing::AssertionFailure() << "more than banner and OK: " << Describe(run);
  }
  return ::testing::AssertionSuccess();
}

// Compares the lines after the banner with the expected ones; an expected line ending in
// "#" matches that text followed by a decimal number (a counter of the agent).
inline ::testing::AssertionResult LinesMatch(const Texts& actual, const Texts& expected) {
  bool same = actual.size() == expected.size();
  for (std::size_t i = 0; same && i < expected.size(); ++i) {
    const std::string& want = expected[i];
    if (!want.empty() && want.back() == '#') {
      const std::string prefix = want.substr(0, want.size() - 1);
      const std::string rest =
          actual[i].compare(0, prefix.size(), prefix) == 0 ? actual[i].substr(prefix.size()) : "";
      same = !rest.empty() && rest.find_first_not_of("0123456789") == std::string::npos;
    } else {
      same = actual[i] == want;
    }
  }
  if (same) return ::testing::AssertionSuccess();
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  failure << "expected lines:\n";
  for (const std::string& line : expected) failure << "  " << line << "\n";
  failure << "actual lines:\n";
  for (const std::string& line : actual) failure << "  " << line << "\n";
  return failure;
}

// A run that printed the banner, then exactly `expected`, and ended with `exit_code`.
inline ::testing::AssertionResult Outcome(const ProcessResult& run, const Texts& expected,
                                          int exit_code) {
  if (run.exit_code != exit_code || run.timed_out) {
    return ::testing::AssertionFailure() << "expected exit " << exit_code << ": " << Describe(run);
  }
  if (run.output.compare(0, kBanner.size(), kBanner) != 0) {
    return ::testing::AssertionFailure() << "no banner: " << Describe(run);
  }
  return LinesMatch(OutcomeLines(run.output), expected);
}

}  // namespace varpoke_e2e

namespace test_agents {
// Test names show the user, not the bytes of the struct.
inline void PrintTo(const V3User& user, std::ostream* out) { *out << user.name; }
}  // namespace test_agents
