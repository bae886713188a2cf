// CVarpoke and the habit of other tools, an option, a blank, its value
// ("-c public", "-o .1.3.6.1.2.1.1.5.0"): the value is a wrong argument here
// and the option gets the empty value. A secret so typed ends the run before
// anything is sent and is never printed; any other value gets a hint in its
// wrong-parameter line.
#include <cstdio>

#include "framework/detached_values.h"
#include "framework/output_sink.h"
#include "framework/wipe_text.h"
#include "settool/varpoke.h"

namespace {

bool IsValueOption(const std::string& name) {
  const varpoke_options::Option* option = varpoke_options::FindOption(name);
  return option != nullptr && option->placeholder != nullptr;
}

}  // namespace

// Every wrong-parameter line of that text goes, wiped: it is a secret.
void CVarpoke::DropWrongArgument(const std::string& text) {
  for (auto wrong = m_wrong.begin(); wrong != m_wrong.end();) {
    if (*wrong == text) {
      WipeText(*wrong);
      wrong = m_wrong.erase(wrong);
    } else {
      ++wrong;
    }
  }
}

void CVarpoke::NoteDetachedValues() {
  if (m_argv == nullptr) return;
  for (const DetachedValue& detached : FindDetachedValues(m_argc, m_argv, IsValueOption)) {
    const std::string option = m_argv[detached.option_index];
    std::string value = m_argv[detached.value_index];
    const varpoke_options::Option* known = varpoke_options::FindOption(detached.name);
    if (known->secret) {
      if (m_detachedSecret == nullptr) {
        m_detachedSecret = known;
        m_detachedSecretTyped = option;
      }
      DropWrongArgument(value);
    } else {
      m_wrongHints[value] = "for " + option + " write " + option + ":" + value;
    }
    WipeText(value);
  }
}

bool CVarpoke::PreCheck() {
  if (m_detachedSecret == nullptr) return true;
  framework::Print(
      "%%Invalid parameter: %s given apart from its value. Write %s:VALUE, with no blank.\n",
      m_detachedSecret->what, m_detachedSecretTyped.c_str());
  return false;
}
