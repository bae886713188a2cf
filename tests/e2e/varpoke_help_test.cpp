// The full help of the built tool, compared whole: as redirected text, and
// with its colour sequences on a terminal.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "settool/varpoke.h"
#include "support/process_runner.h"
#include "support/stdout_capture.h"

namespace {

using test_support::ProcessOptions;
using test_support::RunVarpoke;
using test_support::StdoutMode;

// Three of the ANSI escape sequences that set text attributes: here bold white for the banner.
const char kBanner[] = "\033[1;37m";
// Bold yellow, for headings.
const char kHeading[] = "\033[1;33m";
// Resets all attributes, so the text after a banner or heading prints in the terminal's own
// colours.
const char kNormal[] = "\033[0m";

// The help with a marker where each colour change goes: B banner, H heading,
// N normal.
const char kMarkedHelp[] =
    "<B>Varpoke v1.01 - (c) 2026 the varpoke developers\n"
    "[ More useful network tools on https://varpoke.example.org ]\n"
    "\n"
    "<N><H>Description:\n"
    "<N>  Sets the value of the SNMP variable on any network device that supports SNMP.\n"
    "  SNMP is widely used for administration and monitoring purposes.\n"
    "<H>\n"
    "Usage: \n"
    "<N>  Varpoke.exe [-q] -r:host [-p:port] [-t:timeout] [-v:version] [-c:community]\n"
    "        [-ei:engine_id] [-sn:sec_name] [-ap:auth_proto] [-aw:auth_passwd]\n"
    "        [-pp:priv_proto] [-pw:priv_passwd] [-ce:cont_engine] [-cn:cont_name]\n"
    "        -o:var_oid -val:value [-tp:type]\n"
    "\n"
    "   -q               Quiet mode (suppress header)\n"
    "   -r:host          Name or network address (IPv4/IPv6) of remote host.\n"
    "   -p:port          SNMP port number on remote host. Default: 161\n"
    "   -t:timeout       SNMP timeout in seconds (1-600). Default: 5 \n"
    "   -v:version       SNMP version. Supported version: 1, 2c or 3. Default: 1\n"
    "   -c:community     SNMP community string for SNMP v1/v2c. Default: writeme\n"
    "   -ei:engine_id    Engine ID. Format: hexadecimal string. (SNMPv3).\n"
    "   -sn:sec_name     SNMP security name for SNMPv3.\n"
    "   -ap:auth_proto   Authentication protocol. Supported: MD5, SHA (SNMPv3).\n"
    "   -aw:auth_passwd  Authentication password (SNMPv3).\n"
    "   -pp:priv_proto   Privacy protocol. Supported: DES, IDEA, AES128, AES192,\n"
    "                    AES256, 3DES (SNMPv3).\n"
    "   -pw:priv_passwd  Privacy password (SNMPv3).\n"
    "   -cn:cont_name    Context name. (SNMPv3)\n"
    "   -ce:cont_engine  Context engine. Format: hexadecimal string. (SNMPv3)\n"
    "   -o:var_oid       Object ID (OID) of SNMP variable to SET.\n"
    "   -val:value       Variable value to SET.\n"
    "   -tp:type         Type of variable to SET. Supported: int,uint,str,hex,oid,ip.\n"
    "                    Default: str\n"
    "\n"
    "<H>\n"
    "Examples:\n"
    "<N>  Varpoke.exe -r:10.0.0.1 -t:10 -c:\"ops_wr12\" -o:.1.3.6.1.2.1.1.5.0 -val:router\n"
    "  Varpoke.exe -r:router -q -p:10161 -o:.1.3.6.1.2.1.1.4.0 -val:SysAdmin\n"
    "  Varpoke.exe -r:\"::1\" -v:3 -sn:SomeName -ap:MD5 -aw:TheKeyPhrase -pp:DES\n"
    "               -pw:MyCipherWord -o:.1.3.6.1.2.1.11.30.0 -val:1 -tp:int\n"
    "\n";

// Derives both expected forms of the help from kMarkedHelp, so a wording change is made once and
// the forms can differ only at the markers. With colours, "<H>Examples:" becomes
// "\033[1;33mExamples:".
std::string Expand(bool with_colours) {
  std::string text = kMarkedHelp;
  // Each marker must be exactly three characters long, because the replacement below cuts a fixed
  // three. The tail of a longer one would stay in the expected text.
  const std::pair<const char*, const char*> markers[] = {
      {"<B>", kBanner}, {"<H>", kHeading}, {"<N>", kNormal}};
  for (const auto& [marker, sequence] : markers) {
    // One pass per kind of marker: each search starts where the last replacement ended and stops
    // at npos.
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at)) {
      const std::string replacement = with_colours ? sequence : "";
      text.replace(at, 3, replacement);
      // Moves past what was just inserted so that it is not searched again: after "<H>" becomes
      // its sequence, the position goes on by 7, after "<N>" by 4.
      at += replacement.size();
    }
  }
  return text;
}

