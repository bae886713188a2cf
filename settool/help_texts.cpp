// CVarpoke's share of the full help: description, usage with the option
// list, and examples.
#include <cstdio>

#include "settool/varpoke.h"

namespace {

// Written with fputs, so a percent sign added here would print as it stands and needs no doubling.
constexpr const char kDescription[] =
    "  Sets the value of the SNMP variable on any network device that supports SNMP.\n"
    "  SNMP is widely used for administration and monitoring purposes.\n";

// -rt and -vb are absent here and named in kOptionsBeyondTheHelp, so an option added to kOptions
// belongs either in this list or in that array. The defaults (161, 5, 1, writeme, str) repeat
// default_text of kOptions as plain text and must be changed together with it.
constexpr const char kOptionList[] =
    "\n"
    "   -q               Quiet mode (suppress header)\n"
    "   -r:host          Name or network address (IPv4/IPv6) of remote host.\n"
    "   -p:port          SNMP port number on remote host. Default: 161\n"
    "   -t:timeout       SNMP timeout in seconds (1-600). Default: 5 \n"
    "   -v:version       SNMP version. Supported version: 1, 2c or 3. Default: 1\n"
    "   -c:community     SNMP community string for SNMP v1/v2c. Default: writeme\n"
    "   -ei:engine_id    Engine ID. Format: hexadecimal string. (SNMPv3).\n"
    "   -sn:sec_name     SNMP security name for SNMPv3.\n"
    "   -ap:auth_proto   Authentication protocol. Supported: MD5, SHA (SNMPv3).\n"
    "   -aw:auth_passwd  Authentication password (SNMPv3).\n"
    "   -pp:priv_proto   Privacy protocol. Supported: DES, IDEA, AES128, AES192,\n"
    "                    AES256, 3DES (SNMPv3).\n"
    "   -pw:priv_passwd  Privacy password (SNMPv3).\n"
    "   -cn:cont_name    Context name. (SNMPv3)\n"
    "   -ce:cont_engine  Context engine. Format: hexadecimal string. (SNMPv3)\n"
    "   -o:var_oid       Object ID (OID) of SNMP variable to SET.\n"
    "   -val:value       Variable value to SET.\n"
    "   -tp:type         Type of variable to SET. Supported: int,uint,str,hex,oid,ip.\n"
    "                    Default: str\n"
    "\n";

}  // namespace

void CVarpoke::PrintDescription() { fputs(kDescription, stdout); }

void CVarpoke::PrintUsage() {
  // The colour is set for the heading alone and must be reset before the usage line, or the text
  // that follows would keep it.
  SetHeadingColor();
  fputs("\nUsage: \n", stdout);
  SetNormalColor();
  // printf rather than fputs, as %s takes the program name; a literal percent sign in this text
  // would have to be doubled.
  printf(
      "  %s [-q] -r:host [-p:port] [-t:timeout] [-v:version] [-c:community]\n"
      "        [-ei:engine_id] [-sn:sec_name] [-ap:auth_proto] [-aw:auth_passwd]\n"
      "        [-pp:priv_proto] [-pw:priv_passwd] [-ce:cont_engine] [-cn:cont_name]\n"
      "        -o:var_oid -val:value [-tp:type]\n",
      m_exeName);
  fputs(kOptionList, stdout);
}

void CVarpoke::PrintExamples() {
  printf("  %s -r:10.0.0.1 -t:10 -c:\"ops_wr12\" -o:.1.3.6.1.2.1.1.5.0 -val:router\n", m_exeName);
  printf("  %s -r:router -q -p:10161 -o:.1.3.6.1.2.1.1.4.0 -val:SysAdmin\n", m_exeName);
  // Both passwords have 12 characters, above the minimum of 8 that CheckAuthPassword and
  // CheckPrivPassword enforce. -tp:int is needed because the type defaults to str.
  printf(
      "  %s -r:\"::1\" -v:3 -sn:SomeName -ap:MD5 -aw:TheKeyPhrase -pp:DES\n"
      "               -pw:MyCipherWord -o:.1.3.6.1.2.1.11.30.0 -val:1 -tp:int\n",
      m_exeName);
}
