// The text of an additional binding, -vb:OID=TYPE:VALUE: the OID up to the
// first "=", the type keyword up to the next ":", the value is the rest (it
// may be empty and hold any character).
#pragma once

#include <string>

#include "snmp/snmp.h"

enum class BindingTextFault { kNone, kForm, kOid, kType, kValue };

// Fills `vb` with the binding the text describes (the OID may have one
// leading "."); any fault leaves it unusable and names what was wrong.
BindingTextFault ParseBindingText(const std::string& text, Vb& vb);

// The error line for a fault of the -vb at `position` (1-based) of `count`:
// the option is named as (-vb), or as (-vb #2) when several were given.
std::string BindingFaultLine(BindingTextFault fault, size_t position, size_t count);
