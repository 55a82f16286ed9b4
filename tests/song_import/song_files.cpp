/*
 * Builds a 16 by 16 image of one colour in memory and encodes it as PNG or JPEG through stb's
 * callback writers, so no file is touched.
 */
#include "song_files.h"

#include <stb/stb_image_write.h>

#include <vector>

namespace import_test {

std::string imageBytes(bool jpeg, unsigned char red) {
  constexpr int kSide = 16;
  std::vector<unsigned char> rgb(kSide * kSide * 3);
  for (std::size_t i = 0; i < rgb.size(); i += 3) {
    rgb[i] = red;
    rgb[i + 1] = 40;
    rgb[i + 2] = 200;
  }
  std::string bytes;
  // stb may call this several times for one image, so each piece is appended.
  const auto append = [](void* to, void* data, int size) {
    static_cast<std::string*>(to)->append(static_cast<const char*>(data),
                                          static_cast<std::size_t>(size));
  };
  if (jpeg) {
    stbi_write_jpg_to_func(append, &bytes, kSide, kSide, 3, rgb.data(), 90);
  } else {
    stbi_write_png_to_func(append, &bytes, kSide, kSide, 3, rgb.data(), kSide * 3);
  }
  return bytes;
}

}  // namespace import_test
