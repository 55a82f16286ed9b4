#pragma once
// A song's cover: the picture embedded in its tags, else an image named cover.* or folder.*
// (PNG or JPEG, in any case) beside the audio. Only an image that decodes is taken.

#include <filesystem>
#include <optional>
#include <string>

namespace song_import {

struct CoverImage {
  std::string bytes;
  std::string extension;  // ".png" or ".jpg"
};

// The image `bytes` hold when they are a PNG or JPEG that decodes; empty otherwise.
std::optional<CoverImage> decodableCover(std::string bytes);

// The embedded picture when it decodes, else the first image beside `audio` that does.
std::optional<CoverImage> findCover(const std::filesystem::path& audio,
                                    std::string embeddedPicture);

}  // namespace song_import
