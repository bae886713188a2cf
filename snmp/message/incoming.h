// What one incoming datagram means for the request that waits for it.
#pragma once

namespace snmp {

enum class Incoming {
  kDrop,             // not the answer: ignore it and go on waiting
  kAnswer,           // the matching Response; the answer Pdu is filled in
  kReport,           // a Report for the caller (Pdu type 0xA8); the answer Pdu is filled in
  kResend,           // the time window was learnt from an authenticated Report: send again
  kDiscovered,       // the answer to engine-ID discovery, with the engine's ID, boots and time
  kDiscoveryFailed,  // the answer to engine-ID discovery carried no engine ID
};

}  // namespace snmp
