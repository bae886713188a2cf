// A UDP relay on 127.0.0.1 between a client and an agent on loopback: every
// datagram the client sends is recorded and passed on to the agent, every
// answer passed back to the client. Shows what a run put on the wire; told
// to, it loses some of the client's datagrams, as a lossy link would.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/udp_socket.h"
#include "support/socket_layer_environment.h"

namespace test_support {

// Which of the client's datagrams never reach the agent: `count` of them,
// after the first `after` went through (still recorded).
struct Losses {
  int after = 0;
  int count = 0;
};

class UdpRelay {
 public:
  using Datagram = std::vector<uint8_t>;

  explicit UdpRelay(uint16_t agent_port, Losses losses = {}) : m_losses(losses) {
    m_agent.host.octets[0] = 127;
    m_agent.host.octets[3] = 1;
    m_agent.port = agent_port;
    platform::Endpoint local = m_agent;
    local.port = 0;
    m_opened = m_client_side.OpenOn(local) == 0 && m_agent_side.OpenOn(local) == 0;
    if (m_opened) m_thread = std::thread([this] { Relay(); });
  }
  ~UdpRelay() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
  }
  UdpRelay(const UdpRelay&) = delete;
  UdpRelay& operator=(const UdpRelay&) = delete;

  bool ok() const { return m_opened; }
  uint16_t port() const { return m_client_side.LocalPort(); }
  // The client's datagrams so far, in order.
  std::vector<Datagram> requests() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
  }

 private:
  void Relay() {
    platform::Endpoint client;
    std::vector<uint8_t> buffer(65536);
    while (!m_stop) {
      platform::Endpoint source;
      if (m_client_side.WaitReadable(10) == platform::WaitResult::kReadable) {
        const std::ptrdiff_t length =
            m_client_side.ReceiveFrom(buffer.data(), buffer.size(), client);
        if (length >= 0) {
          std::lock_guard<std::mutex> lock(m_mutex);
          const int index = static_cast<int>(m_requests.size());
          m_requests.emplace_back(buffer.begin(), buffer.begin() + length);
          const bool lost = index >= m_losses.after && index < m_losses.after + m_losses.count;
          if (!lost) m_agent_side.SendTo(m_agent, buffer.data(), static_cast<size_t>(length));
        }
      }
      if (m_agent_side.WaitReadable(10) == platform::WaitResult::kReadable) {
        const std::ptrdiff_t length =
            m_agent_side.ReceiveFrom(buffer.data(), buffer.size(), source);
        if (length >= 0) m_client_side.SendTo(client, buffer.data(), static_cast<size_t>(length));
      }
    }
  }

  platform::Endpoint m_agent;
  Losses m_losses;
  platform::UdpSocket m_client_side;
  platform::UdpSocket m_agent_side;
  bool m_opened = false;
  std::atomic<bool> m_stop{false};
  std::mutex m_mutex;
  std::vector<Datagram> m_requests;
  std::thread m_thread;
};

}  // namespace test_support
