#pragma once
// The command line of `pulserun`: subcommands, --help and --version.

namespace pulserun {

int runCommandLine(int argc, char** argv);

}  // namespace pulserun
