// The batch calls as a loop of single sends and receives, over UdpSocket.

#include "platform/datagram_batch.h"
#include "platform/system.h"

namespace platform {

// outcome.sent is both the index of the next datagram and the count of those gone, so after a
// failure it points at the one that did not go.
SendOutcome SendDatagramsOneByOne(UdpSocket& socket, const OutgoingDatagram* datagrams,
                                  size_t count) {
  SendOutcome outcome;
  for (; outcome.sent < count; ++outcome.sent) {
    const OutgoingDatagram& datagram = datagrams[outcome.sent];
    if (socket.SendTo(datagram.to, datagram.data, datagram.length) != 0) {
      // Asks about the last system error, so it must directly follow the failed send.
      outcome.blocked = SystemSendWouldHaveWaited();
      break;
    }
  }
  return outcome;
}

size_t ReceiveDatagramsOneByOne(UdpSocket& socket, IncomingDatagram* datagrams, size_t count) {
  size_t received = 0;
  for (; received < count; ++received) {
    IncomingDatagram& datagram = datagrams[received];
    const std::ptrdiff_t length =
        socket.ReceiveFrom(datagram.buffer, datagram.capacity, datagram.source);
    // A length of 0 is an empty datagram and counts as read; a negative one ends the batch and
    // keeps those before it.
    if (length < 0) break;
    datagram.length = static_cast<size_t>(length);
  }
  return received;
}

}  // namespace platform
