#pragma once
// Where the game keeps its progress when no --data-dir is given, the XDG data folder, and what it
// can make again but keeps to start faster, the XDG cache folder.

#include <filesystem>

namespace platform {

// $XDG_DATA_HOME/pulserun when XDG_DATA_HOME is an absolute path (relative values are invalid and
// ignored), else $HOME/.local/share/pulserun, with the home folder from the user database when
// HOME is unset. Empty when no home folder is known at all.
std::filesystem::path defaultDataDir();

// $XDG_CACHE_HOME/pulserun, else $HOME/.cache/pulserun, by the same rules.
std::filesystem::path defaultCacheDir();

}  // namespace platform
