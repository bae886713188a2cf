// Windows Sockets have no batch send or receive for UDP: the loop of single
// calls does the work.

#include "platform/datagram_batch.h"

namespace platform {

SendOutcome SendDatagrams(UdpSocket& socket, const OutgoingDatagram* datagrams, size_t count) {
  return SendDatagramsOneByOne(socket, datagrams, count);
}

size_t ReceiveDatagrams(UdpSocket& socket, IncomingDatagram* datagrams, size_t count) {
  return ReceiveDatagramsOneByOne(socket, datagrams, count);
}

}  // namespace platform
