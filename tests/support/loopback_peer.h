// A scripted SNMP peer on loopback for the engine's tests: a UDP socket on
// 127.0.0.1 or [::1] whose thread receives requests and answers them with
// whatever the test's handler builds - from its own port or from another one.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "snmp/value/address.h"

namespace engine_test {

using Datagram = std::vector<uint8_t>;

class LoopbackPeer {
 public:
  // Called for each request; answers with send() / send_from_other_port().
  using Handler = std::function<void(LoopbackPeer& peer, const Datagram& request, int index)>;

  explicit LoopbackPeer(bool ipv6 = false) : m_ipv6(ipv6) {
    m_socket = open_socket();
    m_other = open_socket();
  }
  ~LoopbackPeer() {
    join();
    ::close(m_socket);
    ::close(m_other);
  }
  LoopbackPeer(const LoopbackPeer&) = delete;
  LoopbackPeer& operator=(const LoopbackPeer&) = delete;

  bool ok() const { return m_socket >= 0 && m_other >= 0; }
  UdpAddress address() const { return UdpAddress((m_ipv6 ? "[::1]:" : "127.0.0.1:") + std::to_string(port(m_socket))); }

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
  int open_socket() const {
    const int fd = ::socket(m_ipv6 ? AF_INET6 : AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return -1;
    sockaddr_storage local{};
    socklen_t length = 0;
    if (m_ipv6) {
      auto* in6 = reinterpret_cast<sockaddr_in6*>(&local);
      in6->sin6_family = AF_INET6;
      in6->sin6_addr = in6addr_loopback;
      length = sizeof *in6;
    } else {
      auto* in4 = reinterpret_cast<sockaddr_in*>(&local);
      in4->sin_family = AF_INET;
      in4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      length = sizeof *in4;
    }
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), length) != 0) {
      ::close(fd);
      return -1;
    }
    return fd;
  }
  static uint16_t port(int fd) {
    sockaddr_storage local{};
    socklen_t length = sizeof local;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
    if (local.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&local)->sin6_port);
    return ntohs(reinterpret_cast<sockaddr_in*>(&local)->sin_port);
  }
  bool receive(Datagram& out, int wait_ms) {
    pollfd watched{m_socket, POLLIN, 0};
    if (::poll(&watched, 1, wait_ms) != 1) return false;
    uint8_t buffer[65536];
    m_client_length = sizeof m_client;
    const ssize_t received = ::recvfrom(m_socket, buffer, sizeof buffer, 0,
                                        reinterpret_cast<sockaddr*>(&m_client), &m_client_length);
    if (received < 0) return false;
    out.assign(buffer, buffer + received);
    return true;
  }
  void send_on(int fd, const Datagram& datagram) {
    ::sendto(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&m_client),
             m_client_length);
  }

  bool m_ipv6;
  int m_socket = -1;
  int m_other = -1;
  sockaddr_storage m_client{};
  socklen_t m_client_length = 0;
  std::thread m_thread;
  std::vector<Datagram> m_requests;
};

}  // namespace engine_test
