/*
 * Keeps the one static datagram buffer behind every handle, and wipes what a handle's datagrams
 * filled.
 */
#include "snmp/transport/receive_buffer.h"

#include "snmp/crypto/secure_memory.h"

namespace snmp {
namespace {

uint8_t g_datagram[ReceiveBuffer::kCapacity];

}  // namespace

// m_used is a maximum, so the tail of a longer, earlier datagram is wiped too.
ReceiveBuffer::~ReceiveBuffer() { wipe_memory(g_datagram, m_used); }

uint8_t* ReceiveBuffer::data() { return g_datagram; }

}  // namespace snmp
