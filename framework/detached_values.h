// The habit of other tools: an option followed by a blank and its value
// (-c public) where this command line wants -c:public. The parser takes
// "-c" as the option with the empty value and the next argument as a wrong
// one; this finds such pairs so that the tool can say what was meant.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct DetachedValue {
  int option_index;  // of "-c" in the argument vector
  int value_index;   // of the argument after it
  std::string name;  // the option's name, lower case
};

// True for an argument that is no option at all: shorter than two
// characters, or not beginning with "-" or "/".
bool IsNoOption(const char* argument);

// Every option written without ":" whose name `wanted` accepts and which is
// followed by an argument that is no option, in command-line order.
std::vector<DetachedValue> FindDetachedValues(
    int argc, const char* const* argv, const std::function<bool(const std::string&)>& wanted);
