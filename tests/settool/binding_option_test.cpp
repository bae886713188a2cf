// The -vb text: where the OID, the type and the value end, what each fault is
// called, and how the error line names the option.
#include "settool/binding_option.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Feeds -vb texts to ParseBindingText and compares the fault it returns and, for accepted texts,
// the binding it fills in. A text is cut into OID, type and value, and each fault tells which of
// these was wrong, or that the separators were missing. The second test passes such faults to
// BindingFaultLine with a position and a total, and checks the wording of the error line.
struct ParseCase {
  std::string text;
  BindingTextFault fault;
  const char* oid;  // of the binding made, when accepted
  uint8_t syntax;
  std::string value;  // Vb::get_printable_value
};

TEST(BindingText, SplitsAtTheFirstEqualsAndTheNextColon) {
  const ParseCase cases[] = {
      {"1.3.6.1.2.1.1.5.0=str:Lab", BindingTextFault::kNone, "1.3.6.1.2.1.1.5.0", smi::kOctetString,
       "Lab"},
      {".1.3.6.1=STR:Lab", BindingTextFault::kNone, "1.3.6.1", smi::kOctetString, "Lab"},
      {"1.3.6.1=str:", BindingTextFault::kNone, "1.3.6.1", smi::kOctetString, ""},
      {"1.3.6.1=str:a=b:c:d", BindingTextFault::kNone, "1.3.6.1", smi::kOctetString, "a=b:c:d"},
      {"1.3.6.1=str: two words ", BindingTextFault::kNone, "1.3.6.1", smi::kOctetString,
       " two words "},
      {"1.3.6.1=int:-5", BindingTextFault::kNone, "1.3.6.1", smi::kInteger, "-5"},
      {"1.3.6.1=uint:7", BindingTextFault::kNone, "1.3.6.1", smi::kGauge32, "7"},
      {"1.3.6.1=hex:4c 61", BindingTextFault::kNone, "1.3.6.1", smi::kOctetString, "La"},
      {"1.3.6.1=oid:.1.3.6", BindingTextFault::kNone, "1.3.6.1", smi::kOid, "1.3.6"},
      {"1.3.6.1=ip:10.0.0.1", BindingTextFault::kNone, "1.3.6.1", smi::kIpAddress, "10.0.0.1"},
      {"1.3.6.1=ticks:100", BindingTextFault::kNone, "1.3.6.1", smi::kTimeTicks, "100"},
      {"1.3.6.1=bits:0,3,9", BindingTextFault::kNone, "1.3.6.1", smi::kOctetString, "90 40"},
      {"1.3.6.1=dec:0.17.34", BindingTextFault::kNone, "1.3.6.1", smi::kOctetString, "00 11 22"},
      {"1.3.6.1=ip6:::1:2", BindingTextFault::kNone, "1.3.6.1", smi::kOctetString,
       "00 00 00 00 00 00 00 00 00 00 00 00 00 01 00 02"},
      {"", BindingTextFault::kForm, "", 0, ""},
      {"1.3.6.1", BindingTextFault::kForm, "", 0, ""},
      {"1.3.6.1:str=x", BindingTextFault::kForm, "", 0, ""},  // ':' before '=' is no type end
      {"1.3.6.1=str", BindingTextFault::kForm, "", 0, ""},
      {"=str:x", BindingTextFault::kOid, "", 0, ""},
      {".=str:x", BindingTextFault::kOid, "", 0, ""},
      {"1..3=str:x", BindingTextFault::kOid, "", 0, ""},
      {"1.3.6.1 =str:x", BindingTextFault::kOid, "", 0, ""},
      {"sysName.0=str:x", BindingTextFault::kOid, "", 0, ""},
      {"1.3.6.1=:x", BindingTextFault::kType, "", 0, ""},
      {"1.3.6.1= str:x", BindingTextFault::kType, "", 0, ""},
      {"1.3.6.1=s:x", BindingTextFault::kType, "", 0, ""},
      {"1.3.6.1=string:x", BindingTextFault::kType, "", 0, ""},
      {"1.3.6.1=int:", BindingTextFault::kValue, "", 0, ""},
      {"1.3.6.1=int:1 ", BindingTextFault::kValue, "", 0, ""},
      {"1.3.6.1=hex:abc", BindingTextFault::kValue, "", 0, ""},
      {"1.3.6.1=oid:x", BindingTextFault::kValue, "", 0, ""},
      {"1.3.6.1=ticks:4294967296", BindingTextFault::kValue, "", 0, ""},
      {"1.3.6.1=bits:1,", BindingTextFault::kValue, "", 0, ""},
      {"1.3.6.1=dec:1.256", BindingTextFault::kValue, "", 0, ""},
      {"1.3.6.1=ip6:10.0.0.1", BindingTextFault::kValue, "", 0, ""},
  };
  for (const ParseCase& c : cases) {
    Vb vb;
    EXPECT_EQ(ParseBindingText(c.text, vb), c.fault) << '"' << c.text << '"';
    // Refused rows end here: their empty OID, zero syntax and empty value are fillers that are not
    // compared.
    if (c.fault != BindingTextFault::kNone) continue;
    EXPECT_TRUE(vb.valid()) << c.text;
    EXPECT_EQ(vb.get_printable_oid(), c.oid) << c.text;
    EXPECT_EQ(vb.get_syntax(), c.syntax) << c.text;
    // The printed form depends on the octets: "hex:4c 61" comes back as the text "La", while
    // "bits:0,3,9" comes back as "90 40".
    EXPECT_EQ(vb.get_printable_value(), c.value) << c.text;
  }
}

// The second argument is the binding's position, counted from 1, and the third is how many there
// are. With 1 of 1 the line says "-vb" alone; with 3 of 3 it says "-vb #3".
TEST(BindingText, LineNamesThePositionOnlyAmongSeveral) {
  EXPECT_EQ(BindingFaultLine(BindingTextFault::kForm, 1, 1),
            "%Invalid parameter: variable binding (-vb). Format: OID=TYPE:VALUE");
  EXPECT_EQ(BindingFaultLine(BindingTextFault::kValue, 3, 3),
            "%Invalid parameter: variable value of variable binding (-vb #3).");
  EXPECT_EQ(BindingFaultLine(BindingTextFault::kOid, 1, 2),
            "%Invalid parameter: object identifier (OID) of variable binding (-vb #1). Example: "
            ".1.3.6.1.2.1.1.1.0");
  EXPECT_EQ(BindingFaultLine(BindingTextFault::kType, 2, 2),
            "%Invalid parameter: variable type of variable binding (-vb #2). Possible: "
            "int,uint,str,hex,oid,ip,ticks,bits,dec,ip6");
}

}  // namespace
