// The system's texts for error codes: one line each, with no line end of its
// own (the caller ends the line), and none for a code the system does not know.
#include <gtest/gtest.h>

#include <string>

#include "platform/system_error.h"
#include "support/system_error_sample.h"

namespace {

TEST(PlatformSystemError, KnownCodeHasOneLineText) {
  for (const test_support::SystemErrorSample& sample :
       {test_support::FileNotFoundError(), test_support::OutOfMemoryError()}) {
    const char* text = platform::SystemErrorText(sample.code);
    ASSERT_NE(text, nullptr) << sample.code;
    const std::string line = text;
    EXPECT_EQ(line, sample.text);
    EXPECT_FALSE(line.empty());
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    EXPECT_NE(line.back(), ' ') << line;
  }
}

TEST(PlatformSystemError, UnknownCodeHasNoText) {
  for (int code : {123456, -1, -3}) EXPECT_EQ(platform::SystemErrorText(code), nullptr) << code;
}

}  // namespace
