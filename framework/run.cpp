// CDovrel's life: construction, the run sequence, destruction.
#include <cassert>
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/dovrel.h"
#include "framework/exit_codes.h"
#include "framework/lower_ascii.h"
#include "framework/wipe_text.h"
#include "platform/socket_layer.h"

namespace {

// -?, /?, -h, /h, -H or /H, and nothing else.
bool IsHelpRequest(const char* argument) {
  const bool prefix = argument[0] == '-' || argument[0] == '/';
  const char letter = prefix ? argument[1] : '\0';
  const bool help_letter = letter == '?' || letter == 'h' || letter == 'H';
  return help_letter && argument[2] == '\0';
}

}  // namespace

CDovrel::CDovrel() : m_console(platform::GetStandardOutput()) {}

// Every value read from the command line is wiped: the framework does not
// know which of them are secrets.
CDovrel::~CDovrel() {
  for (auto& parsed : m_parsed) WipeText(parsed.second);
  for (auto& repeated : m_repeated) {
    for (std::string& value : repeated.second) WipeText(value);
  }
  for (std::string& argument : m_wrong) WipeText(argument);
  platform::FlushStandardOutput(m_console);
}

// A placeholder registration; every real tool replaces it.
void CDovrel::DefineParameters() {
  m_known[""] = true;
  m_defaults.emplace_back("", "");
  m_obligatory.emplace_back("", "");
}

// Names are looked up lower-cased, so they are registered so; the special
// lists name registered value options only.
bool CDovrel::RegistryIsConsistent() const {
  for (const auto& known : m_known) {
    if (LowerAscii(known.first) != known.first) return false;
  }
  for (const std::set<std::string>* names : {&m_repeatable, &m_secret}) {
    for (const std::string& name : *names) {
      const auto known = m_known.find(name);
      if (known == m_known.end() || !known->second) return false;
    }
  }
  return true;
}

int CDovrel::Run(int argc, const char* const* argv) {
  if (argc < m_minArgs) {
    PrintHelp();
    return exit_code::kBadArguments;
  }
  if (argc > 1 && IsHelpRequest(argv[1])) {
    PrintHelp();
    return exit_code::kSuccess;
  }
  // The habits of other command-line tools, as the only argument: anywhere
  // else they are wrong parameters like any other.
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    PrintHelp();
    return exit_code::kSuccess;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    printf("%s %s\n", LowerAscii(m_toolName).c_str(), m_version);
    return exit_code::kSuccess;
  }
  const int startup_error = platform::StartSocketLayer();
  if (startup_error != 0) {
    ReportError("%Failed to initialize Windows Sockets", startup_error);
    return exit_code::kLocalFailure;
  }
  int result = exit_code::kBadArguments;
  if (ReadCommandLine(argc, argv)) result = Execute();
  platform::StopSocketLayer();
  return result;
}

bool CDovrel::ReadCommandLine(int argc, const char* const* argv) {
  DefineParameters();
  assert(RegistryIsConsistent());
  ParseCommandLine(argc, argv);
  m_quiet = m_parsed.count("q") != 0;
  OnParametersParsed();
  PrintBanner();
  ReportWrongParameters();
  return ValidateParameters();
}
