// fast_responder: answers SNMP SETs on loopback as fast as it can, so that a
// benchmark of a SET tool measures the tool and not the agents.
//
//   fast_responder --listen ADDRESS:PORT [--listen ...] [--seconds S] [--sets N]
//                  [--ready-file FILE] [--community C] [--user NAME]
//                  [--auth-password P] [--priv-password P]
//
// Each --listen (port 0: any free one) is one agent with an engine ID of its
// own on a thread of its own; v1/v2c SETs with the community, SNMPv3 SETs of
// the user with SHA and AES-128 (discovery and time-window Reports included).
// Once every socket is open the listing goes to FILE (written aside and
// renamed): "listen ADDRESS:PORT ENGINE_ID_HEX" per socket. It stops after S
// seconds (default 60) or N answered SETs (default: no limit) or on SIGTERM
// / SIGINT, then prints what it answered on one line.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/responder/responder.h"
#include "platform/socket_layer.h"

namespace {

std::atomic<bool> g_interrupted{false};

extern "C" void on_signal(int) { g_interrupted = true; }

int usage() {
  std::fprintf(stderr,
               "usage: fast_responder --listen ADDRESS:PORT [--listen ...] [--seconds S] "
               "[--sets N] [--ready-file FILE] [--community C] [--user NAME] "
               "[--auth-password P] [--priv-password P]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bench::AgentSettings settings;
  std::vector<std::string> addresses;
  double seconds = 60;
  unsigned long long sets = 0;
  std::string ready_file;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) return usage();
    const std::string value = argv[++i];
    if (option == "--listen") {
      addresses.push_back(value);
    } else if (option == "--seconds") {
      seconds = std::strtod(value.c_str(), nullptr);
    } else if (option == "--sets") {
      sets = std::strtoull(value.c_str(), nullptr, 10);
    } else if (option == "--ready-file") {
      ready_file = value;
    } else if (option == "--community") {
      settings.community = value;
    } else if (option == "--user") {
      settings.user_name = value;
    } else if (option == "--auth-password") {
      settings.auth_password = value;
    } else if (option == "--priv-password") {
      settings.privacy_password = value;
    } else {
      return usage();
    }
  }
  if (addresses.empty() || seconds <= 0) return usage();
  if (platform::StartSocketLayer() != 0) {
    std::fprintf(stderr, "fast_responder: no socket layer\n");
    return 1;
  }

  bench::Responder responder(settings);
  for (const std::string& text : addresses) {
    const UdpAddress address(text);
    if (!address.valid() || !address.has_port()) {
      std::fprintf(stderr, "fast_responder: %s is not ADDRESS:PORT\n", text.c_str());
      return 2;
    }
    if (const int error = responder.listen(address); error != 0) {
      std::fprintf(stderr, "fast_responder: cannot listen on %s (error %d)\n", text.c_str(), error);
      return 1;
    }
  }
  std::signal(SIGTERM, on_signal);
  std::signal(SIGINT, on_signal);

  const auto started = std::chrono::steady_clock::now();
  responder.start(seconds, sets);
  if (!ready_file.empty()) {
    const std::string aside = ready_file + ".part";
    {
      std::ofstream out(aside);
      const std::vector<std::string> listening = responder.listening();
      for (size_t i = 0; i < listening.size(); ++i) {
        std::string hex = responder.engine_id(i).get_printable_hex();
        hex.erase(std::remove(hex.begin(), hex.end(), ' '), hex.end());
        out << "listen " << listening[i] << ' ' << hex << '\n';
      }
    }
    std::rename(aside.c_str(), ready_file.c_str());
  }
  std::thread watcher([&] {
    while (!g_interrupted) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    responder.stop();
  });
  responder.join();
  g_interrupted = true;
  watcher.join();
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const bench::AnswerCounts counts = responder.counts();
  std::printf(
      "answered community_sets=%llu v3_sets=%llu reports=%llu dropped=%llu elapsed_s=%.3f\n",
      static_cast<unsigned long long>(counts.community_sets),
      static_cast<unsigned long long>(counts.v3_sets),
      static_cast<unsigned long long>(counts.reports),
      static_cast<unsigned long long>(counts.dropped), elapsed);
  return 0;
}
