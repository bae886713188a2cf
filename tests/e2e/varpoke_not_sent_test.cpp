// A SET that cannot leave the machine is a local failure: the socket's
// reason and exit 2, nothing sent. Each run is made inside a network
// namespace of its own (unshare -n), which has no route at all, so that the
// documents' example addresses never reach a real network.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/varpoke_e2e.h"

namespace varpoke_e2e {
namespace {

using test_support::RunProcess;

constexpr int kExitLocalFailure = 2;
const char kUnshare[] = "/usr/bin/unshare";

ProcessResult RunWithoutNetwork(const Texts& arguments) {
  return RunProcess(kUnshare, Concat({"-n", VARPOKE_BINARY}, arguments));
}

bool CanMakeANetworkNamespace() { return RunProcess(kUnshare, {"-n", "true"}).exit_code == 0; }

struct NotSentCase {
  const char* label;
  Texts arguments;
  std::string reason;  // the system's text after the message
};

const NotSentCase kNotSentCases[] = {
    {"v2c_no_route", {"-r:10.0.0.1", "-v:2c", "-c:ops_wr12"}, "Network is unreachable"},
    {"v1_no_route", {"-r:10.0.0.1"}, "Network is unreachable"},
    // The discovery is the first datagram of a version 3 run.
    {"v3_no_route", {"-r:10.0.0.1", "-v:3", "-sn:admin"}, "Network is unreachable"},
    {"ipv6_no_address",
     {"-r:[2001:db8::7]:1161", "-v:2c", "-c:ops_wr12"},
     "Cannot assign requested address"},
};

TEST(NotSent, NoRouteIsALocalFailure) {
  if (!CanMakeANetworkNamespace()) GTEST_SKIP() << "unshare -n needs root here";
  for (const NotSentCase& c : kNotSentCases) {
    const ProcessResult run =
        RunWithoutNetwork(Concat(c.arguments, {"-t:1", "-o:1.3.6.1.2.1.1.5.0", "-val:x"}));
    EXPECT_TRUE(Outcome(run, {"%Failed to send the SET request: " + c.reason}, kExitLocalFailure))
        << c.label;
  }
}

}  // namespace
}  // namespace varpoke_e2e
