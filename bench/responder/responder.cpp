/*
 * Runs one thread per listening socket, each with an agent of its own. listen() opens the sockets,
 * start() launches the threads, and serve() loops over waiting, receiving a batch, answering it
 * and sending the answers. The threads share only the stop flag and the total of answered SETs,
 * which ends all of them once the limit is reached.
 */
#include "bench/responder/responder.h"

#include <chrono>

#include "platform/datagram_batch.h"
#include "platform/socket_events.h"

namespace bench {

namespace {

constexpr size_t kBatch = 64;
constexpr size_t kLargestRequest = 4096;
// Bounds each wait, so that an idle thread soon notices a stop, the deadline or the limit.
constexpr int kWaitMs = 20;
// The agents' clock starts here, so that no message carries time 0.
constexpr int32_t kFirstEngineTime = 100;

// The port is passed separately because the endpoint may ask for port 0 while the socket has a
// real one. IPv6 text gets brackets, as in "[::1]:1161", to set its colons apart from the port's.
std::string printable_endpoint(const platform::Endpoint& endpoint, uint16_t port) {
  const UdpAddress address(endpoint);
  const std::string text = static_cast<const IpAddress&>(address).get_printable();
  return (endpoint.host.ipv6 ? "[" + text + "]" : text) + ":" + std::to_string(port);
}

}  // namespace

// Stopping first matters: join() alone would wait until the threads reach their deadline or limit.
Responder::~Responder() {
  stop();
  join();
}

// Returns 0, -1 for an address that has no endpoint, or the socket's error. A point is stored only
// after everything succeeded, so a failure uses up no engine ID. Call it before start(), which
// gives threads only to the points present.
int Responder::listen(const UdpAddress& address) {
  platform::Endpoint endpoint;
  if (!address.to_endpoint(endpoint)) return -1;
  auto point =
      std::make_unique<Point>(m_settings, bench_engine_id(static_cast<int>(m_points.size())));
  if (const int error = point->socket.OpenOn(endpoint); error != 0) return error;
  if (const int error = platform::SetNonBlocking(point->socket, true); error != 0) return error;
  point->printable = printable_endpoint(endpoint, point->socket.LocalPort());
  m_points.push_back(std::move(point));
  return 0;
}

std::vector<std::string> Responder::listening() const {
  std::vector<std::string> lines;
  for (const auto& point : m_points) lines.push_back(point->printable);
  return lines;
}

void Responder::start(double seconds, uint64_t sets) {
  m_stop = false;
  for (auto& point : m_points) {
    m_threads.emplace_back([this, &point, seconds, sets] { serve(*point, seconds, sets); });
  }
}

void Responder::join() {
  for (std::thread& thread : m_threads) {
    if (thread.joinable()) thread.join();
  }
  // Makes a second join() harmless, such as the destructor's after an explicit one.
  m_threads.clear();
}

// The agents' counters are plain integers written by the serving threads, so read the totals after
// join().
AnswerCounts Responder::counts() const {
  AnswerCounts total;
  for (const auto& point : m_points) {
    const AnswerCounts& c = point->agent.counts();
    total.community_sets += c.community_sets;
    total.v3_sets += c.v3_sets;
    total.reports += c.reports;
    total.dropped += c.dropped;
  }
  return total;
}

void Responder::serve(Point& point, double seconds, uint64_t sets) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point started = Clock::now();
  const Clock::time_point deadline =
      started + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  std::vector<uint8_t> buffers(kBatch * kLargestRequest);
  platform::IncomingDatagram incoming[kBatch];
  std::vector<uint8_t> answers[kBatch];
  platform::OutgoingDatagram outgoing[kBatch];
  BenchAgent& agent = point.agent;

  while (!m_stop) {
    const Clock::time_point now = Clock::now();
    // The limit is checked between batches, so it can be passed: at 99 of 100, one full batch can
    // bring the total to 163.
    if (now >= deadline || (sets != 0 && m_sets.load(std::memory_order_relaxed) >= sets)) break;
    platform::SocketInterest interest;
    interest.socket = &point.socket;
    if (platform::WaitForSockets(&interest, 1, kWaitMs) <= 0) continue;
    for (size_t i = 0; i < kBatch; ++i) {
      incoming[i].buffer = buffers.data() + i * kLargestRequest;
      incoming[i].capacity = kLargestRequest;
    }
    const size_t received = platform::ReceiveDatagrams(point.socket, incoming, kBatch);
    // One time for the whole batch, in whole seconds: 2.7 s after the start gives 102.
    const int32_t engine_time =
        kFirstEngineTime +
        static_cast<int32_t>(
            std::chrono::duration_cast<std::chrono::seconds>(now - started).count());
    const uint64_t sets_before = agent.counts().community_sets + agent.counts().v3_sets;
    size_t count = 0;
    for (size_t i = 0; i < received; ++i) {
      // count moves on only for an answered datagram, so the outgoing list has no gaps: if the
      // second of five is dropped, slots 0 to 3 hold the other four. A filled slot is not written
      // again before sending, which keeps the data pointers valid.
      if (!agent.answer(incoming[i].buffer, incoming[i].length, engine_time, answers[count]))
        continue;
      outgoing[count].to = incoming[i].source;
      outgoing[count].data = answers[count].data();
      outgoing[count].length = answers[count].size();
      ++count;
    }
    // Everything answered goes; a full send queue is waited out briefly.
    size_t done = 0;
    // Resumes after a partial send: with 6 of 10 sent and the queue full, it waits for room and
    // goes on from the seventh.
    while (done < count && !m_stop) {
      const platform::SendOutcome outcome =
          platform::SendDatagrams(point.socket, outgoing + done, count - done);
      done += outcome.sent;
      if (done == count) break;
      if (!outcome.blocked) {
        ++done;  // refused for good: that one is lost
        continue;
      }
      platform::SocketInterest room;
      room.socket = &point.socket;
      room.want_writable = true;
      platform::WaitForSockets(&room, 1, kWaitMs);
    }
    // Adds only this batch's growth, as m_sets sums over all threads; relaxed order is enough for
    // a bare counter.
    m_sets.fetch_add(agent.counts().community_sets + agent.counts().v3_sets - sets_before,
                     std::memory_order_relaxed);
  }
}

}  // namespace bench
