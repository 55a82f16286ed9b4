#pragma once
// The player's music folder, where the folder browser opens: the one `xdg-user-dir MUSIC`
// names (run directly, without a shell), else ~/Music, else the home folder, else "/".

#include <filesystem>

namespace platform {

std::filesystem::path musicFolder();

}  // namespace platform
