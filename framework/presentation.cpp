// What the framework shows on the console: colours, banner, help layout and
// the warnings about rejected arguments.
#include <cstdio>

#include "framework/dovrel.h"
#include "framework/maker.h"

void CDovrel::SetHeadingColor() {
  platform::SetTextColor(m_console, platform::TextColor::kHeading);
}

void CDovrel::SetNormalColor() { platform::SetTextColor(m_console, platform::TextColor::kNormal); }

void CDovrel::SetBannerColor() { platform::SetTextColor(m_console, platform::TextColor::kBanner); }

void CDovrel::PrintBanner() {
  if (m_quiet) return;
  SetBannerColor();
  printf("%s v%s - %s\n", m_toolName, m_version, maker::kNotice);
  printf("[ More useful network tools on %s ]\n\n", maker::kWebAddress);
  SetNormalColor();
}

// Printed before the command line is read, so quiet mode never applies.
void CDovrel::PrintHelp() {
  PrintBanner();
  SetHeadingColor();
  printf("Description:\n");
  SetNormalColor();
  PrintDescription();
  PrintUsage();
  SetHeadingColor();
  printf("\nExamples:\n");
  SetNormalColor();
  PrintExamples();
  printf("\n");
}

void CDovrel::ReportWrongParameters() {
  for (const std::string& argument : m_wrong) {
    printf("%%Wrong parameter (will be ignored): %s\n", argument.c_str());
  }
}
