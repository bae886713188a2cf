/*
 * Checks how a target line is cut into words and how the words after the target reach the
 * framework's option parser. SplitLineWords fills a caller's vector and reports an unclosed quote
 * as an error; OptionArguments then turns the words into an argument array in which the target is
 * not an option. A minimal tool derived from CDovrel parses that array, so the last tests cover
 * the whole path from line text to parsed parameters.
 */
#include "fleet/line_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/dovrel.h"

namespace fleet {
namespace {

using Words = std::vector<std::string>;

struct SplitCase {
  const char* line;
  Words words;
};

// Quotes group blanks and vanish, even in mid-word: a"b c"d becomes ab cd. A backslash escapes a
// quote only inside quotes, so C:\dir\file keeps its backslashes. An empty pair of quotes still
// makes a word.
TEST(SplitLineWords, FollowsTheCommandLineRule) {
  const SplitCase cases[] = {
      {"10.0.0.1", {"10.0.0.1"}},
      {"  10.0.0.1 \t -c:ops  ", {"10.0.0.1", "-c:ops"}},
      {"r1 -val:\"Rack 12\" -tp:str", {"r1", "-val:Rack 12", "-tp:str"}},
      {"r1 \"-val:two  blanks\"", {"r1", "-val:two  blanks"}},
      {"r1 -val:\"say \\\"hi\\\"\"", {"r1", "-val:say \"hi\""}},
      {"r1 -val:a\"b c\"d", {"r1", "-val:ab cd"}},
      {"r1 -val:\"\"", {"r1", "-val:"}},
      {"r1 \"\"", {"r1", ""}},
      {"r1 -val:C:\\dir\\file", {"r1", "-val:C:\\dir\\file"}},
      {"[fe80::1%eth0]:161 -v:3", {"[fe80::1%eth0]:161", "-v:3"}},
      {"", {}},
      {" \t ", {}},
  };
  for (const auto& test : cases) {
    // Starts out filled, so the test fails if the split appends to old content and does not clear
    // it.
    Words words{"left over"};
    EXPECT_EQ(SplitLineWords(test.line, words), SplitResult::kOk) << test.line;
    EXPECT_EQ(words, test.words) << test.line;
  }
}

// In the third line the escaped quote does not close the word, and in the fourth the quote after
// the backslash opens one. The words found before the fault are dropped too.
TEST(SplitLineWords, AnUnterminatedQuoteIsTheLinesError) {
  for (const char* line : {"r1 -val:\"Rack 12", "r1 \"", "r1 -val:\"ends in \\\"",
                           "r1 -val:\\\"x" /* outside quotes the \\ stands */}) {
    Words words{"left over"};
    EXPECT_EQ(SplitLineWords(line, words), SplitResult::kUnterminatedQuote) << line;
    EXPECT_TRUE(words.empty()) << line;
  }
}

// A tool as small as can be: the framework's parser run over a line's options.
class LineOptions : public CDovrel {
 public:
  // Each name is paired with whether it takes a value: c, val and o do, q does not.
  LineOptions() { m_known = {{"c", true}, {"val", true}, {"o", true}, {"q", false}}; }
  void Parse(const std::vector<const char*>& arguments) {
    ParseCommandLine(static_cast<int>(arguments.size()), arguments.data());
  }
  const ParameterMap& parsed() const { return m_parsed; }
  const std::vector<std::string>& wrong() const { return m_wrong; }

 private:
  // Accepts every value, so that only the parsing decides the outcome.
  bool CheckParameter(const std::string&, const std::string&) override { return true; }
  int Execute() override { return 0; }
};

TEST(OptionArguments, GiveTheFrameworksParserTheOptionsAfterTheTarget) {
  Words words;
  ASSERT_EQ(
      SplitLineWords("10.0.0.7 -val:\"Rack 12\" /C:ops -o:1.3.6.1.2.1.1.6.0 stray -x:1", words),
      SplitResult::kOk);
  LineOptions options;
  options.Parse(OptionArguments(words));
  // /C is stored under "c", so the slash works like the dash and the name's case is ignored. Words
  // that are no known option are collected in the order of the line.
  EXPECT_EQ(options.parsed(),
            (CDovrel::ParameterMap{{"c", "ops"}, {"o", "1.3.6.1.2.1.1.6.0"}, {"val", "Rack 12"}}));
  EXPECT_EQ(options.wrong(), (Words{"stray", "-x:1"}));
}

TEST(OptionArguments, ATargetAloneHasNoOptions) {
  // The one element left corresponds to argv[0], which holds no option; it is there even when
  // there are no words at all.
  EXPECT_EQ(OptionArguments(Words{"10.0.0.1"}).size(), 1u);
  EXPECT_EQ(OptionArguments(Words{}).size(), 1u);
}

}  // namespace
}  // namespace fleet
