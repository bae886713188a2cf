/*
 * Turns text into addresses and interface indexes, and addresses back into text, through the
 * system's own calls. ParseNumericAddress and IsOtherNumericForm judge text without a name query,
 * so a caller can try them before ResolveHostName, which may block.
 */
#include "platform/name_lookup.h"

#include <cstdlib>
#include <cstring>

#include "platform/sockets/system_sockets.h"

namespace platform {
namespace {

void SetAddress(HostAddress& address, bool ipv6, const void* octets) {
  // Clears the old value first, so an IPv4 result has zeros in octets 4 to 15 and no zone.
  address = HostAddress{};
  address.ipv6 = ipv6;
  std::memcpy(address.octets, octets, ipv6 ? 16 : 4);
}

}  // namespace

bool ParseNumericAddress(const char* text, HostAddress& address) {
  uint8_t octets[16];
  if (inet_pton(AF_INET, text, octets) == 1) {
    SetAddress(address, false, octets);
    return true;
  }
  if (inet_pton(AF_INET6, text, octets) == 1) {
    SetAddress(address, true, octets);
    return true;
  }
  return false;
}

bool IsOtherNumericForm(const char* text) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_flags = AI_NUMERICHOST;
  addrinfo* results = nullptr;
  if (getaddrinfo(text, nullptr, &hints, &results) != 0) return false;
  freeaddrinfo(results);
  return true;
}

bool ResolveHostName(const char* name, HostAddress& address) {
#ifdef VARPOKE_LOOPBACK_NAMES_ONLY
  // Fuzzing builds feed arbitrary names here: none of them may reach a name server.
  if (std::strcmp(name, "localhost") != 0) return false;
#endif
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // Naming one socket type keeps the list from repeating an address for each type.
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* results = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &results) != 0) return false;
  const addrinfo* first_v6 = nullptr;
  bool found = false;
  for (const addrinfo* entry = results; entry != nullptr; entry = entry->ai_next) {
    if (entry->ai_family == AF_INET) {
      SetAddress(address, false, &reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr);
      found = true;
      break;
    }
    // Remembered while the search for IPv4 goes on; it points into results, so the list is freed
    // after its use.
    if (entry->ai_family == AF_INET6 && first_v6 == nullptr) first_v6 = entry;
  }
  if (!found && first_v6 != nullptr) {
    SetAddress(address, true, &reinterpret_cast<const sockaddr_in6*>(first_v6->ai_addr)->sin6_addr);
    found = true;
  }
  freeaddrinfo(results);
  return found;
}

bool FindInterface(const char* name, uint32_t& index) {
  // The name is tried first, so an interface named "2" wins over the one with index 2.
  index = if_nametoindex(name);
  if (index != 0) return true;
  // A number names the interface of that index, when it exists.
  char* end = nullptr;
  const unsigned long number = std::strtoul(name, &end, 10);
  // strtoul takes leading blanks and signs, so the first character must be a digit, which also
  // rejects empty text. The range check comes before the narrowing cast, or 4294967298 could
  // become 2.
  if (*name < '0' || *name > '9' || *end != '\0' || number == 0 || number > 0xFFFFFFFFul) {
    return false;
  }
  char found[kInterfaceNameCapacity];
  if (if_indextoname(static_cast<unsigned>(number), found) == nullptr) return false;
  index = static_cast<uint32_t>(number);
  return true;
}

std::string FormatAddress(const HostAddress& address) {
  // Sized for the longest IPv6 text, so IPv4 fits as well; the zone is not part of the result.
  char text[INET6_ADDRSTRLEN];
  // Older Windows headers take a non-const source.
  HostAddress copy = address;
  if (inet_ntop(copy.ipv6 ? AF_INET6 : AF_INET, copy.octets, text, sizeof text) == nullptr) {
    return std::string();
  }
  return text;
}

}  // namespace platform
