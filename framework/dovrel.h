// CDovrel: the base class of the command-line network tools.
//
// It owns the parameter registry and the parsed command line, drives a tool
// through a fixed run sequence (Run), and prints the framework's own lines:
// banner, help layout, wrong and missing parameters, error lines. A tool
// derives from it, registers its parameters in DefineParameters, checks each
// one in CheckParameter and does its work in Execute.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/console.h"

class CDovrel {
 public:
  using ParameterMap = std::map<std::string, std::string>;  // name -> value text
  using KnownMap = std::map<std::string, bool>;             // name -> takes a value
  using TextPairs = std::vector<std::pair<std::string, std::string>>;
  using RepeatedMap = std::map<std::string, std::vector<std::string>>;  // name -> every value

  CDovrel();
  virtual ~CDovrel();
  CDovrel(const CDovrel&) = delete;
  CDovrel& operator=(const CDovrel&) = delete;

  // From the argument vector to the process exit code; once per object.
  int Run(int argc, const char* const* argv);
  // The argument vector that Run will get, noted beforehand for the tool's
  // look at the order of its arguments (m_argc, m_argv).
  void NoteArguments(int argc, const char* const* argv);

 protected:
  // Hooks a tool overrides; the defaults print nothing and accept.
  virtual void PrintDescription() {}
  virtual void PrintUsage() {}
  virtual void PrintExamples() {}
  virtual void DefineParameters();
  virtual void OnParametersParsed() {}
  virtual bool PreCheck() { return true; }
  virtual bool PostCheck() { return true; }
  virtual bool CheckParameter(const std::string& name, const std::string& value) = 0;
  // Every value of a repeatable parameter, in command-line order; called
  // after the other checks, only for a parameter given at least once.
  virtual bool CheckRepeatedParameter(const std::string& name,
                                      const std::vector<std::string>& values);
  virtual int Execute() = 0;

  // Command line into m_parsed and m_wrong. Of an option given more than
  // once the last value counts; each earlier one goes to m_wrong (its value
  // hidden for an option of m_secret), unless the option is m_repeatable.
  void ParseCommandLine(int argc, const char* const* argv);
  // The run between the help and Execute: registration, parsing, quiet
  // mode, banner, warnings, validation. True when the tool may execute.
  bool ReadCommandLine(int argc, const char* const* argv);
  // Defaults, missing obligatory parameters, then every check in name order.
  bool ValidateParameters();
  // An accepted value: appended for a repeatable name, else the last one wins.
  std::string& StorageFor(const std::string& name);
  // Whether the command line gave the parameter, repeatable or not.
  bool IsGiven(const std::string& name) const;
  // CheckRepeatedParameter for each repeatable parameter given, in name order.
  bool CheckRepeatedParameters();
  // One error line: the message, and the system's text for a non-zero code.
  void ReportError(const char* message, int code);

  void PrintBanner();
  void PrintHelp();
  void ReportWrongParameters();
  void SetHeadingColor();
  void SetNormalColor();
  void SetBannerColor();

  const char* m_toolName = nullptr;  // static texts set by the tool
  const char* m_version = nullptr;
  const char* m_exeName = nullptr;
  int m_minArgs = 0;
  bool m_quiet = false;
  ParameterMap m_parsed;
  KnownMap m_known;
  std::set<std::string> m_repeatable;  // names whose every occurrence is kept
  RepeatedMap m_repeated;              // their values, command-line order
  TextPairs m_obligatory;              // (name, description), registration order
  TextPairs m_defaults;                // (name, default value), registration order
  std::vector<std::string> m_wrong;    // rejected or replaced arguments, command-line order
  std::set<std::string> m_secret;      // value options whose values are secrets
  std::map<std::string, std::string> m_wrongHints;  // rejected argument -> hint after it
  int m_argc = 0;                                   // as noted by NoteArguments
  const char* const* m_argv = nullptr;
  platform::ConsoleHandle m_console;

 private:
  bool RegistryIsConsistent() const;
  bool ParseArgument(const std::string& argument);
  std::string ValueOptionName(std::string_view argument) const;
};
