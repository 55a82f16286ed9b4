#include "platform/process_age.h"

#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace platform {

double secondsSinceProcessStart() {
  std::ifstream in("/proc/self/stat");
  std::string stat;
  if (!std::getline(in, stat)) return 0.0;
  // The command name may hold spaces; the fields after it are counted from its closing bracket.
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return 0.0;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  // Field 22 of the whole line (start time in clock ticks since boot) is the 20th after the name.
  for (int i = 0; i < 20 && fields >> field; ++i) {
  }
  const long ticksPerSecond = sysconf(_SC_CLK_TCK);
  timespec boot{};
  if (field.empty() || ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &boot) != 0) return 0.0;
  const double started = std::stod(field) / static_cast<double>(ticksPerSecond);
  const double now = static_cast<double>(boot.tv_sec) + static_cast<double>(boot.tv_nsec) * 1e-9;
  return now > started ? now - started : 0.0;
}

}  // namespace platform
