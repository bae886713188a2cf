/*
 * Launches a script that provides a fleet of SNMP targets, waits for the file that signals
 * readiness, and turns that file into lists of agents, silent addresses and relays. The
 * constructor does all this in sequence, and each early return leaves ok_ false with the reason in
 * failure_. The accessors then combine the listed port and object prefix into names and addresses,
 * and reads go through the Net-SNMP client. Check ok() before reading, since the client does not
 * exist when the temporary directory could not be made.
 */
#include "agents/agent_fleet.h"

#include <sys/stat.h>

#include <sstream>

namespace test_agents {
namespace {

// The script stops on its own after this long, should the test not stop it.
constexpr int kLifetimeSeconds = 600;
constexpr int kStartLimitMs = 60000;

// A stat that fails for whatever reason counts as not there yet, so the start loop keeps waiting
// until its time limit.
bool FileExists(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0;
}

}  // namespace

AgentFleet::AgentFleet(const FleetShape& shape) : dir_("varpoke-fleet") {
  if (!dir_.ok()) {
    failure_ = "cannot make a temporary directory";
    return;
  }
  const std::string tools_dir = dir_.path() + "/tools";
  ::mkdir(tools_dir.c_str(), 0700);
  tools_ = std::make_unique<NetSnmpClient>(tools_dir);
  const std::string ready_file = dir_.path() + "/ready";
  const std::string log_file = dir_.path() + "/agent_fleet.log";
  const std::vector<std::string> argv = {"/usr/bin/python3",
                                         std::string(VARPOKE_TEST_DIR) + "/agents/agent_fleet.py",
                                         "--dir",
                                         dir_.path(),
                                         "--ready-file",
                                         ready_file,
                                         "--agents",
                                         std::to_string(shape.agents),
                                         "--silent",
                                         std::to_string(shape.silent),
                                         "--relays",
                                         std::to_string(shape.relays),
                                         "--delay-ms",
                                         std::to_string(shape.delay_ms),
                                         "--lifetime",
                                         std::to_string(kLifetimeSeconds)};
  if (!process_.start(argv, {}, log_file, &failure_)) return;
  const int64_t give_up = now_ms() + kStartLimitMs;
  // The file's existence is the signal to go on. Checking the process too reports an early death
  // at the next 50 ms step instead of after the full 60 seconds.
  while (!FileExists(ready_file)) {
    if (!process_.running() || now_ms() > give_up) {
      failure_ = "agent_fleet.py did not get ready:" + log_tail(log_file);
      return;
    }
    sleep_ms(50);
  }
  if (!ReadListing(read_file(ready_file))) {
    failure_ = "agent_fleet.py wrote a listing this fixture cannot read";
    return;
  }
  // A listing can parse well and still be too short. Comparing the counts lets tests index
  // agents() up to the number they asked for.
  ok_ = static_cast<int>(agents_.size()) == shape.agents &&
        static_cast<int>(silent_.size()) == shape.silent &&
        static_cast<int>(relays_.size()) == shape.relays;
  if (!ok_) failure_ = "agent_fleet.py listed another fleet than asked for";
}

AgentFleet::~AgentFleet() { process_.stop(); }

bool AgentFleet::ReadListing(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "port") {
      int port = 0;
      words >> port;
      port_ = static_cast<uint16_t>(port);
    } else if (kind == "community") {
      words >> community_;
    } else if (kind == "objects") {
      words >> objects_;
    } else if (kind == "user") {
      FleetUser user;
      words >> user.name >> user.auth >> user.priv >> user.auth_password >> user.priv_password;
      users_.push_back(user);
    } else if (kind == "agent") {
      FleetAgent agent;
      words >> agent.address >> agent.engine_id_hex;
      agents_.push_back(agent);
    } else if (kind == "silent") {
      std::string address;
      words >> address;
      silent_.push_back(address);
    } else if (kind == "relay") {
      FleetRelay relay;
      words >> relay.address >> relay.agent_address >> relay.delay_ms;
      relays_.push_back(relay);
    } else {
      return false;
    }
    // A missing or non-numeric field sets the fail bit. The record may already be in its list by
    // then, but the constructor leaves ok_ false.
    if (words.fail()) return false;
  }
  return port_ != 0 && !community_.empty() && !objects_.empty();
}

std::string AgentFleet::object(int n) const { return objects_ + "." + std::to_string(n) + ".0"; }

std::string AgentFleet::target(const std::string& address) const {
  return address + ":" + std::to_string(port_);
}

ReadBack AgentFleet::read(const std::string& address, const std::string& oid) const {
  return tools_->get("udp:" + target(address), {"-v2c", "-c", community_, "-t", "2", "-r", "1"},
                     oid);
}

// An empty result can also be a real empty string; use read() to tell it from a failure.
std::string AgentFleet::get(const std::string& address, const std::string& oid) const {
  const ReadBack back = read(address, oid);
  return back.ok ? back.value : "";
}

}  // namespace test_agents
