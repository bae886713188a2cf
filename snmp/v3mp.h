// v3MP: the SNMPv3 message processing model (RFC 3412) - the process's one
// SNMPv3 engine, with its local engine ID, boots, USM and the table of the
// remote engines it has learnt.
#pragma once

#include "snmp/octet_str.h"
#include "snmp/usm.h"

class v3MP {
 public:
  // status is snmp_status::kMpOk (-1401) on success; kEngineAlreadyExists when
  // this process has an engine already (the first one stays in charge).
  v3MP(const OctetStr& local_engine_id, unsigned int engine_boots, int& status);
  ~v3MP();
  v3MP(const v3MP&) = delete;
  v3MP& operator=(const v3MP&) = delete;

  USM* get_usm();
  const OctetStr& get_local_engine_id() const;

  // The process's engine, or nullptr.
  static v3MP* I;
};
