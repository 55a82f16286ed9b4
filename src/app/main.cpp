// The `pulserun` command: the game, and the tools around it (catalogue check, progress listing).
#include "app/cli.h"

int main(int argc, char** argv) {
  return pulserun::runCommandLine(argc, argv);
}
