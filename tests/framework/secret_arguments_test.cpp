#include "framework/secret_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char* const kSecrets[] = {"c", "aw", "pw", nullptr};

TEST(SecretArguments, TheToolReadsEverythingOthersSeeNoSecret) {
  std::vector<std::string> texts = {"varpoke",      "-aw:auth words", "/PW:priv",
                                    "-C:community", "-pww:typo",      "-c",
                                    "-o:1.3",       "aw:bare",        "-cn:context"};
  const std::vector<std::string> original = texts;
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(&text[0]);
  const CSecretArguments arguments(static_cast<int>(argv.size()), argv.data(), kSecrets);

  for (size_t i = 0; i < original.size(); ++i) EXPECT_EQ(arguments.argv()[i], original[i]) << i;
  EXPECT_EQ(arguments.argv()[original.size()], nullptr);

  // What the process's own arguments hold now: the name and colon, then zeros.
  const auto shown = [&](size_t i) { return std::string(argv[i]); };
  EXPECT_EQ(shown(1), "-aw:");
  EXPECT_EQ(shown(2), "/PW:");
  EXPECT_EQ(shown(3), "-C:");
  EXPECT_EQ(texts[1].size(), original[1].size());  // overwritten in place
  for (size_t i : {0, 4, 5, 6, 7, 8}) EXPECT_EQ(shown(i), original[i]) << i;
}

// "-c public": the argument after a bare secret option is its value and is
// hidden too, unless it is an option itself.
TEST(SecretArguments, HidesAValueTypedAfterABlank) {
  std::vector<std::string> texts = {"varpoke", "-c",         "community", "-aw",  "-q",
                                    "/PW",     "priv words", "-o",        ".1.3", "-C:"};
  const std::vector<std::string> original = texts;
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(&text[0]);
  const CSecretArguments arguments(static_cast<int>(argv.size()), argv.data(), kSecrets);

  for (size_t i = 0; i < original.size(); ++i) EXPECT_EQ(arguments.argv()[i], original[i]) << i;
  for (size_t i : {2, 6}) EXPECT_EQ(std::string(argv[i]), "") << i;
  for (size_t i : {0, 1, 3, 4, 5, 7, 8, 9}) EXPECT_EQ(std::string(argv[i]), original[i]) << i;
}

}  // namespace
