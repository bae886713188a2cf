// Process entry: one tool object, one run, its result as the exit code.
#include "fleet/fleet_options.h"
#include "fleet/fleet_run.h"
#include "framework/secret_arguments.h"
#include "platform/process.h"
#include "settool/varpoke.h"

int main(int argc, char* argv[]) {
  // Before any secret is read: no core dump, no peeking; then the secrets
  // leave the command line that others can see.
  platform::ProtectProcessMemory();
  const CSecretArguments arguments(argc, argv, CVarpoke::kSecretOptions.data());
  if (fleet::IsFleetCommandLine(argc, arguments.argv())) {
    return fleet::RunFleet(argc, arguments.argv());
  }
  CVarpoke tool;
  tool.NoteArguments(argc, arguments.argv());
  return tool.Run(argc, arguments.argv());
}
