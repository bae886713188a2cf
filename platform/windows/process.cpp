#include "platform/process.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace platform {
namespace {

// Overwrites every occurrence of `secret` in `line` with blanks, in place.
template <typename Char>
void BlankOccurrences(Char* line, const std::basic_string<Char>& secret) {
  if (line == nullptr || secret.empty()) return;
  const size_t line_length = std::char_traits<Char>::length(line);
  for (size_t at = 0; at + secret.size() <= line_length; ++at) {
    if (std::char_traits<Char>::compare(line + at, secret.data(), secret.size()) == 0) {
      for (size_t i = 0; i < secret.size(); ++i) line[at + i] = static_cast<Char>(' ');
      at += secret.size() - 1;
    }
  }
}

std::wstring Widened(const char* text, size_t length) {
  const int size = MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(length), nullptr, 0);
  if (size <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(length), &wide[0], size);
  return wide;
}

}  // namespace

// Windows writes no dump of a crashing process unless the machine has been
// set up to collect them; there is nothing for the process to switch off.
void ProtectProcessMemory() {}

// Other processes read a process's command line from its process parameters,
// the very buffer GetCommandLineW returns: the text is blanked there, in the
// ANSI copy, and in the argument string the run reads.
void HideArgumentText(char* text, size_t length) {
  if (text == nullptr || length == 0) return;
  std::wstring wide = Widened(text, length);
  BlankOccurrences(GetCommandLineW(), wide);
  SecureZeroMemory(&wide[0], wide.size() * sizeof(wchar_t));
  std::string narrow(text, length);
  BlankOccurrences(GetCommandLineA(), narrow);
  SecureZeroMemory(&narrow[0], narrow.size());
  SecureZeroMemory(text, length);
}

}  // namespace platform
