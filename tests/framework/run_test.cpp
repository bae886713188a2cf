// CDovrel::Run and ValidateParameters driven in-process: the order of the
// hooks, what each path prints, the exit codes, and the socket layer around
// the run (through the platform's test seam).
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/socket_layer.h"
#include "support/recording_tool.h"
#include "support/stdout_capture.h"
#include "support/system_error_sample.h"

namespace {

using test_support::CaptureStdout;
using test_support::RecordingTool;
using Texts = std::vector<std::string>;

// Compared character by character in most tests here, so a change to the tool's banner must be
// made here too.
const char kBanner[] =
    "Probe v2.5 - (c) 2026 the varpoke developers\n"
    "[ More useful network tools on https://varpoke.example.org ]\n\n";

// The socket routines below capture nothing and reach these as globals. SetUp zeroes them, so the
// counts belong to one test, though they add up over several runs within it.
int g_startups = 0;
int g_cleanups = 0;
int g_startupError = 0;

class RunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_startups = g_cleanups = g_startupError = 0;
    platform::SocketLayerRoutines routines;
    routines.startup = [] {
      ++g_startups;
      return g_startupError;
    };
    routines.cleanup = [] { ++g_cleanups; };
    platform::SetSocketLayerRoutines(routines);
  }
  // Without this the counting routines would stay installed for whatever test runs next in the
  // process.
  void TearDown() override { platform::SetSocketLayerRoutines({}); }

  // r and o obligatory (that order), t with a default, q the quiet flag.
  static RecordingTool::Registration Registry() {
    return {{{"r", true}, {"o", true}, {"t", true}, {"q", false}, {"val", true}},
            {{"r", "Remote host"}, {"o", "Object"}},
            {{"t", "5"}}};
  }

  // Runs a fresh tool; `prepare` adjusts it first.
  template <typename Prepare>
  void RunTool(const Texts& arguments, Prepare prepare) {
    // The tool lives only inside the capture, so its results are copied out before it is
    // destroyed. `prepare` comes after the standard registration and can therefore replace it with
    // its own call to Register.
    output = CaptureStdout([&] {
      RecordingTool tool;
      tool.Register(Registry());
      prepare(tool);
      exit_code = tool.RunWith(arguments);
      calls = tool.calls;
      quiet = tool.m_quiet;
    });
  }
  void RunTool(const Texts& arguments) {
    RunTool(arguments, [](RecordingTool&) {});
  }

  std::string output;
  // No test expects -1, so a run that never got as far as an exit code cannot pass for a good one.
  int exit_code = -1;
  Texts calls;
  bool quiet = false;
};

TEST_F(RunTest, ShortCommandLinePrintsHelpAndStopsBeforeEverything) {
  RunTool({});
  EXPECT_EQ(exit_code, 1);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(g_startups, 0);
  // With position 0, rfind can match only at the very start, so this asks whether the output
  // begins with the banner, whatever help text follows.
  EXPECT_EQ(output.rfind(kBanner, 0), 0u) << output;

  // Below the minimum, even a help request answers 1.
  RunTool({"-?"}, [](RecordingTool& tool) { tool.m_minArgs = 3; });
  EXPECT_EQ(exit_code, 1);
  EXPECT_EQ(g_startups, 0);
}

TEST_F(RunTest, HelpRequestOnlyAsFirstArgument) {
  for (const char* spelling : {"-?", "/?", "-h", "/h", "-H", "/H"}) {
    // The unknown "-x" would be reported if the arguments were still examined; its absence below
    // shows that help ends the run first.
    RunTool({spelling, "-x"});
    EXPECT_EQ(exit_code, 0) << spelling;
    EXPECT_TRUE(calls.empty()) << spelling;
    EXPECT_EQ(output.find("Wrong parameter"), std::string::npos) << spelling;
  }
  EXPECT_EQ(g_startups, 0);

  // Near misses are ordinary wrong parameters. The run still answers 0 because both obligatory
  // names are given.
  for (const char* not_help : {"-help", "-?x", "--?", "?", "-"}) {
    RunTool({not_help, "-r:h", "-o:1"});
    EXPECT_EQ(exit_code, 0) << not_help;
    EXPECT_NE(output.find(std::string("%Wrong parameter (will be ignored): ") + not_help + "\n"),
              std::string::npos)
        << not_help;
  }

  RunTool({"-r:h", "-?", "-o:1"});
  EXPECT_EQ(exit_code, 0);
  EXPECT_EQ(output, std::string(kBanner) + "%Wrong parameter (will be ignored): -?\n");
}

