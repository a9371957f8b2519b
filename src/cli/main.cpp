// lumicrate-cli: the import engine and the album builder from a terminal, with the same
// settings file and log as the desktop program.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "cli/CliCommand.h"

namespace lumicrate::cli {
namespace {

// Lists the commands sorted byte by byte with strcmp, each with its usage and summary. Only this
// copy of Commands() is sorted; main searches the list in its own order.
void PrintUsage(std::FILE* out) {
  std::fprintf(out, "使い方: lumicrate-cli <コマンド> [引数]\n\n");
  auto commands = Commands();
  std::sort(commands.begin(), commands.end(),
            [](const CliCommand& a, const CliCommand& b) { return std::strcmp(a.name, b.name) < 0; });
  for (const CliCommand& command : commands) {
    std::fprintf(out, "  lumicrate-cli %s %s\n      %s\n", command.name, command.usage, command.summary);
  }
}

} // namespace
} // namespace lumicrate::cli

int main(int argc, char** argv) {
  using namespace lumicrate::cli;
  // Without a command name the usage goes to stderr as an error, while an explicit help request
  // below sends it to stdout with success.
  if (argc < 2) {
    PrintUsage(stderr);
    return kExitUsage;
  }
  const std::string name = argv[1];
  // These names are checked before the command list, so a command named "help" in Commands() could
  // never run.
  if (name == "--help" || name == "-h" || name == "help") {
    PrintUsage(stdout);
    return kExitOk;
  }
  for (const CliCommand& command : Commands()) {
    if (name != command.name) {
      continue;
    }
    // Arguments after the command name: "lumicrate-cli import a b" gives {"a", "b"}.
    const std::vector<std::string> args(argv + 2, argv + argc);
    // A "--help" or "-h" anywhere among the arguments prints only this command's usage and does
    // not run it, so no command can take either as a value.
    if (std::ranges::any_of(args, [](const std::string& arg) { return arg == "--help" || arg == "-h"; })) {
      std::printf("使い方: lumicrate-cli %s %s\n      %s\n", command.name, command.usage, command.summary);
      return kExitOk;
    }
    return command.run(args);
  }
  std::fprintf(stderr, "lumicrate-cli: 不明なコマンドです: %s\n\n", name.c_str());
  PrintUsage(stderr);
  return kExitUsage;
}
