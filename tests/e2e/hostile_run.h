// A varpoke run against the hostile responder: the arguments of a v2c or an
// SNMPv3 (SHA, AES-128) SET of sysName.0, and the outcome lines it printed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hostile/hostile_responder.h"

namespace hostile {

enum class Version { kV2c, kV3 };

inline std::vector<std::string> varpoke_arguments(Version version, uint16_t port, int timeout) {
  std::vector<std::string> arguments{"-r:127.0.0.1", "-p:" + std::to_string(port),
                                     "-t:" + std::to_string(timeout), "-o:1.3.6.1.2.1.1.5.0",
                                     "-val:hostile test"};
  if (version == Version::kV2c) {
    arguments.insert(arguments.end(), {"-v:2c", std::string("-c:") + kCommunity});
  } else {
    arguments.insert(arguments.end(), {"-v:3", std::string("-sn:") + kUser, "-ap:SHA",
                                       std::string("-aw:") + kAuthPassword, "-pp:AES128",
                                       std::string("-pw:") + kPrivPassword});
  }
  return arguments;
}

// The lines after the banner (which ends with an empty line).
inline std::vector<std::string> outcome_lines(const std::string& output) {
  std::vector<std::string> lines;
  size_t start = output.find("\n\n");
  start = start == std::string::npos ? 0 : start + 2;
  while (start < output.size()) {
    const size_t end = output.find('\n', start);
    lines.push_back(output.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace hostile
