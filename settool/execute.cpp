// CVarpoke::Execute: the SET exchange.
#include "settool/varpoke.h"

int CVarpoke::Execute() { return 0; }
