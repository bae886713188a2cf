// Hiding a secret from the command line other processes read: the process
// parameters' own text (GetCommandLineW) and its ANSI copy lose every
// occurrence of it, and the argument string is zeroed.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <string>

#include "platform/process.h"

namespace {

TEST(PlatformProcess, HidingBlanksTheVisibleCommandLine) {
  // CTest names this test on the command line: that text stands in for a
  // password given as an argument.
  const char kShown[] = "HidingBlanksTheVisibleCommandLine";
  ASSERT_NE(std::wcsstr(GetCommandLineW(), L"HidingBlanksTheVisibleCommandLine"), nullptr)
      << "run this test by its name";
  char argument[sizeof kShown];
  std::memcpy(argument, kShown, sizeof kShown);

  platform::HideArgumentText(argument, std::strlen(argument));

  EXPECT_EQ(std::wcsstr(GetCommandLineW(), L"HidingBlanksTheVisibleCommandLine"), nullptr);
  EXPECT_EQ(std::strstr(GetCommandLineA(), kShown), nullptr);
  const char zeros[sizeof kShown] = {};
  EXPECT_EQ(std::memcmp(argument, zeros, sizeof argument), 0);
}

}  // namespace
