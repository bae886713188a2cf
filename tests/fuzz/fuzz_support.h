// What the fuzz targets share: a check that stops the run with a message
// (libFuzzer then saves the input), and comparisons of decoded objects.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "snmp/value/pdu.h"
#include "snmp/value/vb.h"

namespace fuzz {

// Aborts when an invariant does not hold, so that the input is kept.
inline void require(bool holds, const char* invariant) {
  if (holds) return;
  fprintf(stderr, "invariant broken: %s\n", invariant);
  abort();
}

inline bool same_value(const Vb& a, const Vb& b) {
  if (a.has_value() != b.has_value() || a.get_syntax() != b.get_syntax()) return false;
  if (!a.has_value()) return true;
  const SmiValue& x = a.value();
  const SmiValue& y = b.value();
  return x.integer == y.integer && x.counter64 == y.counter64 && x.octets == y.octets &&
         x.oid == y.oid && a.get_printable_value() == b.get_printable_value();
}

// Type, ids, error fields and every binding.
inline bool same_pdu(const Pdu& a, const Pdu& b) {
  if (a.get_type() != b.get_type() || a.get_request_id() != b.get_request_id() ||
      a.get_error_status() != b.get_error_status() || a.get_error_index() != b.get_error_index() ||
      a.get_vb_count() != b.get_vb_count()) {
    return false;
  }
  for (int i = 0; i < a.get_vb_count(); ++i) {
    const Vb& x = a.vbs()[static_cast<size_t>(i)];
    const Vb& y = b.vbs()[static_cast<size_t>(i)];
    if (x.get_oid() != y.get_oid() || !same_value(x, y)) return false;
  }
  return true;
}

// Every binding of a decoded PDU can be shown and sent again.
inline void require_printable_bindings(const Pdu& pdu) {
  for (const Vb& vb : pdu.vbs()) {
    require(vb.valid(), "a decoded binding is valid");
    require(Oid(vb.get_printable_oid()) == vb.get_oid(), "an identifier reads back from its text");
    for (const char c : vb.get_printable_value()) {
      require(c >= 0x20 && c <= 0x7E, "a value shows no control character");
    }
  }
}

}  // namespace fuzz