TEST_F(RunTest, FullSequenceInOrder) {
  // The 7 differs from the 0, 1 and 2 seen in the other tests, so it can only come from Execute.
  // The rejected "-x" does not stop the run, and t is checked with its default 5 although it was
  // not given.
  RunTool({"-o:1", "-r:h", "-x"}, [](RecordingTool& tool) { tool.execute_result = 7; });
  EXPECT_EQ(exit_code, 7);  // whatever Execute answers
  EXPECT_EQ(calls, (Texts{"DefineParameters", "OnParametersParsed", "PreCheck", "check o=1",
                          "check r=h", "check t=5", "PostCheck", "Execute"}));
  EXPECT_EQ(output, std::string(kBanner) + "%Wrong parameter (will be ignored): -x\n");
  EXPECT_EQ(g_startups, 1);
  EXPECT_EQ(g_cleanups, 1);
}

// Startup comes before the banner, the hooks and the report on "-x", so none of them leaves a
// trace. The exit code is 2, apart from the 1 used for bad parameters.
TEST_F(RunTest, SocketStartupFailureIsTheOnlyLine) {
  struct Case {
    int code;
    std::string expected;
  };
  // The text is taken from the running system, since its wording differs between platforms.
  const test_support::SystemErrorSample no_memory = test_support::OutOfMemoryError();
  const Case cases[] = {
      {10091, "%Failed to initialize Windows Sockets. Error code: 10091\n"},  // no system text
      {-3, "%Failed to initialize Windows Sockets. Error code: -3\n"},
      {no_memory.code, "%Failed to initialize Windows Sockets: " + no_memory.text + "\n"},
  };
  for (const Case& c : cases) {
    g_startupError = c.code;
    RunTool({"-r:h", "-x"});
    EXPECT_EQ(exit_code, 2);
    EXPECT_EQ(output, c.expected);
    EXPECT_TRUE(calls.empty());
  }
  // A startup that failed must not be paired with a cleanup, in any of the three runs.
  EXPECT_EQ(g_cleanups, 0);
}

// The tool is set to reject t, so a check of "-t:0" would show up; the calls end before even
// PreCheck. The missing names are listed in the order of registration, r before o, not by name.
TEST_F(RunTest, MissingObligatoryParametersAllReportedBeforeAnyCheck) {
  RunTool({"-x:1", "-t:0"}, [](RecordingTool& tool) { tool.rejected = {"t"}; });
  EXPECT_EQ(exit_code, 1);
  EXPECT_EQ(output, std::string(kBanner) +
                        "%Wrong parameter (will be ignored): -x:1\n"
                        "%Obligatory parameter 'r' is missed. (Remote host)\n"
                        "%Obligatory parameter 'o' is missed. (Object)\n");
  EXPECT_EQ(calls, (Texts{"DefineParameters", "OnParametersParsed"}));
  EXPECT_EQ(g_cleanups, 1);  // released on the failure path too
}

// Checks go by name: o passes, r is rejected, and t, which would be rejected too, is never
// reached.
TEST_F(RunTest, FirstRejectedCheckInNameOrderEndsValidation) {
  RunTool({"-val:x", "-t:9", "-r:h", "-o:1"}, [](RecordingTool& tool) {
    tool.rejected = {"r", "t"};
  });
  EXPECT_EQ(exit_code, 1);
  EXPECT_EQ(output, std::string(kBanner) + "rejected r\n");
  EXPECT_EQ(calls, (Texts{"DefineParameters", "OnParametersParsed", "PreCheck", "check o=1",
                          "check r=h"}));
  EXPECT_EQ(g_cleanups, 1);
}

// By name alone m would come first, yet it is checked after o and r, with its values in
// command-line order: [2,1].
TEST_F(RunTest, RepeatableParameterCheckedAsOneListAfterTheOthers) {
  RunTool({"-m:2", "-r:h", "-m:1", "-o:1"}, [](RecordingTool& tool) {
    tool.repeatable = {"m"};
    // This second Register replaces the standard one: the default for t is gone, so no "check t=5"
    // appears.
    tool.Register({{{"r", true}, {"o", true}, {"m", true}}, {{"r", "Remote host"}}, {}});
  });
  EXPECT_EQ(exit_code, 0);
  EXPECT_EQ(calls, (Texts{"DefineParameters", "OnParametersParsed", "PreCheck", "check o=1",
                          "check r=h", "check m=[2,1]", "PostCheck", "Execute"}));

  // A rejected list ends validation before PostCheck; an obligatory repeatable
  // name counts as given once it occurs.
  RunTool({"-m:2", "-o:1"}, [](RecordingTool& tool) {
    tool.repeatable = {"m"};
    tool.rejected = {"m"};
    tool.Register({{{"o", true}, {"m", true}}, {{"m", "More"}}, {}});
  });
  EXPECT_EQ(exit_code, 1);
  EXPECT_EQ(output, std::string(kBanner) + "rejected m\n");
  EXPECT_EQ(calls.back(), "check m=[2]");
}

