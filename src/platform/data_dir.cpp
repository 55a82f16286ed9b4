// The default data folder, by the XDG base directory rules.

#include "platform/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {
namespace {

// An environment value that names an absolute path, or empty.
std::filesystem::path absoluteFromEnv(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return {};
  std::filesystem::path path(value);
  return path.is_absolute() ? path : std::filesystem::path();
}

std::filesystem::path homeDir() {
  if (auto home = absoluteFromEnv("HOME"); !home.empty()) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
    return pw->pw_dir;
  return {};
}

}  // namespace

std::filesystem::path defaultDataDir() {
  if (auto xdg = absoluteFromEnv("XDG_DATA_HOME"); !xdg.empty()) return xdg / "pulserun";
  if (auto home = homeDir(); !home.empty()) return home / ".local" / "share" / "pulserun";
  return {};
}

std::filesystem::path defaultCacheDir() {
  if (auto xdg = absoluteFromEnv("XDG_CACHE_HOME"); !xdg.empty()) return xdg / "pulserun";
  if (auto home = homeDir(); !home.empty()) return home / ".cache" / "pulserun";
  return {};
}

}  // namespace platform
