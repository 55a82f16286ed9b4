#pragma once
// Writes RGBA8 pixels (top row first) as a PNG file: the window's screenshots.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// False with `error` set ("cannot write ...: No such file or directory") when it cannot.
bool writePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba, std::string& error);

}  // namespace platform
