// Name look-ups of the command-line fuzzer never leave the machine: this
// getaddrinfo takes the place of the C library's for the fuzzer binary. It
// answers "localhost" with 127.0.0.1 and reads every other text as a
// numeric address only, so a fuzzed host name is simply unknown.
#include <dlfcn.h>
#include <netdb.h>

#include <cstring>

namespace {

using GetAddrInfo = int (*)(const char*, const char*, const addrinfo*, addrinfo**);

GetAddrInfo library_getaddrinfo() {
  static const GetAddrInfo next = reinterpret_cast<GetAddrInfo>(dlsym(RTLD_NEXT, "getaddrinfo"));
  return next;
}

}  // namespace

extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints,
                           addrinfo** results) {
  const GetAddrInfo next = library_getaddrinfo();
  if (next == nullptr) return EAI_FAIL;
  addrinfo numeric_only{};
  if (hints != nullptr) numeric_only = *hints;
  numeric_only.ai_flags |= AI_NUMERICHOST | AI_NUMERICSERV;
  if (node != nullptr && strcmp(node, "localhost") == 0) node = "127.0.0.1";
  return next(node, service, &numeric_only, results);
}
