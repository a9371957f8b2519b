// The list every sub-command's file adds itself to while the program starts, before main
// looks a command up in it.
#include "cli/CliCommand.h"

namespace lumicrate::cli {

std::vector<CliCommand>& Commands() {
  static std::vector<CliCommand> commands;
  return commands;
}

} // namespace lumicrate::cli
