/*
 * Turns a cover image file into a round disc sprite and keeps one result per path. coverDisc looks
 * the path up in a table that lasts as long as the process; for a new path readImage loads and
 * decodes the file, discTexture scales and masks its middle square, and the texture is wrapped in
 * a sprite. Failure travels as text: an empty string is success, and any other lands in the
 * entry's error while its sprite stays null. Failed paths are kept too, so a bad file is not read
 * again.
 */
#include "song_list/cover_disc.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>
#include <vector>

#include "engine/texture.h"

// Only the formats a cover comes in; the decoder stays private to this file.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

struct Decoded {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // top row first
};

// The checks go from cheap to costly: the file size before reading, the dimensions in the header
// before decoding, so an oversized image is refused before its pixels take memory. `out` is filled
// only on success.
std::string readImage(const std::string& path, Decoded& out) {
  std::error_code ec;
  const auto bytes = std::filesystem::file_size(path, ec);
  if (ec) return "cannot read the cover " + path + ": " + ec.message();
  if (static_cast<long long>(bytes) > kLargestCoverBytes)
    return "the cover " + path + " is " + std::to_string(bytes / (1024 * 1024)) +
           " MB; a cover may have " + std::to_string(kLargestCoverBytes / (1024 * 1024)) +
           " MB at most";
  std::ifstream in(path, std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The iterators read the stream's buffer directly, so what shows here is a file that could not
  // be opened, which leaves the fail bit set.
  if (!in.good() && !in.eof()) return "cannot read the cover " + path;
  const auto* start = reinterpret_cast<const stbi_uc*>(data.data());
  const int length = static_cast<int>(data.size());
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(start, length, &width, &height, &channels))
    return "the cover " + path + " is not a PNG or JPEG image that can be read (" +
           stbi_failure_reason() + ")";
  if (width > kLargestCoverSide || height > kLargestCoverSide)
    return "the cover " + path + " is " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels; a cover may have " + std::to_string(kLargestCoverSide) + " on a side at most";
  // The final 4 asks for RGBA whatever the file holds, while `channels` reports the file's own
  // count; hence the factor 4 in the copy below.
  stbi_uc* pixels = stbi_load_from_memory(start, length, &width, &height, &channels, 4);
  if (!pixels) return "the cover " + path + " could not be decoded (" + stbi_failure_reason() + ")";
  out.width = width;
  out.height = height;
  out.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
  stbi_image_free(pixels);
  return {};
}

// The middle square of the image, each disc pixel the mean of the image pixels it covers.
std::shared_ptr<engine::Texture> discTexture(const std::string& path, const Decoded& image) {
  // A 300 x 200 image gives side 200, left 50 and top 0.
  const int side = std::min(image.width, image.height);
  const int left = (image.width - side) / 2, top = (image.height - side) / 2;
  const int size = kCoverDiscPixels;
  auto texture = engine::Texture::make("cover:" + path, size, size, engine::Color::clear());
  const float half = static_cast<float>(size) * 0.5f;
  for (int y = 0; y < size; ++y) {
    // The texture's rows go from the bottom up, the image's from the top down.
    const int fromRow = top + (size - 1 - y) * side / size;
    // A cover smaller than the disc would give some rows an empty span, so at least one image row
    // is taken. With side 64 and y = 127 both ends come to 0, and the span becomes 0 to 1.
    const int toRow = std::max(fromRow + 1, top + (size - y) * side / size);
    for (int x = 0; x < size; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - half,
                  dy = static_cast<float>(y) + 0.5f - half;
      const float radius = std::sqrt(dx * dx + dy * dy) / half;  // 1 at the edge
      // The distance to the rim in pixels, cut to 0..1, so the edge fades over one pixel. `hole`
      // does the same outwards from radius 0.08, about 5 pixels from the centre.
      const float inside = std::clamp((1.0f - radius) * half, 0.0f, 1.0f);
      const float hole = std::clamp((radius - 0.08f) * half, 0.0f, 1.0f);
      // Skipped pixels keep the clear colour the texture was made with.
      if (inside <= 0.0f || hole <= 0.0f) continue;
      const int fromColumn = left + x * side / size;
      const int toColumn = std::max(fromColumn + 1, left + (x + 1) * side / size);
      float sum[4] = {0, 0, 0, 0};
      for (int row = fromRow; row < toRow; ++row)
        for (int column = fromColumn; column < toColumn; ++column) {
          const std::uint8_t* p =
              &image.rgba[(static_cast<std::size_t>(row) * image.width + column) * 4];
          for (int c = 0; c < 4; ++c) sum[c] += p[c];
        }
      // The factor 255 brings byte sums to the 0..1 range: four white pixels sum to 1020, and 4 *
      // 255 is 1020 as well.
      const float count = static_cast<float>((toRow - fromRow) * (toColumn - fromColumn)) * 255.0f;
      engine::Color colour = engine::Color::rgba8(0, 0, 0);
      colour.r = sum[0] / count;
      colour.g = sum[1] / count;
      colour.b = sum[2] / count;
      // A dark rim and a ring round the spindle, as a record has.
      const float shade = radius > 0.93f ? 0.35f : (radius < 0.14f ? 0.45f : 1.0f);
      colour.r *= shade;
      colour.g *= shade;
      colour.b *= shade;
      colour.a = std::min(inside, hole) * sum[3] / count;
      texture->setPixel(x, y, colour);
    }
  }
  return texture;
}

}  // namespace

CoverDisc& coverDisc(const std::string& path) {
  static std::map<std::string, CoverDisc> made;
  // A map's entries stay in place as others are added, so the returned reference stays valid.
  auto [slot, isNew] = made.try_emplace(path);
  if (!isNew) return slot->second;
  Decoded image;
  slot->second.error = readImage(path, image);
  if (slot->second.error.empty())
    slot->second.sprite = engine::Sprite::fromTexture("cover:" + path, discTexture(path, image));
  return slot->second;
}
