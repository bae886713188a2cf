// A scripted SNMP peer on loopback for the engine's tests: a UDP socket
// reached on 127.0.0.1 or [::1] whose thread receives requests and answers
// them with whatever the test's handler builds - from its own port or from
// another one. Built on the platform's sockets, so it runs on every platform;
// including it starts the socket layer for the test program.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/udp_socket.h"
#include "snmp/value/address.h"
#include "support/socket_layer_environment.h"

namespace engine_test {

using Datagram = std::vector<uint8_t>;

class LoopbackPeer {
 public:
  // Called for each request; answers with send() / send_from_other_port().
  using Handler = std::function<void(LoopbackPeer& peer, const Datagram& request, int index)>;

  explicit LoopbackPeer(bool ipv6 = false) : m_ipv6(ipv6) {
    const platform::Endpoint loopback = LoopbackEndpoint(ipv6);
    m_opened = m_socket.OpenOn(loopback) == 0 && m_other.OpenOn(loopback) == 0;
  }
  ~LoopbackPeer() {
    join();
    m_socket.Close();
    m_other.Close();
  }
  LoopbackPeer(const LoopbackPeer&) = delete;
  LoopbackPeer& operator=(const LoopbackPeer&) = delete;

  bool ok() const { return m_opened; }
  UdpAddress address() const {
    return UdpAddress((m_ipv6 ? "[::1]:" : "127.0.0.1:") + std::to_string(m_socket.LocalPort()));
  }

  // Serves up to `requests` requests on a thread (each waited for at most
  // `wait_ms`), then stops.
  void serve(int requests, Handler handler, int wait_ms = 5000) {
    m_thread = std::thread([this, requests, handler, wait_ms] {
      for (int index = 0; index < requests; ++index) {
        Datagram request;
        if (!receive(request, wait_ms)) return;
        m_requests.push_back(request);
        handler(*this, request, index);
      }
    });
  }
  void join() {
    if (m_thread.joinable()) m_thread.join();
  }
  // The requests received so far (read after join()).
  const std::vector<Datagram>& requests() const { return m_requests; }

  void send(const Datagram& datagram) { send_on(m_socket, datagram); }
  void send_from_other_port(const Datagram& datagram) { send_on(m_other, datagram); }

 private:
  // 127.0.0.1 or ::1, any port.
  static platform::Endpoint LoopbackEndpoint(bool ipv6) {
    platform::Endpoint loopback;
    loopback.host.ipv6 = ipv6;
    if (ipv6) {
      loopback.host.octets[15] = 1;
    } else {
      loopback.host.octets[0] = 127;
      loopback.host.octets[3] = 1;
    }
    return loopback;
  }

  bool receive(Datagram& out, int wait_ms) {
    if (m_socket.WaitReadable(wait_ms) != platform::WaitResult::kReadable) return false;
    std::vector<uint8_t> buffer(65536);
    const std::ptrdiff_t received = m_socket.ReceiveFrom(buffer.data(), buffer.size(), m_client);
    if (received < 0) return false;
    out.assign(buffer.begin(), buffer.begin() + received);
    return true;
  }
  void send_on(platform::UdpSocket& socket, const Datagram& datagram) {
    socket.SendTo(m_client, datagram.data(), datagram.size());
  }

  bool m_ipv6;
  bool m_opened = false;
  platform::UdpSocket m_socket;
  platform::UdpSocket m_other;
  platform::Endpoint m_client;
  std::thread m_thread;
  std::vector<Datagram> m_requests;
};

}  // namespace engine_test
