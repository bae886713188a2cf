// What the framework shows on the console: colours, banner, help layout and
// the warnings about rejected arguments.
#include <cstdio>

#include "framework/dovrel.h"
#include "framework/output_sink.h"
#include "framework/maker.h"

void CDovrel::SetHeadingColor() {
  platform::SetTextColor(m_console, platform::TextColor::kHeading);
}

void CDovrel::SetNormalColor() { platform::SetTextColor(m_console, platform::TextColor::kNormal); }

void CDovrel::SetBannerColor() { platform::SetTextColor(m_console, platform::TextColor::kBanner); }

void CDovrel::PrintBanner() {
  if (m_quiet) return;
  SetBannerColor();
  framework::Print("%s v%s - %s\n", m_toolName, m_version, maker::kNotice);
  framework::Print("[ More useful network tools on %s ]\n\n", maker::kWebAddress);
  SetNormalColor();
}

// Printed before the command line is read, so quiet mode never applies.
void CDovrel::PrintHelp() {
  PrintBanner();
  SetHeadingColor();
  framework::Print("Description:\n");
  SetNormalColor();
  PrintDescription();
  PrintUsage();
  SetHeadingColor();
  framework::Print("\nExamples:\n");
  SetNormalColor();
  PrintExamples();
  framework::Print("\n");
}

void CDovrel::ReportWrongParameters() {
  for (const std::string& argument : m_wrong) {
    const auto hint = m_wrongHints.find(argument);
    if (hint == m_wrongHints.end()) {
      framework::Print("%%Wrong parameter (will be ignored): %s\n", argument.c_str());
    } else {
      framework::Print("%%Wrong parameter (will be ignored): %s (%s)\n", argument.c_str(),
                       hint->second.c_str());
    }
  }
}
