// ParseCommandLine: which arguments land in m_parsed, with what value, and
// which are rejected into m_wrong.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/recording_tool.h"

namespace {

using test_support::RecordingTool;
using Parsed = std::map<std::string, std::string>;
using Texts = std::vector<std::string>;

// Rows are filled by position, so the field order matters: the arguments, then the exact contents
// expected in m_parsed and m_wrong.
struct ParseCase {
  const char* label;
  Texts arguments;
  Parsed parsed;
  Texts wrong;
};

// r takes a value, q is a flag; r2 and "\xc4" (a byte above 127) show that
// only ASCII capitals are lower-cased.
RecordingTool::Registration Registry() {
  // The flag beside each name says whether it takes a value. The two empty lists are the
  // obligatory names and the defaults, which parsing alone does not need.
  return {{{"r", true}, {"q", false}, {"r2", true}, {"\xc4", true}}, {}, {}};
}

// A bare "-r" is accepted with an empty value, while "-r:" is rejected and leaves an earlier value
// alone. An accepted repeat pushes the argument it replaces into m_wrong: "-r:a", "-R:b", "/r:c"
// keep c and report the first two. Reports follow the command line, not the moment of replacement,
// so in "-r:a", "x", "-r:b" the "-r:a" comes before "x".
const ParseCase kCases[] = {
    {"nothing", {}, {}, {}},
    {"value", {"-r:10.0.0.1"}, {{"r", "10.0.0.1"}}, {}},
    {"slash prefix, name case folded, value case kept", {"/R:Host"}, {{"r", "Host"}}, {}},
    {"only the first colon separates", {"-r:::1"}, {{"r", "::1"}}, {}},
    {"further colons stay in the value", {"-r:a:b"}, {{"r", "a:b"}}, {}},
    {"colons only", {"-r:::"}, {{"r", "::"}}, {}},
    {"spaces stay in the value", {"-r: a b "}, {{"r", " a b "}}, {}},
    {"value parameter without colon", {"-r"}, {{"r", ""}}, {}},
    {"value parameter with empty value", {"-r:"}, {}, {"-r:"}},
    {"flag", {"-q"}, {{"q", ""}}, {}},
    {"flag, capital, slash", {"/Q"}, {{"q", ""}}, {}},
    {"flag with colon", {"-q:"}, {}, {"-q:"}},
    {"flag with value", {"-q:1"}, {}, {"-q:1"}},
    {"unknown name kept as typed", {"-X:Foo"}, {}, {"-X:Foo"}},
    {"empty name", {"-:1"}, {}, {"-:1"}},
    {"double prefix", {"--r:1"}, {}, {"--r:1"}},
    {"no prefix", {"r:1"}, {}, {"r:1"}},
    {"single letter", {"x"}, {}, {"x"}},
    {"lone dash", {"-"}, {}, {"-"}},
    {"lone slash", {"/"}, {}, {"/"}},
    {"empty argument", {""}, {}, {""}},
    {"digits in a name", {"-R2:x"}, {{"r2", "x"}}, {}},
    {"high byte looked up unchanged", {"-\xc4:1", "-\xe4:2"}, {{"\xc4", "1"}}, {"-\xe4:2"}},
    {"help letters are ordinary names here", {"-?", "-help", "--?"}, {}, {"-?", "-help", "--?"}},
    {"last repeat wins, the earlier is reported", {"-r:a", "-r:b"}, {{"r", "b"}}, {"-r:a"}},
    {"every earlier repeat is reported", {"-r:a", "-R:b", "/r:c"}, {{"r", "c"}}, {"-r:a", "-R:b"}},
    {"repeat without value empties", {"-r:a", "-r"}, {{"r", ""}}, {"-r:a"}},
    {"repeat among others, in command-line order",
     {"-r:a", "x", "-r:b"},
     {{"r", "b"}},
     {"-r:a", "x"}},
    {"rejected repeat keeps the value", {"-r:a", "-r:", "-r:"}, {{"r", "a"}}, {"-r:", "-r:"}},
    {"flag twice", {"-q", "-Q"}, {{"q", ""}}, {}},
    {"mixed, in command-line order",
     {"x", "-r:1", "-y", "-q:2", "/q"},
     {{"q", ""}, {"r", "1"}},
     {"x", "-y", "-q:2"}},
};

// Each row gets a fresh tool, so no result carries over, and EXPECT lets the remaining rows run
// after a mismatch.
TEST(ParseCommandLine, PlacesEachArgument) {
  for (const ParseCase& c : kCases) {
    RecordingTool tool;
    tool.Register(Registry());
    tool.ParseWith(c.arguments);
    EXPECT_EQ(tool.m_parsed, c.parsed) << c.label;
    EXPECT_EQ(tool.m_wrong, c.wrong) << c.label;
  }
}

// A secret replaced by a later one is reported without its value; an
// option registered as repeatable keeps every value and is never reported.
TEST(ParseCommandLine, RepeatsOfSecretAndRepeatableOptions) {
  // The using declarations give these base members the struct's public access, so the test can
  // fill m_secret directly.
  struct RepeatTool : RecordingTool {
    using RecordingTool::m_repeatable;
    using RecordingTool::m_repeated;
    using RecordingTool::m_secret;
  };
  RepeatTool tool;
  tool.Register({{{"c", true}, {"vb", true}, {"q", false}}, {}, {}});
  tool.m_secret.insert("c");
  tool.repeatable = {"vb"};
  // The bare "-c" counts as an empty value and is reported once "-C:first-secret" replaces it.
  // That one is replaced in turn and reported with its prefix and capital as typed but its value
  // hidden. The last "-c:" is rejected, so second-secret stays.
  tool.ParseWith({"-c", "-C:first-secret", "-vb:1", "-c:second-secret", "-vb:2", "-vb", "-c:"});
  EXPECT_EQ(tool.m_wrong, (Texts{"-c", "-C:<hidden>", "-c:"}));
  EXPECT_EQ(tool.m_parsed, (Parsed{{"c", "second-secret"}}));
  EXPECT_EQ(tool.m_repeated.at("vb"), (Texts{"1", "2", ""}));
}

// Where char is signed, a plain char comparison would put "\xc4" first; std::string compares bytes
// as unsigned, so it sorts after "z". The arguments arrive in reverse, so the expected order
// cannot come from insertion.
TEST(ParseCommandLine, NamesSortByUnsignedBytes) {
  RecordingTool tool;
  tool.Register({{{"b", true}, {"a", true}, {"ab", true}, {"\xc4", true}, {"z", true}}, {}, {}});
  tool.ParseWith({"-\xc4:4", "-z:3", "-ab:2", "-b:1", "-a:0"});
  std::vector<std::string> order;
  for (const auto& entry : tool.m_parsed) order.push_back(entry.first);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "ab", "b", "z", "\xc4"}));
}

