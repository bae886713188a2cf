// A small tool built on CDovrel for driving the framework directly: it
// registers what a test asks for, records every hook call in order, and
// answers its checks as the test says.
#pragma once

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "framework/dovrel.h"

namespace test_support {

class RecordingTool : public CDovrel {
 public:
  struct Registration {
    std::vector<std::pair<std::string, bool>> known;  // name, takes a value
    TextPairs obligatory;
    TextPairs defaults;
  };

  RecordingTool() {
    m_toolName = "Probe";
    m_version = "2.5";
    m_exeName = "Probe.exe";
    m_minArgs = 2;
  }

  // Registration used by DefineParameters; without one, the base's default.
  void Register(Registration registration) {
    m_registration = std::move(registration);
    m_useDefaultRegistration = false;
  }

  // Run with the arguments after the program path.
  int RunWith(const std::vector<std::string>& arguments) {
    std::vector<const char*> argv{"probe"};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    return Run(static_cast<int>(argv.size()), argv.data());
  }

  void ParseWith(const std::vector<std::string>& arguments) {
    DefineParameters();
    std::vector<const char*> argv{"probe"};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    ParseCommandLine(static_cast<int>(argv.size()), argv.data());
  }

  using CDovrel::m_minArgs;
  using CDovrel::m_parsed;
  using CDovrel::m_quiet;
  using CDovrel::m_repeated;
  using CDovrel::m_wrong;
  using CDovrel::PrintBanner;
  using CDovrel::PrintHelp;
  using CDovrel::ReportError;
  using CDovrel::ReportWrongParameters;

  std::vector<std::string> calls;    // hook names and "check name=value"
  std::set<std::string> rejected;    // names whose check answers no
  std::set<std::string> repeatable;  // registered as repeatable
  bool pre_check_answer = true;
  bool post_check_answer = true;
  int execute_result = 0;

 protected:
  void DefineParameters() override {
    calls.push_back("DefineParameters");
    if (m_useDefaultRegistration) {
      CDovrel::DefineParameters();
      return;
    }
    for (const auto& [name, takes_value] : m_registration.known) m_known[name] = takes_value;
    m_obligatory = m_registration.obligatory;
    m_defaults = m_registration.defaults;
    m_repeatable = repeatable;
  }
  void OnParametersParsed() override { calls.push_back("OnParametersParsed"); }
  bool PreCheck() override {
    calls.push_back("PreCheck");
    return pre_check_answer;
  }
  bool PostCheck() override {
    calls.push_back("PostCheck");
    return post_check_answer;
  }
  bool CheckParameter(const std::string& name, const std::string& value) override {
    calls.push_back("check " + name + "=" + value);
    if (rejected.count(name) == 0) return true;
    printf("rejected %s\n", name.c_str());
    return false;
  }
  bool CheckRepeatedParameter(const std::string& name,
                              const std::vector<std::string>& values) override {
    std::string joined;
    for (const std::string& value : values) joined += (joined.empty() ? "" : ",") + value;
    calls.push_back("check " + name + "=[" + joined + "]");
    if (rejected.count(name) == 0) return true;
    printf("rejected %s\n", name.c_str());
    return false;
  }
  int Execute() override {
    calls.push_back("Execute");
    return execute_result;
  }

 private:
  Registration m_registration;
  bool m_useDefaultRegistration = true;
};

}  // namespace test_support
