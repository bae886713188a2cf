// A target line cut into words the way a command line is cut into arguments.
//
// The rule: blanks (space, tab) separate words; a `"` switches quoting on or
// off and is itself removed; inside quotes a blank is part of the word and
// `\"` stands for one `"`; every other character stands for itself (a `\`
// anywhere else too). A pair of quotes with nothing between still makes a
// word, the empty one. A line that ends inside quotes is that line's error.
//
//   192.0.2.1 -val:"Rack 12" -c:ops   ->   192.0.2.1 | -val:Rack 12 | -c:ops
//   r1 -val:"say \"hi\""              ->   r1 | -val:say "hi"
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fleet {

enum class SplitResult { kOk, kUnterminatedQuote };

// The words of `line` in order, into `words` (whose old words are wiped and
// dropped first). A line's words may hold passwords: the caller wipes them
// (WipeText) when done; none is left behind in memory given back here.
SplitResult SplitLineWords(std::string_view line, std::vector<std::string>& words);

// A target line's words as an argument vector for the framework's parser:
// a first entry for the program's place (the parser skips it), then the
// line's options, the words after the target. The pointers point into
// `words`, which must outlive the vector.
std::vector<const char*> OptionArguments(const std::vector<std::string>& words);

}  // namespace fleet
