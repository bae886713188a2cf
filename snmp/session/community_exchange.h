// A v1/v2c request as an Exchange: the answer is a Response from the peer of
// the same version and community that carries the request-id. A retry sends
// the very same octets, so that an answer to any of the sends matches.
#pragma once

#include "snmp/message/community_request.h"
#include "snmp/session/exchange.h"

namespace snmp {

struct CommunitySetup {
  ExchangeTiming timing;
  int32_t version = 0;  // 0 v1, 1 v2c
  OctetStr community;
};

class CommunityExchange : public Exchange {
 public:
  // `request` has its type and bindings; the exchange gives it its id.
  CommunityExchange(const CommunitySetup& setup, const Pdu& request);

 private:
  void begin(Clock::time_point now) override;
  void receive(const uint8_t* data, size_t length, Clock::time_point now) override;
  Status rebuild_for_retry(Clock::time_point now) override;

  CommunityRequest m_request;
};

}  // namespace snmp
