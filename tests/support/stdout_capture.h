// Captures what the code under test prints to standard output in this very
// process, by pointing descriptor 1 at a temporary file for the duration.
#pragma once

#include <functional>
#include <string>

namespace test_support {

// Runs `body` with standard output captured and returns the bytes printed.
// Construct tool objects inside `body`, so that they see redirected output.
std::string CaptureStdout(const std::function<void()>& body);

}  // namespace test_support
