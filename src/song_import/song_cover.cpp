#include "song_import/song_cover.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

namespace song_import {

namespace fs = std::filesystem;

namespace {

// Larger than any cover a player keeps beside their music; a bigger file is not read.
constexpr std::uintmax_t kLargestCoverBytes = 32u << 20;

std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

std::optional<CoverImage> decodableCover(std::string bytes) {
  std::string extension;
  if (bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0) {
    extension = ".png";
  } else if (bytes.rfind("\xff\xd8\xff", 0) == 0) {
    extension = ".jpg";
  } else {
    return std::nullopt;
  }
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return std::nullopt;
  int width = 0, height = 0, channels = 0;
  // Decoded in full: a picture whose header reads but whose pixels do not would be a blank disc.
  unsigned char* pixels =
      stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                            static_cast<int>(bytes.size()), &width, &height, &channels, 4);
  if (!pixels) return std::nullopt;
  stbi_image_free(pixels);
  return CoverImage{std::move(bytes), extension};
}

std::optional<CoverImage> findCover(const fs::path& audio, std::string embeddedPicture) {
  if (auto embedded = decodableCover(std::move(embeddedPicture))) return embedded;
  std::error_code ec;
  std::vector<fs::path> beside;
  for (const fs::directory_entry& entry : fs::directory_iterator(audio.parent_path(), ec)) {
    const std::string stem = lowerCase(entry.path().stem().string());
    const std::string extension = lowerCase(entry.path().extension().string());
    if ((stem == "cover" || stem == "folder") &&
        (extension == ".png" || extension == ".jpg" || extension == ".jpeg") &&
        entry.is_regular_file(ec) && entry.file_size(ec) <= kLargestCoverBytes)
      beside.push_back(entry.path());
  }
  // cover.* before folder.*, whatever order the folder lists them in.
  std::sort(beside.begin(), beside.end(), [](const fs::path& a, const fs::path& b) {
    return lowerCase(a.filename().string()) < lowerCase(b.filename().string());
  });
  for (const fs::path& image : beside) {
    std::ifstream in(image, std::ios::binary);
    if (auto cover = decodableCover({std::istreambuf_iterator<char>(in), {}})) return cover;
  }
  return std::nullopt;
}

}  // namespace song_import
