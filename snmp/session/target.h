// Targets: where a request goes and how - SnmpTarget (version, time-out,
// retries), CTarget (communities, v1/v2c) and UTarget (user-based, v3).
#pragma once

#include <cstdint>

#include "snmp/value/address.h"
#include "snmp/value/octet_str.h"

// The numbers of the message's version field, in which SNMPv3 is 3 and not 2; request_community
// passes them on unchanged.
inline constexpr int version1 = 0;
inline constexpr int version2c = 1;
inline constexpr int version3 = 3;

// Polymorphic because Snmp finds the kind of target by dynamic_cast. The address is fixed at
// construction; the rest can be changed between requests.
class SnmpTarget {
 public:
  explicit SnmpTarget(const UdpAddress& address) : m_address(address) {}
  virtual ~SnmpTarget() = default;

  // Takes any number; an unknown one is refused only when a request is made.
  void set_version(int version) { m_version = version; }
  int get_version() const { return m_version; }
  void set_retry(int retries) { m_retries = retries < 0 ? 0 : retries; }
  int get_retry() const { return m_retries; }
  // Time-out of each transmission in hundredths of a second.
  void set_timeout(unsigned long hundredths) { m_timeout = hundredths; }
  unsigned long get_timeout() const { return m_timeout; }
  const UdpAddress& get_address() const { return m_address; }
  bool valid() const { return m_address.valid(); }

 private:
  UdpAddress m_address;
  int m_version = version1;
  int m_retries = 1;
  // One second per transmission; with the default single retry, an unanswered request gives up
  // after about two.
  unsigned long m_timeout = 100;
};

// Starts as version 1, so v2c needs set_version(version2c). A Set goes out with the write
// community, a Get with the read community.
class CTarget : public SnmpTarget {
 public:
  explicit CTarget(const UdpAddress& address) : SnmpTarget(address) {}
  void set_readcommunity(const OctetStr& community) { m_read = community; }
  void set_writecommunity(const OctetStr& community) { m_write = community; }
  const OctetStr& get_readcommunity() const { return m_read; }
  const OctetStr& get_writecommunity() const { return m_write; }

 private:
  OctetStr m_read{"public"};
  OctetStr m_write{"public"};
};

class UTarget : public SnmpTarget {
 public:
  // The base starts at version1, with which Snmp would look for a CTarget and refuse this one.
  explicit UTarget(const UdpAddress& address) : SnmpTarget(address) { set_version(version3); }
  void set_security_model(int model) { m_security_model = model; }
  int get_security_model() const { return m_security_model; }
  void set_security_name(const OctetStr& name) { m_security_name = name; }
  const OctetStr& get_security_name() const { return m_security_name; }
  // The agent's authoritative engine ID; empty means "discover it".
  void set_engine_id(const OctetStr& engine_id) { m_engine_id = engine_id; }
  const OctetStr& get_engine_id() const { return m_engine_id; }

 private:
  int m_security_model = 3;  // USM
  OctetStr m_security_name;
  OctetStr m_engine_id;
};