// A hook that answers false is the last call recorded, so Execute is not reached in either run.
TEST_F(RunTest, PreAndPostCheckCanStopTheRun) {
  RunTool({"-r:h", "-o:1"}, [](RecordingTool& tool) { tool.pre_check_answer = false; });
  EXPECT_EQ(exit_code, 1);
  EXPECT_EQ(calls.back(), "PreCheck");

  RunTool({"-r:h", "-o:1"}, [](RecordingTool& tool) { tool.post_check_answer = false; });
  EXPECT_EQ(exit_code, 1);
  EXPECT_EQ(calls.back(), "PostCheck");
}

TEST_F(RunTest, DefaultsNeverReplaceGivenValues) {
  // An obligatory name with a default is never missing; an empty given value stays.
  auto with_default_for_r = [](RecordingTool& tool) {
    auto registry = Registry();
    registry.defaults.emplace_back("r", "fallback");
    tool.Register(registry);
  };
  RunTool({"-o:1"}, with_default_for_r);
  EXPECT_EQ(exit_code, 0);
  // The checks start at index 3, after DefineParameters, OnParametersParsed and PreCheck.
  EXPECT_EQ(calls[3], "check o=1");
  EXPECT_EQ(calls[4], "check r=fallback");

  // A bare "-r" or "-t" is a given, empty value, so neither "fallback" nor "5" takes its place.
  RunTool({"-o:1", "-r", "-t"}, with_default_for_r);
  EXPECT_EQ(calls[4], "check r=");
  EXPECT_EQ(calls[5], "check t=");
}

// Each quiet run leaves out r and adds "-x" on purpose, so that there are messages which must
// still appear. In the last run "-q:" is a rejected flag, which leaves quiet mode off and the
// banner on.
TEST_F(RunTest, QuietModeSilencesTheBannerOnly) {
  for (const Texts& arguments : {Texts{"-q"}, Texts{"/Q"}, Texts{"-q", "-q"}}) {
    Texts full = arguments;
    full.insert(full.end(), {"-x", "-o:1"});
    RunTool(full);
    EXPECT_TRUE(quiet);
    EXPECT_EQ(output,
              "%Wrong parameter (will be ignored): -x\n"
              "%Obligatory parameter 'r' is missed. (Remote host)\n");
  }
  RunTool({"-q:", "-r:h", "-o:1"});
  EXPECT_FALSE(quiet);
  EXPECT_EQ(output, std::string(kBanner) + "%Wrong parameter (will be ignored): -q:\n");
}

// Bypasses RunTool, which would register its own names. The recorded check reads name=value, and
// here both sides are empty; "-r:1" is unknown to this registration.
TEST_F(RunTest, PlaceholderRegistrationGivesOneExtraCheck) {
  output = CaptureStdout([&] {
    RecordingTool tool;  // keeps the base's DefineParameters
    exit_code = tool.RunWith({"-r:1"});
    calls = tool.calls;
  });
  EXPECT_EQ(exit_code, 0);
  EXPECT_EQ(output, std::string(kBanner) + "%Wrong parameter (will be ignored): -r:1\n");
  EXPECT_EQ(calls, (Texts{"DefineParameters", "OnParametersParsed", "PreCheck",
                          "check =", "PostCheck", "Execute"}));
}

// Code 0 prints the message alone, a code the system can explain adds its text, and others add the
// number.
TEST(ReportError, LineWithSystemTextOrCode) {
  struct Case {
    const char* message;
    int code;
    std::string expected;
  };
  const test_support::SystemErrorSample not_found = test_support::FileNotFoundError();
  const Case cases[] = {
      {"%Plain", 0, "%Plain\n"},
      {"%50% done %s", 0, "%50% done %s\n"},  // printed as data
      {"%Open", not_found.code, "%Open: " + not_found.text + "\n"},
      {"%Open", 123456, "%Open. Error code: 123456\n"},
      {"%Open", -1, "%Open. Error code: -1\n"},
  };
  for (const Case& c : cases) {
    const std::string printed = CaptureStdout([&] {
      RecordingTool tool;
      tool.ReportError(c.message, c.code);
    });
    EXPECT_EQ(printed, c.expected) << c.code;
  }
}

}  // namespace
