#include "fleet/fleet_line.h"

#include <set>

#include "framework/lower_ascii.h"
#include "framework/output_sink.h"
#include "framework/wipe_text.h"
#include "framework/exit_codes.h"

namespace fleet {
namespace {

// The line's words first decide; the command line's options of the same name
// give way (every -vb of the command line when the line has one).
std::vector<std::string> LineArguments(const std::vector<std::string>& base,
                                       const std::string& target,
                                       const std::vector<std::string>& options) {
  std::set<std::string> overridden{"r"};
  for (const std::string& word : options) {
    const std::string name = OptionName(word);
    if (!name.empty()) overridden.insert(name);
  }
  // A line's bindings are its request: the command line's -o, -val and -tp
  // give way to them as well.
  if (overridden.count("vb") != 0 && overridden.count("o") == 0 && overridden.count("val") == 0) {
    overridden.insert({"o", "val", "tp"});
  }
  std::vector<std::string> arguments{"varpoke"};
  for (const std::string& word : base) {
    if (overridden.count(OptionName(word)) == 0) arguments.push_back(word);
  }
  arguments.push_back("-r:" + target);
  arguments.insert(arguments.end(), options.begin(), options.end());
  return arguments;
}

void Wipe(std::vector<std::string>& words) {
  for (std::string& word : words) WipeText(word);
}

}  // namespace

std::string OptionName(const std::string& word) {
  if (word.size() < 2 || (word[0] != '-' && word[0] != '/')) return "";
  return LowerAscii(word.substr(1, word.find(':') - 1));
}

PreparedTarget::~PreparedTarget() {
  WipeText(settings.m_community);
  WipeText(settings.m_authPassword);
  WipeText(settings.m_privPassword);
}

bool CFleetLine::Validate(const std::vector<std::string>& arguments) {
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  argv.push_back("-q");  // no banner; the outcome's OK is the fleet's to write
  const int argc = static_cast<int>(argv.size());
  argv.push_back(nullptr);
  NoteArguments(argc, argv.data());
  const bool valid = ReadCommandLine(argc, argv.data());
  NoteArguments(0, nullptr);
  return valid;
}

void CFleetLine::Prepare(const std::vector<std::string>& base, const std::string& target,
                         const std::vector<std::string>& options, PreparedTarget& out) {
  std::vector<std::string> arguments = LineArguments(base, target, options);
  framework::OutputCapture capture;
  out.ready = Validate(arguments) && BuildRequestBindings(out.pdu, out.first);
  Wipe(arguments);
  out.ignored_arguments = !m_wrong.empty();
  out.exit_code = out.ready ? exit_code::kSuccess : exit_code::kBadArguments;
  out.text.swap(capture.text());
  if (!out.ready) return;
  out.settings = m_settings;
  out.bindings = out.pdu.vbs();
  out.from_vb_option = !m_settings.m_extraBindings.empty();
}

bool CFleetLine::CheckCommandLine(const std::vector<std::string>& base) {
  m_commandLineOnly = true;
  std::vector<std::string> arguments{"varpoke"};
  arguments.insert(arguments.end(), base.begin(), base.end());
  std::set<std::string> given;
  for (const std::string& word : base) given.insert(OptionName(word));
  // What the lines may still give: a stand-in lets the rest be checked.
  if (given.count("r") == 0) arguments.push_back("-r:127.0.0.1");
  if (given.count("vb") == 0) {
    if (given.count("o") == 0) arguments.push_back("-o:1.3.6.1");
    if (given.count("val") == 0) arguments.push_back("-val");
  }
  bool valid = Validate(arguments);
  if (valid && !m_wrong.empty()) {
    // What a single run would leave out would be left out for every target.
    framework::Print(
        "%%Invalid parameter: the fleet mode sends nothing while an argument is "
        "ignored.\n");
    valid = false;
  }
  Wipe(arguments);
  return valid;
}

bool CFleetLine::PostCheck() { return m_commandLineOnly || CVarpoke::PostCheck(); }

}  // namespace fleet
