// ReportError: a message line, completed with the system's text for a code.
#include <cstdio>

#include "framework/dovrel.h"
#include "framework/output_sink.h"
#include "platform/system_error.h"

void CDovrel::ReportError(const char* message, int code) {
  if (code == 0) {
    framework::Print("%s\n", message);
    return;
  }
  const char* system_text = platform::SystemErrorText(code);
  if (system_text != nullptr) {
    framework::Print("%s: %s\n", message, system_text);
  } else {
    framework::Print("%s. Error code: %d\n", message, code);
  }
}
