// The documents tell the options as the code has them: every option of the
// one table (settool/option_table.h), its value's word, its default and its
// keywords appear in the README's option table, in the man page's OPTIONS
// and in the bash completion, and none of them lists an option the tool does
// not have. The fixed help lists every option with its default (it is
// shorter on keywords). A new option is a row in the table; this test then
// says which document still lacks it.
#include <gtest/gtest.h>

// GCC 12 warns, wrongly, of an uninitialised std::function inside <regex>
// when building with the sanitizers.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fleet/fleet_options.h"
#include "settool/option_table.h"
#include "settool/varpoke.h"
#include "support/stdout_capture.h"

namespace {

using varpoke_options::kOptions;
using varpoke_options::Option;
using Words = std::set<std::string>;

std::string ReadSource(const std::string& relative) {
  std::ifstream file(std::string(VARPOKE_TEST_DIR) + "/../" + relative, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  EXPECT_FALSE(text.str().empty()) << relative;
  return text.str();
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

Words NamesOfTheTable() {
  Words names;
  for (const Option& option : kOptions) names.insert(option.name);
  return names;
}

Words KeywordsOf(const Option& option) {
  Words keywords;
  for (const varpoke_options::Keyword& keyword : option.keywords) keywords.insert(keyword.text);
  return keywords;
}

// How an option is written with its value's word: "-r:host", "-q".
std::string Synopsis(const Option& option) {
  return std::string("-") + option.name +
         (option.placeholder ? std::string(":") + option.placeholder : "");
}

// --- README: the rows of its option table, "| `-r:host` | meaning | default |".
std::map<std::string, std::string> ReadmeRows() {
  std::map<std::string, std::string> rows;
  const std::regex row(R"(^\| `-([a-z]+)[:`].*)");
  for (const std::string& line : Lines(ReadSource("README.md"))) {
    std::smatch match;
    if (std::regex_match(line, match, row)) rows[match[1]] = line;
  }
  return rows;
}

TEST(Documents, TheReadmeTableListsEveryOptionWithItsWordDefaultAndKeywords) {
  const std::map<std::string, std::string> rows = ReadmeRows();
  Words listed;
  for (const auto& row : rows) listed.insert(row.first);
  EXPECT_EQ(listed, NamesOfTheTable());
  for (const Option& option : kOptions) {
    const auto row = rows.find(option.name);
    if (row == rows.end()) continue;
    EXPECT_EQ(row->second.rfind("| `" + Synopsis(option) + "` |", 0), 0u) << row->second;
    const std::string default_cell =
        row->second.substr(row->second.rfind("| ", row->second.size() - 3));
    if (option.default_text != nullptr) {
      EXPECT_NE(default_cell.find(option.default_text), std::string::npos) << row->second;
    }
    for (const std::string& keyword : KeywordsOf(option)) {
      EXPECT_NE(Lower(row->second).find("`" + keyword + "`"), std::string::npos)
          << keyword << " in " << row->second;
    }
  }
}

// --- man page: each option's entry under OPTIONS, from its ".BI \-r: host"
// (".B \-q" for a flag) to the next one; its text without the roff macros.
std::map<std::string, std::string> ManPageEntries() {
  const std::string page = ReadSource("doc/varpoke.1");
  const size_t begin = page.find(".SH OPTIONS\n");
  const size_t end = page.find("\n.SH ", begin + 1);
  EXPECT_NE(begin, std::string::npos);
  const std::regex heading(R"(^\.BI? \\-([a-z]+)(: (\S+))?$)");
  const std::regex macro(R"(^\.[A-Z]+ ?)");
  std::map<std::string, std::string> entries;
  std::string current;
  std::string previous_line;
  for (const std::string& line : Lines(page.substr(begin, end - begin))) {
    std::smatch match;
    if (previous_line == ".TP" && std::regex_match(line, match, heading)) {
      current = match[1];
      entries[current] = "-" + current + (match[3].matched ? ":" + match[3].str() : "") + "\n";
    } else if (!current.empty()) {
      entries[current] += std::regex_replace(line, macro, "") + "\n";
    }
    previous_line = line;
  }
  return entries;
}

TEST(Documents, TheManPageHasAnEntryForEveryOptionWithItsWordDefaultAndKeywords) {
  const std::map<std::string, std::string> entries = ManPageEntries();
  Words listed;
  for (const auto& entry : entries) listed.insert(entry.first);
  EXPECT_EQ(listed, NamesOfTheTable());
  for (const Option& option : kOptions) {
    const auto entry = entries.find(option.name);
    if (entry == entries.end()) continue;
    const std::string& text = entry->second;
    EXPECT_EQ(text.rfind(Synopsis(option) + "\n", 0), 0u) << text;
    if (option.default_text != nullptr) {
      const std::regex default_words("default[^.;]*\\b" + std::string(option.default_text) + "\\b");
      EXPECT_TRUE(std::regex_search(std::regex_replace(text, std::regex("\n"), " "), default_words))
          << option.default_text << " in " << text;
    }
    for (const std::string& keyword : KeywordsOf(option)) {
      const std::regex word("(^|\n)" + keyword + "( [,;.)]+)?\n", std::regex::icase);
      EXPECT_TRUE(std::regex_search(text, word)) << keyword << " in " << text;
    }
  }
}

// --- completion: the words it offers for an option name, and for each
// keyword option the values it offers after "-name:".
struct Completion {
  Words options;
  std::map<std::string, Words> values;  // option name -> offered values
};

Completion ReadCompletion() {
  const std::string script = ReadSource("completion/varpoke.bash");
  Completion completion;
  std::smatch match;
  EXPECT_TRUE(std::regex_search(script, match, std::regex("local options=\"([^\"]*)\"")));
  std::istringstream words(match[1].str());
  for (std::string word; words >> word;) completion.options.insert(word);
  const std::regex case_line(R"re(-([a-z]+):\* \| /[a-z]+:\*\) values="([^"]*)")re");
  for (auto it = std::sregex_iterator(script.begin(), script.end(), case_line);
       it != std::sregex_iterator(); ++it) {
    std::istringstream values((*it)[2].str());
    for (std::string value; values >> value;) completion.values[(*it)[1]].insert(Lower(value));
  }
  return completion;
}

TEST(Documents, TheCompletionOffersEveryOptionAndEveryKeyword) {
  const Completion completion = ReadCompletion();
  Words expected = {"-?", "-h", "-H", "--help", "--version"};
  for (const char* word : fleet::kFleetOptionWords) expected.insert(word);
  for (const Option& option : kOptions) {
    expected.insert(std::string("-") + option.name + (option.placeholder ? ":" : ""));
  }
  EXPECT_EQ(completion.options, expected);
  std::map<std::string, Words> keywords;
  for (const Option& option : kOptions) {
    if (!option.keywords.empty()) keywords[option.name] = KeywordsOf(option);
  }
  EXPECT_EQ(completion.values, keywords);
}

// --- the fixed help: every option with its value's word and its default.
class HelpPrinter : public CVarpoke {
 public:
  using CVarpoke::PrintUsage;
};

TEST(Documents, TheHelpListsEveryOptionWithItsDefault) {
  const std::string help = test_support::CaptureStdout([] { HelpPrinter().PrintUsage(); });
  std::map<std::string, std::string> lines;  // name -> its line and any continuation
  std::string current;
  const std::regex option_line(R"(^   -([a-z]+)[: ].*)");
  for (const std::string& line : Lines(help)) {
    std::smatch match;
    if (std::regex_match(line, match, option_line)) {
      current = match[1];
      lines[current] = line;
    } else if (!current.empty() && line.rfind("                    ", 0) == 0) {
      lines[current] += line;
    }
  }
  Words listed;
  for (const auto& line : lines) listed.insert(line.first);
  Words expected = NamesOfTheTable();
  for (const char* newer : varpoke_options::kOptionsBeyondTheHelp) expected.erase(newer);
  EXPECT_EQ(listed, expected);
  for (const Option& option : kOptions) {
    if (expected.count(option.name) == 0) continue;
    const std::string& line = lines[option.name];
    EXPECT_EQ(line.rfind("   " + Synopsis(option) + " ", 0), 0u) << line;
    if (option.default_text != nullptr) {
      EXPECT_NE(line.find(std::string("Default: ") + option.default_text), std::string::npos)
          << line;
    }
  }
}

}  // namespace

// The fleet mode's own options, outside the table: each in the README's
// fleet section and in the man page's FLEET MODE.
TEST(Documents, TheFleetOptionsAreDescribedInTheReadmeAndTheManPage) {
  const std::string readme = ReadSource("README.md");
  const size_t section = readme.find("## Many devices: the fleet mode");
  ASSERT_NE(section, std::string::npos);
  const std::string page = ReadSource("doc/varpoke.1");
  const size_t fleet_mode = page.find(".SH FLEET MODE\n");
  ASSERT_NE(fleet_mode, std::string::npos);
  for (const char* word : fleet::kFleetOptionWords) {
    const std::string name = std::string(word).substr(1, std::string(word).find(':') - 1);
    EXPECT_NE(readme.find("- `-" + name, section), std::string::npos) << name;
    const bool takes_value = std::string(word).back() == ':';
    EXPECT_NE(page.find(takes_value ? ".BI \\-" + name + ": " : ".B \\-" + name + "\n", fleet_mode),
              std::string::npos)
        << name;
  }
}
