#include "snmp/message/v3mp.h"

#include "snmp/crypto/random.h"
#include "snmp/status.h"

v3MP* v3MP::I = nullptr;

v3MP::v3MP(const OctetStr& local_engine_id, unsigned int engine_boots, snmp::Status& status)
    : m_local_engine_id(local_engine_id), m_engine_boots(engine_boots) {
  if (I != nullptr) {
    status = snmp::Status::kEngineAlreadyExists;
    return;
  }
  if (!snmp::random_u64(m_salt)) {
    status = snmp::Status::kRandomSourceFailed;
    return;
  }
  I = this;
  status = snmp::Status::kSuccess;
}

v3MP::~v3MP() {
  // A rejected second instance must not clear the first one's registration.
  if (I == this) I = nullptr;
}

USM* v3MP::get_usm() { return &m_usm; }

const OctetStr& v3MP::get_local_engine_id() const { return m_local_engine_id; }

uint64_t v3MP::next_salt() { return m_salt++; }
