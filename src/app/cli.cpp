#include "app/cli.h"

#include <iostream>

namespace pulserun {

int runCommandLine(int, char**) {
  std::cerr << "pulserun: nothing here yet\n";
  return 2;
}

}  // namespace pulserun
