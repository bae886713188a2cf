// Pdu: an SNMP PDU with its variable bindings and its SNMPv3 scope.
#pragma once

#include <cstdint>
#include <vector>

#include "snmp/value/octet_str.h"
#include "snmp/value/vb.h"

// Plain storage: the setters check nothing and no field changes another, so the caller keeps type,
// error fields and bindings consistent.
class Pdu {
 public:
  Pdu() = default;

  // Returns the Pdu itself, so additions can be chained: (pdu += a) += b.
  Pdu& operator+=(const Vb& vb);
  int get_vb_count() const { return static_cast<int>(m_vbs.size()); }
  // Copies binding `index` into vb; false (vb unchanged) when there is none.
  bool get_vb(Vb& vb, int index) const;
  // Refers to the Pdu's own list: a later += may reallocate it, so element references must not be
  // kept across one.
  const std::vector<Vb>& vbs() const { return m_vbs; }
  // Type, request ID, error fields and scope stay as they are.
  void clear_vbs() { m_vbs.clear(); }

  void set_type(uint8_t type) { m_type = type; }
  uint8_t get_type() const { return m_type; }  // 0 until set
  void set_request_id(int32_t id) { m_request_id = id; }
  int32_t get_request_id() const { return m_request_id; }
  void set_error_status(int32_t status) { m_error_status = status; }
  int32_t get_error_status() const { return m_error_status; }
  // In SNMP this counts bindings from 1, while get_vb counts from 0: error index 2 means
  // get_vb(vb, 1).
  void set_error_index(int32_t index) { m_error_index = index; }
  int32_t get_error_index() const { return m_error_index; }

  // SNMPv3 only.
  void set_security_level(int level) { m_security_level = level; }  // 1, 2, 3
  int get_security_level() const { return m_security_level; }
  void set_context_name(const OctetStr& name) { m_context_name = name; }
  const OctetStr& get_context_name() const { return m_context_name; }
  void set_context_engine_id(const OctetStr& id) { m_context_engine_id = id; }
  const OctetStr& get_context_engine_id() const { return m_context_engine_id; }

 private:
  std::vector<Vb> m_vbs;
  uint8_t m_type = 0;
  int32_t m_request_id = 0;
  int32_t m_error_status = 0;
  int32_t m_error_index = 0;
  int m_security_level = 1;
  OctetStr m_context_name;
  OctetStr m_context_engine_id;
};
