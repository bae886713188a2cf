// Address text and host names: numeric parsing and printing, and the
// blocking look-up of a name.
#pragma once

#include <string>

#include "platform/network_address.h"

namespace platform {

// Canonical numeric text: dotted-quad IPv4 ("10.0.0.1") or IPv6 ("::1").
// No look-up; false when the text is neither.
bool ParseNumericAddress(const char* text, HostAddress& address);

// Whether the system's resolver would read the text as a number of some other
// form ("10.1", "0x7f.1", "fe80::1%lo"): neither canonical nor a name.
bool IsOtherNumericForm(const char* text);

// Resolves a host name, blocking: its first IPv4 address, else its first IPv6
// address. False when the name is unknown.
bool ResolveHostName(const char* name, HostAddress& address);

// The index of a network interface named by its name ("eth0") or its
// number ("2"), for the zone of an IPv6 address; false when there is none.
bool FindInterface(const char* name, uint32_t& index);

// The canonical text of an address ("10.0.0.1", "::1"); empty on failure.
std::string FormatAddress(const HostAddress& address);

}  // namespace platform
