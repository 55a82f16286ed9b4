#pragma once
// A song's cover on its disc in the song list: the image (PNG or JPEG) cut to its middle square,
// scaled down and masked to a round record with a dark rim and a spindle hole, so that it turns
// like the plain disc. Made once a process for each image and kept.

#include <memory>
#include <string>

#include "engine/sprite.h"

struct CoverDisc {
  std::shared_ptr<engine::Sprite> sprite;  // none when the image cannot be used
  std::string error;                       // then why, naming the file
  bool reported = false;  // the error has been written to a log once (the list does that)
};

// The disc of the image at `path`; the same object for the same path every call.
CoverDisc& coverDisc(const std::string& path);

// Larger images are refused rather than decoded: a cover needs no more.
inline constexpr int kLargestCoverSide = 8192;
inline constexpr long long kLargestCoverBytes = 32ll * 1024 * 1024;
inline constexpr int kCoverDiscPixels = 128;