// "m" is repeatable: every accepted occurrence is kept in command-line order,
// beside the last-one-wins rule of every other name.
struct RepeatCase {
  const char* label;
  Texts arguments;
  // A name that never occurs has no entry here at all, rather than an empty list.
  std::map<std::string, Texts> repeated;
  Parsed parsed;
  Texts wrong;
};

const RepeatCase kRepeatCases[] = {
    {"not given", {"-r:a"}, {}, {{"r", "a"}}, {}},
    {"once", {"-m:1"}, {{"m", {"1"}}}, {}, {}},
    {"every occurrence in order, duplicates too",
     {"-m:b", "-r:x", "/M:a", "-m:b"},
     {{"m", {"b", "a", "b"}}},
     {{"r", "x"}},
     {}},
    {"without colon: an empty value in its place",
     {"-m:1", "-m", "-m:2"},
     {{"m", {"1", "", "2"}}},
     {},
     {}},
    {"rejected occurrence left out, the others kept",
     {"-m:1", "-m:", "-m:2"},
     {{"m", {"1", "2"}}},
     {},
     {"-m:"}},
    {"further colons and '=' stay in the value",
     {"-m:1.3=str:a:b="},
     {{"m", {"1.3=str:a:b="}}},
     {},
     {}},
};

// All three containers are compared whole, so a repeatable value that also turned up in m_parsed
// would fail the row.
TEST(ParseCommandLine, RepeatableNameKeepsEveryOccurrence) {
  for (const RepeatCase& c : kRepeatCases) {
    RecordingTool tool;
    tool.repeatable = {"m"};
    tool.Register({{{"r", true}, {"m", true}}, {}, {}});
    tool.ParseWith(c.arguments);
    EXPECT_EQ(tool.m_repeated, c.repeated) << c.label;
    EXPECT_EQ(tool.m_parsed, c.parsed) << c.label;
    EXPECT_EQ(tool.m_wrong, c.wrong) << c.label;
  }
}

}  // namespace
