// README.txt, the text beside Varpoke.exe, against the program: its option
// list against the options the program registers and its help names, its
// exit codes against the program's table of them, and its form (Windows
// line ends, no Markdown, nothing of the Linux set-up).
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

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

// The lines under a heading of README.txt (a line underlined with dashes)
// up to the next heading.
std::vector<std::string> Section(const std::vector<std::string>& lines, const std::string& heading) {
  std::vector<std::string> section;
  bool inside = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const bool is_heading = i + 1 < lines.size() && !lines[i].empty() &&
                            std::regex_match(lines[i + 1], std::regex("-{3,}"));
    if (is_heading) {
      inside = lines[i] == heading;
      ++i;
      continue;
    }
    if (inside) section.push_back(lines[i]);
  }
  return section;
}

// The first group of each line that matches the whole pattern.
std::set<std::string> Matches(const std::vector<std::string>& lines, const std::string& pattern) {
  std::set<std::string> found;
  const std::regex expression(pattern);
  for (const std::string& line : lines) {
    std::smatch match;
    if (std::regex_match(line, match, expression)) found.insert(match[1]);
  }
  return found;
}

// Every first group of the pattern anywhere in the text.
std::set<std::string> Occurrences(const std::string& text, const std::string& pattern) {
  std::set<std::string> found;
  const std::regex expression(pattern);
  for (std::sregex_iterator it(text.begin(), text.end(), expression), end; it != end; ++it) {
    found.insert((*it)[1]);
  }
  return found;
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
  const std::string registrations = Source("settool/varpoke.cpp");
  const size_t table = registrations.find("kOptions[] = {");
  ASSERT_NE(table, std::string::npos) << "the option registrations moved";
  const std::string table_text =
      registrations.substr(table, registrations.find("};", table) - table);
  const std::set<std::string> registered = Occurrences(table_text, R"re(\{"([A-Za-z]+)", *(?:true|false)\})re");
  ASSERT_FALSE(registered.empty());

  const auto help = RunVarpoke({"-?"});
  ASSERT_EQ(help.exit_code, 0) << help.output;
  const std::set<std::string> in_help = Matches(Lines(help.output), R"( +-([A-Za-z]+)(?::\w+)? .*)");

  const std::vector<std::string> options = Section(lines_, "OPTIONS");
  const std::set<std::string> in_readme = Matches(options, R"(  -([A-Za-z]+)(?::\w+)?)");

  EXPECT_EQ(in_readme, registered) << "README.txt's options differ from those the program registers";
  EXPECT_EQ(in_readme, in_help) << "README.txt's options differ from those the help names";
}

TEST_F(WindowsReadme, GivesEachOptionItsDefault) {
  const std::vector<std::string> options = Section(lines_, "OPTIONS");
  const std::regex option_line(R"(  -[A-Za-z]+(?::\w+)?)");
  std::string current;
  bool has_default = true;
  for (const std::string& line : options) {
    if (std::regex_match(line, option_line)) {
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
  const std::set<std::string> program = Occurrences(Source("settool/exit_codes.h"),
                                                    R"(constexpr int k\w+ *= *([0-9]+);)");
  ASSERT_FALSE(program.empty());
  const std::set<std::string> in_readme = Matches(Section(lines_, "EXIT CODES"), "  ([0-9]+)");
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
  // A backtick alone ends a PowerShell line that goes on; a code span is Markdown.
  EXPECT_FALSE(std::regex_search(text_, std::regex("`[^` \r\n][^`\r\n]*`"))) << "a code span";
  for (const char* markdown : {"**", "|---", "## ", "```", "](", "apt-get", "./scripts", "sudo "}) {
    EXPECT_EQ(text_.find(markdown), std::string::npos) << "README.txt holds " << markdown;
  }
  for (const char* windows : {"cmd.exe", "PowerShell", "if errorlevel", "$LASTEXITCODE"}) {
    EXPECT_NE(text_.find(windows), std::string::npos) << "README.txt lacks " << windows;
  }
  const auto version = RunVarpoke({"--version"});
  const std::string number = version.output.substr(version.output.rfind(' ') + 1);
  ASSERT_FALSE(lines_.empty());
  EXPECT_EQ(lines_[0] + "\n", "Varpoke " + number.substr(0, number.find('\n')) + " for Windows\n");
}

}  // namespace
