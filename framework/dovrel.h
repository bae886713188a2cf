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

  CDovrel();
  virtual ~CDovrel();
  CDovrel(const CDovrel&) = delete;
  CDovrel& operator=(const CDovrel&) = delete;

  // From the argument vector to the process exit code; once per object.
  int Run(int argc, const char* const* argv);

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
  virtual int Execute() = 0;

  // Command line into m_parsed and m_wrong. Of an option given more than
  // once the last value counts; each earlier one goes to m_wrong (its value
  // hidden for an option of m_secret), unless the option is m_repeatable.
  void ParseCommandLine(int argc, const char* const* argv);
  // Defaults, missing obligatory parameters, then every check in name order.
  bool ValidateParameters();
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
  TextPairs m_obligatory;              // (name, description), registration order
  TextPairs m_defaults;                // (name, default value), registration order
  std::set<std::string> m_repeatable;  // value options that keep every occurrence
  std::set<std::string> m_secret;      // value options whose values are secrets
  std::map<std::string, std::vector<std::string>> m_occurrences;  // repeatable: every value
  std::vector<std::string> m_wrong;  // rejected or replaced arguments, command-line order
  platform::ConsoleHandle m_console;

 private:
  bool RegistryIsConsistent() const;
  bool ParseArgument(const std::string& argument);
  std::string ValueOptionName(std::string_view argument) const;
};
