// Target lines prepared on the preparer's threads: each comes back once, with
// its number, its target and the single run's messages; a line's options
// override the command line's of the same name.
#include "fleet/line_preparer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace fleet {
namespace {

// Has no -r, since the target comes from each line. The other options are complete, so a line
// holding nothing but an address already makes a valid request.
const std::vector<std::string> kCommandLine = {"-v:2c", "-c:public-rw", "-o:1.3.6.1.2.1.1.5.0",
                                               "-val:from the command line"};

TargetLine Line(uint64_t number, const std::string& text) {
  TargetLine line;
  line.number = number;
  line.text = text;
  return line;
}

// Reads the value from the first binding of the finished request and not from the settings, so it
// shows what would be sent.
std::string ValueOf(const PreparedTarget& target) {
  Vb vb;
  target.pdu.get_vb(vb, 0);
  return vb.get_printable_value();
}

TEST(LinePreparer, EveryLineComesBackOnceWithItsOwnOutcome) {
  // Lines are added with a sequence from 0 and a line number from 1, and both must come back
  // unchanged.
  LinePreparer preparer(kCommandLine, 4);
  constexpr uint64_t kLines = 400;
  for (uint64_t i = 0; i < kLines; ++i) {
    const std::string host = "192.0.2." + std::to_string(i % 250 + 1);
    // Every fourth line carries an invalid version, giving 100 refused and 300 ready among the
    // 400. The host number wraps after 250, so sequence 250 has the address of sequence 0 again,
    // and only the sequence identifies a line.
    preparer.Add(i, Line(i + 1, i % 4 == 3 ? host + " -v:7"
                                           : host + " -val:\"value " + std::to_string(i) + "\""));
  }
  // Keyed by sequence because the lines may finish in any order; the map puts them back in order
  // for the checks.
  std::map<uint64_t, std::unique_ptr<PreparedTarget>> done;
  // A lost line makes the test fail after 30 seconds; without the limit the loop would never end.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (done.size() < kLines && std::chrono::steady_clock::now() < give_up) {
    preparer.WaitReady(10);
    // Takes until nothing is ready, because several results may be waiting after one wake-up.
    while (std::unique_ptr<PreparedTarget> target = preparer.Take()) {
      // Copied before the move: the order in which arguments are evaluated is unspecified, so
      // reading it from target inside the call could hit a pointer already emptied. A false
      // .second from emplace means the line came back twice.
      const uint64_t sequence = target->sequence;
      EXPECT_TRUE(done.emplace(sequence, std::move(target)).second) << sequence;
    }
  }
  ASSERT_EQ(done.size(), kLines);
  EXPECT_EQ(preparer.Pending(), 0u);
  for (const auto& [sequence, target] : done) {
    EXPECT_EQ(target->line, sequence + 1);
    EXPECT_EQ(target->target, "192.0.2." + std::to_string(sequence % 250 + 1));
    if (sequence % 4 == 3) {
      EXPECT_FALSE(target->ready);
      EXPECT_EQ(target->exit_code, 1);
      EXPECT_EQ(target->text, "%Invalid parameter: SNMP Version (-v). Possible: 1, 2c, or 3.\n");
    } else {
      // Fatal, since a line that is not ready has no request from which ValueOf could read.
      ASSERT_TRUE(target->ready) << target->text;
      EXPECT_EQ(target->text, "");
      EXPECT_EQ(ValueOf(*target), "value " + std::to_string(sequence));
      EXPECT_EQ(target->settings.m_community, "public-rw");
    }
  }
}

struct OverrideCase {
  const char* label;
  std::string line;
  bool ready;
  std::string text;   // what the checks printed
  size_t bindings;    // in the request
  std::string value;  // of the first binding
};

class LineOverrides : public ::testing::TestWithParam<OverrideCase> {};

TEST_P(LineOverrides, TheLineDecidesWhereItGivesAnOption) {
  const OverrideCase& c = GetParam();
  const std::unique_ptr<PreparedTarget> target =
      LinePreparer::PrepareLine(kCommandLine, 0, Line(7, c.line));
  EXPECT_EQ(target->ready, c.ready);
  EXPECT_EQ(target->text, c.text);
  // For a refused line only the flag and the message count; the binding fields of such rows are
  // not looked at.
  if (!c.ready) return;
  EXPECT_EQ(target->bindings.size(), c.bindings);
  EXPECT_EQ(ValueOf(*target), c.value);
}

// -VAL shows that option names match in any case. A -vb in the line displaces both -o and -val of
// the command line, leaving one binding with value 5. An unknown word costs a warning and the line
// stays ready, while port 0 or an open quote refuses it.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineOverrides,
    ::testing::Values(
        OverrideCase{"command_line_value", "192.0.2.1", true, "", 1, "from the command line"},
        OverrideCase{"line_value", "192.0.2.1 -VAL:mine", true, "", 1, "mine"},
        // Given once on the command line and once in the line: not a repetition.
        OverrideCase{"line_version", "192.0.2.1 -v:1", true, "", 1, "from the command line"},
        OverrideCase{"line_bindings_replace_o_and_val", "192.0.2.1 -vb:1.3.6.1.2.1.1.6.0=int:5",
                     true, "", 1, "5"},
        OverrideCase{"word_dropped", "192.0.2.1 -nonsense", true,
                     "%Wrong parameter (will be ignored): -nonsense\n", 1, "from the command line"},
        OverrideCase{"port_zero", "192.0.2.1:0", false,
                     "%Invalid parameter: name or address of remote host (-r).\n", 0, ""},
        OverrideCase{"open_quote", "192.0.2.1 -val:\"open", false,
                     "%Invalid target line: a quote (\") is not closed.\n", 0, ""}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace fleet
