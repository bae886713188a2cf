// CVarpoke's bindings: -o/-val/-tp as the first one, every -vb after it, all
// in one request.
#include <algorithm>
#include <cstdio>

#include "settool/binding_option.h"
#include "framework/output_sink.h"
#include "settool/value_conversion.h"
#include "settool/varpoke.h"

// With -vb bindings, -o and -val are needed only when a first binding of
// their own is asked for (one of -o, -val, -tp given).
void CVarpoke::RelaxObligatoryForBindings() {
  const bool first_binding_asked = IsGiven("o") || IsGiven("val") || IsGiven("tp");
  if (!IsGiven("vb") || first_binding_asked) return;
  m_obligatory.erase(
      std::remove_if(m_obligatory.begin(), m_obligatory.end(),
                     [](const auto& entry) { return entry.first == "o" || entry.first == "val"; }),
      m_obligatory.end());
}

bool CVarpoke::CheckRepeatedParameter(const std::string& name,
                                      const std::vector<std::string>& values) {
  if (name != "vb") return true;
  for (size_t index = 0; index < values.size(); ++index) {
    Vb vb;
    const BindingTextFault fault = ParseBindingText(values[index], vb);
    if (fault != BindingTextFault::kNone) {
      framework::Print("%s\n", BindingFaultLine(fault, index + 1, values.size()).c_str());
      return false;
    }
    m_settings.m_extraBindings.push_back(vb);
  }
  return true;
}

bool CVarpoke::BuildRequestBindings(Pdu& pdu, Vb& first) {
  if (IsGiven("o")) {
    Vb vb;
    vb.set_oid(m_settings.m_oid);
    if (!SetBindingValue(vb, m_settings.m_valueType, m_settings.m_valueText) || !vb.valid()) {
      ReportError("Invalid parameter: variable value (-val).", 0);
      return false;
    }
    pdu += vb;
  }
  for (const Vb& vb : m_settings.m_extraBindings) pdu += vb;
  pdu.get_vb(first, 0);
  return true;
}
