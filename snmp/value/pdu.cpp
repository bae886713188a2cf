/*
 * Appends bindings by copy and reads them back through a bounds-checked index.
 */
#include "snmp/value/pdu.h"

Pdu& Pdu::operator+=(const Vb& vb) {
  m_vbs.push_back(vb);
  return *this;
}

bool Pdu::get_vb(Vb& vb, int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_vbs.size()) return false;
  vb = m_vbs[static_cast<size_t>(index)];
  return true;
}
