// README.txt, the text beside Varpoke.exe, against the program: its option
// list against the options the program registers and its help names, its
// exit codes against the program's table of them, and its form (Windows
// line ends, no Markdown, nothing of the Linux set-up).
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "settool/option_table.h"
#include "support/process_runner.h"

namespace {

using test_support::RunVarpoke;

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file) << "cannot read " << path;
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The lines under a heading of README.txt (a line underlined with at least
// three dashes) up to the next heading.
std::vector<std::string> Section(const std::vector<std::string>& lines,
                                 const std::string& heading) {
  std::vector<std::string> section;
  bool inside = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const bool is_heading = i + 1 < lines.size() && !lines[i].empty() && lines[i + 1].size() >= 3 &&
                            lines[i + 1].find_first_not_of('-') == std::string::npos;
    if (is_heading) {
      inside = lines[i] == heading;
      ++i;
      continue;
    }
    if (inside) section.push_back(lines[i]);
  }
  return section;
}

// The option name of a line "<indent>-name[:placeholder]<rest>", where the
// indent is exactly `indent` blanks and the rest is empty (README.txt) or
// starts with a blank (the help); "" for any other line.
std::string OptionName(const std::string& line, size_t indent, bool rest_allowed) {
  if (line.size() <= indent + 1 || line.find_first_not_of(' ') != indent || line[indent] != '-')
    return "";
  size_t end = indent + 1;
  while (end < line.size() && IsLetter(line[end])) ++end;
  const std::string name = line.substr(indent + 1, end - indent - 1);
  if (name.empty()) return "";
  if (end < line.size() && line[end] == ':') end = line.find(' ', end);
  if (end == std::string::npos || end == line.size()) return name;
  return rest_allowed && line[end] == ' ' ? name : "";
}

std::set<std::string> OptionNames(const std::vector<std::string>& lines, size_t indent,
                                  bool rest_allowed) {
  std::set<std::string> names;
  for (const std::string& line : lines) {
    const std::string name = OptionName(line, indent, rest_allowed);
    if (!name.empty()) names.insert(name);
  }
  return names;
}

// The values N of each "constexpr int kName = N;" in a header.
std::set<std::string> ConstantValues(const std::string& header) {
  std::set<std::string> values;
  for (size_t at = header.find("constexpr int k"); at != std::string::npos;
       at = header.find("constexpr int k", at + 1)) {
    size_t digits = header.find_first_not_of(' ', header.find('=', at) + 1);
    const size_t end = header.find_first_not_of("0123456789", digits);
    if (end != digits && header[end] == ';') values.insert(header.substr(digits, end - digits));
  }
  return values;
}

// The numbers that stand alone on a line at two blanks.
std::set<std::string> ListedCodes(const std::vector<std::string>& lines) {
  std::set<std::string> codes;
  for (const std::string& line : lines) {
    if (line.size() > 2 && line.rfind("  ", 0) == 0 && IsDigit(line[2]) &&
        line.find_first_not_of("0123456789", 2) == std::string::npos) {
      codes.insert(line.substr(2));
    }
  }
  return codes;
}

// A Markdown code span: a backtick, a character that is neither blank nor a
// backtick, and a closing backtick on the same line. (A backtick alone ends
// a PowerShell line that goes on.)
bool HasCodeSpan(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    for (size_t at = line.find('`'); at != std::string::npos; at = line.find('`', at + 1)) {
      if (at + 1 < line.size() && line[at + 1] != ' ' && line[at + 1] != '`' &&
          line.find('`', at + 1) != std::string::npos) {
        return true;
      }
    }
  }
  return false;
}

std::string Source(const std::string& relative_path) {
  return ReadFile(std::string(VARPOKE_SOURCE_DIR) + "/" + relative_path);
}

class WindowsReadme : public ::testing::Test {
 protected:
  const std::string text_ = ReadFile(VARPOKE_WINDOWS_README);
  const std::vector<std::string> lines_ = Lines(text_);
};

TEST_F(WindowsReadme, ListsEveryOptionTheProgramRegistersAndItsHelpNames) {
  // The table the program registers its options from.
  std::set<std::string> registered;
  for (const varpoke_options::Option& option : varpoke_options::kOptions) {
    registered.insert(option.name);
  }

  const auto help = RunVarpoke({"-?"});
  ASSERT_EQ(help.exit_code, 0) << help.output;
  const std::set<std::string> in_help = OptionNames(Lines(help.output), 3, true);

  const std::vector<std::string> options = Section(lines_, "OPTIONS");
  const std::set<std::string> in_readme = OptionNames(options, 2, false);

  EXPECT_EQ(in_readme, registered)
      << "README.txt's options differ from those the program registers";
  // The fixed help is older than some options; every option it names is in the text.
  for (const std::string& name : in_help) {
    EXPECT_EQ(in_readme.count(name), 1u) << "the help names -" << name << ", README.txt does not";
  }
}

TEST_F(WindowsReadme, GivesEachOptionItsDefault) {
  const std::vector<std::string> options = Section(lines_, "OPTIONS");
  std::string current;
  bool has_default = true;
  for (const std::string& line : options) {
    if (!OptionName(line, 2, false).empty()) {
      EXPECT_TRUE(has_default) << current << " has no Default: line";
      current = line;
      has_default = false;
    } else if (line.rfind("      Default: ", 0) == 0 && !current.empty()) {
      has_default = true;
    }
  }
  EXPECT_TRUE(has_default) << current << " has no Default: line";
  EXPECT_FALSE(current.empty()) << "no option found under OPTIONS";
}

TEST_F(WindowsReadme, ListsExactlyTheProgramsExitCodes) {
  const std::set<std::string> program = ConstantValues(Source("framework/exit_codes.h"));
  ASSERT_FALSE(program.empty());
  const std::set<std::string> in_readme = ListedCodes(Section(lines_, "EXIT CODES"));
  EXPECT_EQ(in_readme, program);
}

TEST_F(WindowsReadme, IsWindowsPlainTextOfThisVersion) {
  size_t line_feeds = 0;
  for (size_t i = 0; i < text_.size(); ++i) {
    if (text_[i] != '\n') continue;
    ++line_feeds;
    ASSERT_TRUE(i > 0 && text_[i - 1] == '\r') << "a line without CR LF, at byte " << i;
  }
  EXPECT_GT(line_feeds, 100u);
  EXPECT_FALSE(HasCodeSpan(lines_)) << "README.txt holds a Markdown code span";
  for (const char* markdown : {"**", "|---", "## ", "```", "](", "apt-get", "./scripts", "sudo "}) {
    EXPECT_EQ(text_.find(markdown), std::string::npos) << "README.txt holds " << markdown;
  }
  for (const char* windows : {"cmd.exe", "PowerShell", "if errorlevel", "$LASTEXITCODE"}) {
    EXPECT_NE(text_.find(windows), std::string::npos) << "README.txt lacks " << windows;
  }
  // "varpoke 1.01" from the program, "Varpoke 1.01 for Windows" atop the text.
  const auto version = RunVarpoke({"--version"});
  ASSERT_EQ(version.output.rfind("varpoke ", 0), 0u) << version.output;
  const std::string number = version.output.substr(8, version.output.find('\n') - 8);
  ASSERT_FALSE(lines_.empty());
  EXPECT_EQ(lines_[0], "Varpoke " + number + " for Windows");
}

}  // namespace
