/*
 * Parses the text of a -vb option into a binding, stopping at the first fault in the order form,
 * OID, type, value, and words the error line for that fault.
 */
#include "settool/binding_option.h"

#include "settool/value_conversion.h"
#include "settool/varpoke.h"

BindingTextFault ParseBindingText(const std::string& text, Vb& vb) {
  const std::string::size_type equals = text.find('=');
  // The colon is sought only after the first equals sign, and later ones belong to the value. In
  // .1.3.6=int:5 the equals sign is at 6 and the colon at 10, so the type is the 3 characters from
  // 7 and the value is 5.
  const std::string::size_type colon =
      equals == std::string::npos ? std::string::npos : text.find(':', equals + 1);
  if (colon == std::string::npos) return BindingTextFault::kForm;
  std::string oid_text = text.substr(0, equals);
  if (!oid_text.empty() && oid_text[0] == '.') oid_text.erase(0, 1);
  const Oid oid(oid_text);
  if (!oid.valid()) return BindingTextFault::kOid;
  ValueType type = kValueStr;
  if (!FindValueType(text.substr(equals + 1, colon - equals - 1), type)) {
    return BindingTextFault::kType;
  }
  std::string value_text = text.substr(colon + 1);
  vb = Vb(oid);
  if (!SetBindingValue(vb, type, value_text) || !vb.valid()) return BindingTextFault::kValue;
  return BindingTextFault::kNone;
}

std::string BindingFaultLine(BindingTextFault fault, size_t position, size_t count) {
  const std::string option =
      count > 1 ? "(-vb #" + std::to_string(position) + ")" : std::string("(-vb)");
  // The texts carry a single percent sign, so a line has to be printed as an argument of %s, not
  // as a format itself.
  switch (fault) {
    case BindingTextFault::kForm:
      return "%Invalid parameter: variable binding " + option + ". Format: OID=TYPE:VALUE";
    case BindingTextFault::kOid:
      return "%Invalid parameter: object identifier (OID) of variable binding " + option +
             ". Example: .1.3.6.1.2.1.1.1.0";
    case BindingTextFault::kType:
      return "%Invalid parameter: variable type of variable binding " + option +
             ". Possible: int,uint,str,hex,oid,ip,ticks,bits,dec,ip6";
    case BindingTextFault::kValue:
      return "%Invalid parameter: variable value of variable binding " + option + ".";
    case BindingTextFault::kNone:
      break;
  }
  return "";
}
