// Runs of the built tool that end before the SET exchange: which lines a
// user sees, in which order, and the exit code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/process_runner.h"

namespace {

using test_support::ProcessOptions;
using test_support::RunVarpoke;
using test_support::StdoutMode;
using Texts = std::vector<std::string>;

// Ends in a blank line, so it can be joined directly with the messages that follow. The cases
// expect it first in the output unless a bare -q or /Q is among the arguments.
const std::string kBanner =
    "Varpoke v1.01 - (c) 2026 the varpoke developers\n"
    "[ More useful network tools on https://varpoke.example.org ]\n\n";
const std::string kMissingR =
    "%Obligatory parameter 'r' is missed. (Name or address of remote host)\n";
const std::string kMissingO = "%Obligatory parameter 'o' is missed. (Object ID of SNMP variable)\n";
const std::string kMissingVal = "%Obligatory parameter 'val' is missed. (Value of SNMP variable)\n";

struct RunCase {
  const char* label;
  Texts arguments;
  std::string output;
  int exit_code;
};

// A complete set of obligatory parameters with valid values, so that in a case built on it only
// the added options can be at fault.
const Texts kTarget = {"-r:127.0.0.1", "-o:.1.3.6.1.2.1.1.5.0", "-val:lab"};

// Works on a copy, so kTarget stays the same for every case that starts from it.
Texts With(Texts extra) {
  Texts all = kTarget;
  all.insert(all.end(), extra.begin(), extra.end());
  return all;
}

// Missing parameters are all listed and end the run before any value is checked, which is why -p:0
// goes unmentioned there. Value checks stop at the first failure, taken in order of option name
// and not of typing: with -v:4 -t:601 only -t is reported, since "t" sorts before "v", and with
// -t:601 -rt:11 only -rt. Warnings about wrong parameters come before both and keep the order and
// spelling of the command line.
const RunCase kCases[] = {
    {"all obligatory missing, in registration order",
     {"-p:0"},
     kBanner + kMissingR + kMissingO + kMissingVal,
     1},
    {"missing value hides the bad port",
     {"-p:0", "-r:127.0.0.1", "-o:1.3.6.1"},
     kBanner + kMissingVal,
     1},
    {"o sorts before p",
     {"-o:abc", "-p:0", "-r:127.0.0.1", "-val:x"},
     kBanner + "%Invalid parameter: object identifier (OID) (-o). Example: .1.3.6.1.2.1.1.1.0\n",
     1},
    {"t sorts before v", With({"-v:4", "-t:601"}),
     kBanner + "%Invalid parameter: SNMP timeout (-t). Must be number 1-600.\n", 1},
    {"rt sorts before t", With({"-t:601", "-rt:11"}),
     kBanner + "%Invalid parameter: SNMP retries (-rt). Must be number 0-10.\n", 1},
    {"port limit", With({"-p:65536"}),
     kBanner + "%Invalid parameter: remote port (-p). Must be number 1-65535.\n", 1},
    {"bad host",
     {"-r:300.1.1.1", "-o:1.3.6.1", "-val:x"},
     kBanner + "%Invalid parameter: name or address of remote host (-r).\n",
     1},
    {"engine id not hex", With({"-v:3", "-ei:a1b"}),
     kBanner + "%Invalid parameter: engine ID (-ei). Format: hexadecimal string.\n", 1},
    {"privacy without version 3", With({"-ap:md5", "-pp:des"}),
     kBanner + "%Invalid parameter: privacy protocol (-pp) needs SNMP version 3 (-v:3) and an "
               "authentication protocol (-ap).\n",
     1},
    {"authentication without version 3", With({"-v:2c", "-ap:sha", "-aw:secret-words"}),
     kBanner + "%Invalid parameter: authentication protocol (-ap) needs SNMP version 3 (-v:3).\n",
     1},
    {"warnings in command-line order, empty argument included",
     {"", "-Z:1", "-q:", "-?", "-r:"},
     kBanner +
         "%Wrong parameter (will be ignored): \n"
         "%Wrong parameter (will be ignored): -Z:1\n"
         "%Wrong parameter (will be ignored): -q:\n"
         "%Wrong parameter (will be ignored): -?\n"
         "%Wrong parameter (will be ignored): -r:\n" +
         kMissingR + kMissingO + kMissingVal,
     1},
    {"quiet keeps warnings and errors",
     {"-q", "-x:1", "-p:0", "-r:127.0.0.1", "-o:1.3.6.1", "-val:x"},
     "%Wrong parameter (will be ignored): -x:1\n"
     "%Invalid parameter: remote port (-p). Must be number 1-65535.\n",
     1},
    {"quiet, missing parameter", {"/Q", "-q", "-r:127.0.0.1", "-o:1.3.6.1"}, kMissingVal, 1},
};

TEST(ToolRun, LinesAndExitCodes) {
  // All cases run in one test, so each check adds the label to show which one failed.
  for (const RunCase& c : kCases) {
    const auto result = RunVarpoke(c.arguments);
    EXPECT_EQ(result.output, c.output) << c.label;
    EXPECT_EQ(result.exit_code, c.exit_code) << c.label;
    // Messages, errors included, are expected on standard output; standard error stays empty.
    EXPECT_EQ(result.errors, "") << c.label;
  }
}

TEST(ToolRun, HelpSpellingsAnswerZeroAndNoArgumentsOne) {
  const auto no_arguments = RunVarpoke({});
  EXPECT_EQ(no_arguments.exit_code, 1);
  for (const char* spelling : {"-?", "/?", "-h", "/h", "-H", "/H"}) {
    // The host is invalid on purpose: a help spelling in first place must win over it. The same -?
    // in fourth place in kCases is only a wrong parameter.
    const auto result = RunVarpoke({spelling, "-r:300.1.1.1"});
    EXPECT_EQ(result.exit_code, 0) << spelling;
    // Help and a run without arguments print the same text and differ only in the exit code.
    EXPECT_EQ(result.output, no_arguments.output) << spelling;
  }
}

TEST(ToolRun, WithoutStandardOutputTheExitCodeStillTells) {
  ProcessOptions closed;
  closed.stdout_mode = StdoutMode::kClosed;
  EXPECT_EQ(RunVarpoke({}, closed).exit_code, 1);
  EXPECT_EQ(RunVarpoke({"-h"}, closed).exit_code, 0);
  const auto failed = RunVarpoke({"-p:0", "-r:127.0.0.1", "-o:1.3.6.1", "-val:x"}, closed);
  EXPECT_EQ(failed.exit_code, 1);
  // Zero here means the process exited by itself and was not ended by a signal when its output
  // could not be written.
  EXPECT_EQ(failed.signal, 0);
  EXPECT_EQ(failed.errors, "");
}

}  // namespace
