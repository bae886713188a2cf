// v3MP: the SNMPv3 message processing model (RFC 3412) - the process's one
// SNMPv3 engine, with its local engine ID, boots, USM and the table of the
// remote engines it has learnt.
#pragma once

#include <cstdint>

#include "snmp/message/engine_table.h"
#include "snmp/status.h"
#include "snmp/value/octet_str.h"
#include "snmp/usm/usm.h"

class v3MP {
 public:
  // status is kSuccess; kEngineAlreadyExists when
  // this process has an engine already (the first one stays in charge);
  // kRandomSourceFailed when the system gave no randomness for the salts.
  v3MP(const OctetStr& local_engine_id, unsigned int engine_boots, snmp::Status& status);
  ~v3MP();
  v3MP(const v3MP&) = delete;
  v3MP& operator=(const v3MP&) = delete;

  USM* get_usm();
  const OctetStr& get_local_engine_id() const;
  unsigned int get_engine_boots() const { return m_engine_boots; }

  snmp::EngineTable& engine_table() { return m_engines; }
  // The salt for the next encryption: a counter that starts at a random value
  // and goes up by one for every message.
  uint64_t next_salt();

  // The process's engine, or nullptr.
  static v3MP* I;

 private:
  OctetStr m_local_engine_id;
  unsigned int m_engine_boots;
  USM m_usm;
  snmp::EngineTable m_engines;
  uint64_t m_salt = 0;
};
