/*
 * Checks the pixel buffer against the picture's size, lets stb_image_write encode and write it,
 * and turns a failure into a message.
 */
#include "platform/png_file.h"

#include <cerrno>
#include <cstring>

// The writer's own functions stay inside this file, whoever else in the program uses it.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace platform {

bool writePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba, std::string& error) {
  // Four bytes a pixel: a 2 by 3 picture needs exactly 24. The writer is given no buffer length,
  // so a shorter one would be read past its end.
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    error = "cannot write '" + file.string() + "': the picture's pixels do not match its size";
    return false;
  }
  // Cleared so that an earlier call's leftover is not reported as the reason.
  errno = 0;
  if (!stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4)) {
    error = "cannot write '" + file.string() + "'";
    if (errno) error += std::string(": ") + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace platform
