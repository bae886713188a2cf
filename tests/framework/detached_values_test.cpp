#include "framework/detached_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
  std::vector<const char*> argv;  // after the program name
  std::vector<int> value_indexes;
};

bool TakesValue(const std::string& name) { return name == "c" || name == "o" || name == "val"; }

TEST(DetachedValues, FindsAValueTypedAfterABlankOnlyWhereItIsNoOption) {
  const Case cases[] = {
      {{"-c", "public"}, {2}},
      {{"/C", "public", "-o", ".1.3"}, {2, 4}},
      {{"-c", "-o:1.3"}, {}},       // an option follows
      {{"-c", "/x"}, {}},           // looks like an option
      {{"-c", "-"}, {2}},           // a lone dash is no option
      {{"-c:public", "text"}, {}},  // the value is there
      {{"-q", "text"}, {}},         // not a name asked for
      {{"-c"}, {}},                 // nothing after it
      {{"-c", "a", "b"}, {2}},      // one value per option
      {{"-val", "-c", "secret"}, {3}},
  };
  for (const Case& test_case : cases) {
    std::vector<const char*> argv = {"varpoke"};
    argv.insert(argv.end(), test_case.argv.begin(), test_case.argv.end());
    std::vector<int> found;
    for (const DetachedValue& detached :
         FindDetachedValues(static_cast<int>(argv.size()), argv.data(), TakesValue)) {
      EXPECT_EQ(detached.option_index + 1, detached.value_index);
      found.push_back(detached.value_index);
    }
    EXPECT_EQ(found, test_case.value_indexes) << test_case.argv[0] << " " << test_case.argv.size();
  }
}

}  // namespace
