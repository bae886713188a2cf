// One target line (or the fleet's command line itself) put through the SET
// tool's checks: the command line's options, then the line's own, which
// override those of the same name. Every message is the single run's; it is
// collected into the target's text, nothing is printed.
#pragma once

#include <string>
#include <vector>

#include "fleet/prepared_target.h"
#include "settool/varpoke.h"

namespace fleet {

class CFleetLine : public CVarpoke {
 public:
  // `base` holds the command line's SET options (no program name, no fleet
  // option); `target` the line's first word, `options` the words after it.
  // Fills `out` (its sequence, line and target set by the caller).
  void Prepare(const std::vector<std::string>& base, const std::string& target,
               const std::vector<std::string>& options, PreparedTarget& out);

  // The command line alone, before any line is read: every option given is
  // checked as a single run checks it; the options that need one another may
  // still be completed by the lines. Its messages are printed. False: the
  // command line is bad.
  bool CheckCommandLine(const std::vector<std::string>& base);

 protected:
  bool PostCheck() override;
  int Execute() override { return 0; }

 private:
  // Parses and validates `arguments` (program name first); false when refused.
  bool Validate(const std::vector<std::string>& arguments);

  bool m_commandLineOnly = false;
};

// The option name of an argument word ("-VAL:x" -> "val"); empty when the
// word is no option.
std::string OptionName(const std::string& word);

}  // namespace fleet
