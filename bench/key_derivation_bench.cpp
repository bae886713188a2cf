// Password to key (1 MiB of the repeated password through the hash) for
// both auth protocols, key localisation, and the raw cost of hashing the
// expansion in chunks of several sizes: the figures behind the choice of
// chunk length in password_to_key.
#include <benchmark/benchmark.h>
#include <nettle/md5.h>
#include <nettle/nettle-meta.h>
#include <nettle/sha1.h>

#include <cstring>
#include <vector>

#include "snmp/usm/auth/auth_protocol.h"

namespace {

constexpr char kPassword[] = "bench-auth-pass";
constexpr size_t kExpansionLength = 1048576;
const uint8_t kEngineId[] = {0x80, 0x00, 0x1f, 0x88, 0x80, 0xaa,
                             0xbb, 0xcc, 0xdd, 0xee, 0xff, 0x00};

const snmp::AuthProtocol& protocol(int code) { return *snmp::find_auth_protocol(code); }

void BM_PasswordToKey(benchmark::State& state) {
  const snmp::AuthProtocol& auth = protocol(static_cast<int>(state.range(0)));
  const auto* password = reinterpret_cast<const uint8_t*>(kPassword);
  for (auto _ : state) {
    snmp::Bytes ku = auth.password_to_key(password, sizeof kPassword - 1);
    benchmark::DoNotOptimize(ku.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kExpansionLength));
  state.SetLabel(auth.name());
}
BENCHMARK(BM_PasswordToKey)
    ->Arg(snmp::kAuthMd5)
    ->Arg(snmp::kAuthSha)
    ->Unit(benchmark::kMillisecond);

void BM_LocalizeKey(benchmark::State& state) {
  const snmp::AuthProtocol& auth = protocol(static_cast<int>(state.range(0)));
  const snmp::Bytes ku(auth.key_length(), 0x5a);
  for (auto _ : state) {
    snmp::Bytes kul = auth.localize_key(ku, kEngineId, sizeof kEngineId);
    benchmark::DoNotOptimize(kul.data());
  }
  state.SetLabel(auth.name());
}
BENCHMARK(BM_LocalizeKey)->Arg(snmp::kAuthMd5)->Arg(snmp::kAuthSha);

// The expansion through Nettle directly, fed in chunks of whole copies of
// the password of about range(1) octets; range(0) 0 is MD5, 1 is SHA-1.
void BM_ExpansionChunk(benchmark::State& state) {
  const nettle_hash& hash = state.range(0) == 0 ? nettle_md5 : nettle_sha1;
  const size_t length = sizeof kPassword - 1;
  const size_t copies = static_cast<size_t>(state.range(1)) / length;
  std::vector<uint8_t> pattern(copies * length);
  for (size_t copy = 0; copy < copies; ++copy) {
    std::memcpy(pattern.data() + copy * length, kPassword, length);
  }
  union {
    md5_ctx md5;
    sha1_ctx sha1;
  } context;
  uint8_t digest[SHA1_DIGEST_SIZE];
  for (auto _ : state) {
    hash.init(&context);
    for (size_t hashed = 0; hashed < kExpansionLength;) {
      const size_t chunk = std::min(pattern.size(), kExpansionLength - hashed);
      hash.update(&context, chunk, pattern.data());
      hashed += chunk;
    }
    hash.digest(&context, hash.digest_size, digest);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kExpansionLength));
  state.SetLabel(hash.name);
}
BENCHMARK(BM_ExpansionChunk)
    ->ArgsProduct({{0, 1}, {64, 512, 4096, 65536}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
