// Batches through sendmmsg and recvmmsg where the system has them (Linux),
// otherwise the loop of single calls.

#include "platform/datagram_batch.h"

#ifdef __linux__
#include <errno.h>
#include <sys/socket.h>

#include <vector>

#include "platform/sockets/socket_address.h"
#endif

namespace platform {

#ifdef __linux__
namespace {

// Datagrams per system call: the kernel's own limit (UIO_MAXIOV) is far above.
constexpr size_t kBatchLimit = 64;

int Descriptor(const UdpSocket& socket) { return static_cast<int>(socket.NativeHandle()); }

// The headers point into addresses and parts of the same object, so a filled batch must stay where
// it is until the call returns.
struct SendBatch {
  sockaddr_storage addresses[kBatchLimit];
  iovec parts[kBatchLimit];
  mmsghdr headers[kBatchLimit];
};

// Prepares at most kBatchLimit datagrams and returns how many: 130 are sent as 64, 64 and 2 when
// each call takes all it is given.
size_t FillSendBatch(SendBatch& batch, const OutgoingDatagram* datagrams, size_t count) {
  const size_t taken = count < kBatchLimit ? count : kBatchLimit;
  for (size_t index = 0; index < taken; ++index) {
    const OutgoingDatagram& datagram = datagrams[index];
    batch.parts[index].iov_base = const_cast<uint8_t*>(datagram.data);
    batch.parts[index].iov_len = datagram.length;
    msghdr& header = batch.headers[index].msg_hdr;
    // Clears control data and flags too, since SendBatch starts uninitialised and is reused for
    // later rounds.
    header = msghdr{};
    header.msg_name = &batch.addresses[index];
    header.msg_namelen = ToSockaddr(datagram.to, batch.addresses[index]);
    header.msg_iov = &batch.parts[index];
    header.msg_iovlen = 1;
  }
  return taken;
}

}  // namespace

SendOutcome SendDatagrams(UdpSocket& socket, const OutgoingDatagram* datagrams, size_t count) {
  SendOutcome outcome;
  // Nothing sent and not blocked: the caller sees a closed socket as a refusal, not as a reason to
  // wait.
  if (!socket.IsOpen()) return outcome;
  SendBatch batch;
  while (outcome.sent < count) {
    const size_t taken = FillSendBatch(batch, datagrams + outcome.sent, count - outcome.sent);
    const int sent = ::sendmmsg(Descriptor(socket), batch.headers, static_cast<unsigned>(taken), 0);
    if (sent < 0) {
      // sendmmsg returns -1 when not even the first datagram went, so repeating the round sends
      // nothing twice.
      if (errno == EINTR) continue;
      outcome.blocked = errno == EAGAIN || errno == EWOULDBLOCK;
      return outcome;
    }
    // A short batch stops at a datagram that failed: its error comes from
    // sending it alone.
    outcome.sent += static_cast<size_t>(sent);
    if (static_cast<size_t>(sent) < taken) {
      // With 10 datagrams and 3 gone, datagrams[3] is tried alone; if it goes this time, sent
      // becomes 4 and the next batch starts at datagrams[4].
      const SendOutcome rest = SendDatagramsOneByOne(socket, datagrams + outcome.sent, 1);
      if (rest.sent == 0) {
        outcome.blocked = rest.blocked;
        return outcome;
      }
      outcome.sent += rest.sent;
    }
  }
  return outcome;
}

size_t ReceiveDatagrams(UdpSocket& socket, IncomingDatagram* datagrams, size_t count) {
  if (!socket.IsOpen()) return 0;
  size_t received = 0;
  sockaddr_storage addresses[kBatchLimit];
  iovec parts[kBatchLimit];
  mmsghdr headers[kBatchLimit];
  while (received < count) {
    const size_t taken = count - received < kBatchLimit ? count - received : kBatchLimit;
    // Rebuilt each round, because recvmmsg overwrites msg_namelen with the real address length,
    // which FromSockaddr is given below.
    for (size_t index = 0; index < taken; ++index) {
      parts[index].iov_base = datagrams[received + index].buffer;
      parts[index].iov_len = datagrams[received + index].capacity;
      headers[index].msg_hdr = msghdr{};
      headers[index].msg_hdr.msg_name = &addresses[index];
      headers[index].msg_hdr.msg_namelen = sizeof addresses[index];
      headers[index].msg_hdr.msg_iov = &parts[index];
      headers[index].msg_hdr.msg_iovlen = 1;
    }
    // MSG_DONTWAIT keeps this from waiting even on a socket left in blocking mode.
    const int got = ::recvmmsg(Descriptor(socket), headers, static_cast<unsigned>(taken),
                               MSG_DONTWAIT, nullptr);
    if (got < 0 && errno == EINTR) continue;
    // Nothing waiting and a failure both end the loop; datagrams of earlier rounds still count.
    if (got <= 0) break;
    for (int index = 0; index < got; ++index) {
      IncomingDatagram& datagram = datagrams[received + static_cast<size_t>(index)];
      datagram.length = headers[index].msg_len;  // at most the capacity: the rest is cut
      FromSockaddr(reinterpret_cast<const sockaddr*>(&addresses[index]),
                   headers[index].msg_hdr.msg_namelen, datagram.source);
    }
    received += static_cast<size_t>(got);
    // With count 100, a full 64 and then 20 of the remaining 36 end here with 84.
    if (static_cast<size_t>(got) < taken) break;  // nothing more waiting
  }
  return received;
}

#else

SendOutcome SendDatagrams(UdpSocket& socket, const OutgoingDatagram* datagrams, size_t count) {
  return SendDatagramsOneByOne(socket, datagrams, count);
}

size_t ReceiveDatagrams(UdpSocket& socket, IncomingDatagram* datagrams, size_t count) {
  return ReceiveDatagramsOneByOne(socket, datagrams, count);
}

#endif

}  // namespace platform