// The usage lines say Varpoke.exe under either program name, so one expected string serves both
// runs.
TEST(Help, RedirectedOutputIsPlainTextWhateverTheProgramName) {
  const std::string expected = Expand(false);
  ProcessOptions renamed;
  renamed.argv0 = "/opt/tools/setter";
  for (const ProcessOptions& options : {ProcessOptions{}, renamed}) {
    const auto result = RunVarpoke({"-?"}, options);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.output, expected);
    EXPECT_EQ(result.errors, "");
  }
  // A call with no arguments prints the same help but exits with 1, so a script can tell it from a
  // help request, which exits with 0.
  const auto without_arguments = RunVarpoke({});
  EXPECT_EQ(without_arguments.exit_code, 1);
  EXPECT_EQ(without_arguments.output, expected);
}

// The comparison covers every byte, and the expected text ends its lines with a bare "\n". It
// holds only if the terminal capture delivers no carriage returns, which a terminal usually adds
// on output.
TEST(Help, TerminalGetsColoursAroundBannerAndHeadings) {
  ProcessOptions terminal;
  terminal.stdout_mode = StdoutMode::kTerminal;
  const auto result = RunVarpoke({"/H"}, terminal);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.output, Expand(true));
}

// --help and --version as the only argument; anywhere else they are wrong
// parameters, as -help is.
TEST(Help, LongOptionsAsTheOnlyArgument) {
  const auto help = RunVarpoke({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.output, Expand(false));
  const auto version = RunVarpoke({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  // Compared whole: neither the banner nor a colour sequence may come with the version.
  EXPECT_EQ(version.output, "varpoke 1.01\n");
  for (const char* word : {"--version", "--help"}) {
    // Tried in the middle of a command line that also lacks -val. Only the warning is searched
    // for, because other output surrounds it.
    const auto elsewhere = RunVarpoke({"-r:127.0.0.1", word, "-o:1.3.6.1.2.1.1.5.0"});
    EXPECT_EQ(elsewhere.exit_code, 1) << word;
    EXPECT_NE(elsewhere.output.find(std::string("%Wrong parameter (will be ignored): ") + word),
              std::string::npos)
        << elsewhere.output;
  }
  // Coming first is not enough: with a second argument, --version gets the same warning.
  const auto not_alone = RunVarpoke({"--version", "-r:127.0.0.1"});
  EXPECT_EQ(not_alone.exit_code, 1);
  EXPECT_NE(not_alone.output.find("%Wrong parameter (will be ignored): --version"),
            std::string::npos);
}

// On a terminal, colours unless the user asked for none.
TEST(Help, TerminalColoursRespectTheUser) {
  // Each case sets the variables the choice depends on. NO_COLOR turns colours off whether it
  // holds "1" or any other words, and TERM=dumb does so too.
  const struct {
    const char* label;
    std::vector<std::pair<std::string, std::string>> environment;
    bool coloured;
  } cases[] = {
      {"plain", {{"NO_COLOR", ""}, {"TERM", "xterm"}}, true},
      {"no_color", {{"NO_COLOR", "1"}, {"TERM", "xterm"}}, false},
      {"no_color_any_text", {{"NO_COLOR", "yes please"}}, false},
      {"dumb_terminal", {{"NO_COLOR", ""}, {"TERM", "dumb"}}, false},
  };
  for (const auto& c : cases) {
    ProcessOptions terminal;
    terminal.stdout_mode = StdoutMode::kTerminal;
    terminal.environment = c.environment;
    const auto result = RunVarpoke({"-h"}, terminal);
    EXPECT_EQ(result.exit_code, 0) << c.label;
    // Both outcomes are compared in full, so a run that dropped only some of the sequences would
    // fail as well.
    EXPECT_EQ(result.output, Expand(c.coloured)) << c.label;
  }
}

// Colours also apply outside the help: the banner of an ordinary run is wrapped in them, and the
// reset comes before the first diagnostic. Here -x draws a warning and the missing -val ends the
// run with exit 1.
TEST(Help, TerminalBannerBeforeWarningsOfARun) {
  ProcessOptions terminal;
  terminal.stdout_mode = StdoutMode::kTerminal;
  const auto result = RunVarpoke({"-x", "-r:127.0.0.1", "-o:1.3.6.1.2.1.1.5.0"}, terminal);
  EXPECT_EQ(result.exit_code, 1);
  // The std::string conversion is needed because two character arrays cannot be joined with +.
  EXPECT_EQ(result.output, std::string(kBanner) +
                               "Varpoke v1.01 - (c) 2026 the varpoke developers\n"
                               "[ More useful network tools on https://varpoke.example.org ]\n\n" +
                               kNormal +
                               "%Wrong parameter (will be ignored): -x\n"
                               "%Obligatory parameter 'val' is missed. (Value of SNMP variable)\n");
}

// The help is printed before the command line is read: -q after a help
// request does not shorten it.
TEST(Help, QuietModeDoesNotShortenTheHelp) {
  const auto asked = RunVarpoke({"-?", "-q"});
  const auto plain = RunVarpoke({"-?"});
  EXPECT_EQ(asked.exit_code, 0);
  // Equality alone would also hold if both runs printed a shortened help, so the next two checks
  // look for headings from its middle and its end.
  EXPECT_EQ(asked.output, plain.output);
  EXPECT_NE(asked.output.find("\nUsage: \n"), std::string::npos);
  EXPECT_NE(asked.output.find("\nExamples:\n"), std::string::npos);
}

}  // namespace
