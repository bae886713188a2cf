// Process entry: one tool object, one run, its result as the exit code.
#include "settool/varpoke.h"

int main(int argc, char* argv[]) {
  CVarpoke tool;
  return tool.Run(argc, argv);
}
