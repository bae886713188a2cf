// The fast responder's serving side: one bench agent on each of a few UDP
// sockets on loopback, each socket on a thread of its own reading and
// answering datagrams in batches, until a time or a count of answered SETs
// is reached or stop() is called.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/responder/bench_agent.h"
#include "platform/udp_socket.h"
#include "snmp/value/address.h"

namespace bench {

class Responder {
 public:
  explicit Responder(const AgentSettings& settings) : m_settings(settings) {}
  ~Responder();
  Responder(const Responder&) = delete;
  Responder& operator=(const Responder&) = delete;

  // Opens one socket on the address (port 0: the system picks one), with an
  // agent of its own engine ID. The system's error code, or 0.
  int listen(const UdpAddress& address);
  // Where each socket listens ("127.0.0.1:40001", "[::1]:40002"), and its engine ID.
  std::vector<std::string> listening() const;
  const OctetStr& engine_id(size_t socket) const { return m_points[socket]->agent.engine_id(); }

  // Serves on every socket until `seconds` passed or `sets` SETs were
  // answered in all (0: no limit), or stop().
  void start(double seconds, uint64_t sets);
  void stop() { m_stop = true; }
  // Waits for the threads to end.
  void join();
  // The sum of the agents' counts (read after join()).
  AnswerCounts counts() const;

 private:
  struct Point {
    Point(const AgentSettings& settings, const OctetStr& engine_id) : agent(settings, engine_id) {}
    platform::UdpSocket socket;
    BenchAgent agent;
    std::string printable;
  };
  void serve(Point& point, double seconds, uint64_t sets);

  AgentSettings m_settings;
  std::vector<std::unique_ptr<Point>> m_points;
  std::vector<std::thread> m_threads;
  std::atomic<bool> m_stop{false};
  std::atomic<uint64_t> m_sets{0};
};

}  // namespace bench
