/*
 * Packs small linear-filtered textures into one GL texture for the interface to draw from. Each
 * frame runs beginFrame(), then place() for each texture, then upload(), which copies whatever
 * place() or a change of height marked as not copied. Rectangles are shares of kSize on both axes,
 * whatever the present height, so growth in mid-frame leaves those already handed out valid.
 * Repacking waits for beginFrame() for the same reason.
 */
#include "render/ui_atlas.h"

#include <algorithm>

namespace render {

// Makes no GL call, so release() has to run first, with the context current, to delete the
// texture.
UiAtlas::~UiAtlas() = default;

void UiAtlas::beginFrame() {
  if (restart_ || startSmall_) {
    // A restart after running full keeps the grown height; only startOver() goes back to the first
    // one.
    if (startSmall_) height_ = kFirstHeight;
    startSmall_ = false;
    places_.clear();
    skyline_ = {{0, 0, kSize}};
    full_ = restart_ = false;
    return;
  }
  // This forgets dead textures but leaves the skyline as it is; their room returns only at a
  // restart.
  std::erase_if(places_, [](const auto& entry) { return entry.second.source.expired(); });
}

void UiAtlas::startOver() {
  startSmall_ = true;
}

// The lowest place along the skyline (the top edge of what is placed, as flat runs from left to
// right) where a w×h rectangle fits, its left edge at the start of a run; ties go left.
bool UiAtlas::allocate(int w, int h, int& x, int& y) {
  if (w > kSize) return false;
  // One past the limit, so a rectangle whose top is exactly kSize still fits.
  int bestTop = kSize + 1;
  for (std::size_t i = 0; i < skyline_.size() && skyline_[i].x + w <= kSize; ++i) {
    int rest = 0;
    // The rectangle rests on the highest run beneath it: over runs at 10 and 30, it starts at 30.
    for (std::size_t j = i; j < skyline_.size() && skyline_[j].x < skyline_[i].x + w; ++j)
      rest = std::max(rest, skyline_[j].y);
    if (rest + h < bestTop) {
      bestTop = rest + h;
      x = skyline_[i].x;
      y = rest;
    }
  }
  if (bestTop > kSize) return false;
  if (bestTop > height_) {
    while (bestTop > height_) height_ *= 2;
    // The GL texture is made again at the new height, so everything is copied again.
    for (auto& [key, p] : places_) p.copied = false;
  }
  // The runs under the new rectangle give way to its top.
  std::vector<Run> next;
  next.reserve(skyline_.size() + 2);
  bool added = false;
  // From one run {0, 0, 1000}, a 100×50 rectangle leaves {0, 50, 100} and {100, 0, 900}.
  for (const Run& r : skyline_) {
    const int end = r.x + r.width;
    if (end <= x || r.x >= x + w) {
      if (r.x >= x + w && !added) {
        next.push_back({x, bestTop, w});
        added = true;
      }
      next.push_back(r);
      continue;
    }
    if (r.x < x) next.push_back({r.x, r.y, x - r.x});
    if (!added) {
      next.push_back({x, bestTop, w});
      added = true;
    }
    if (end > x + w) next.push_back({x + w, r.y, end - (x + w)});
  }
  skyline_.clear();
  for (const Run& r : next) {
    if (!skyline_.empty() && skyline_.back().y == r.y)
      skyline_.back().width += r.width;
    else
      skyline_.push_back(r);
  }
  return true;
}

std::optional<engine::vec4> UiAtlas::place(const std::shared_ptr<engine::Texture>& texture) {
  // Painting comes before the checks, so they and the revision see its result.
  if (texture) texture->paint();
  if (!texture || texture->filter != engine::TextureFilter::Linear || texture->width <= 0 ||
      texture->height <= 0 || texture->width > kLargest || texture->height > kLargest ||
      texture->pixels.size() < static_cast<std::size_t>(texture->width) * texture->height * 4)
    return std::nullopt;
  auto it = places_.find(texture.get());
  const std::shared_ptr<const engine::Texture> source = texture;
  if (it != places_.end()) {
    Place& p = it->second;
    // Neither owner ordering before the other means one control block, a test that works even
    // after p.source has expired.
    const bool same = !p.source.owner_before(source) && !source.owner_before(p.source);
    if (!same || p.width != texture->width || p.height != texture->height) {
      places_.erase(it);  // another texture at a freed one's address, or resized
      it = places_.end();
    } else if (p.revision != texture->revision) {
      p.revision = texture->revision;
      p.copied = false;
    }
  }
  if (it == places_.end()) {
    if (full_) return std::nullopt;
    int x = 0, y = 0;
    if (!allocate(texture->width + 2 * kMargin, texture->height + 2 * kMargin, x, y)) {
      // From here until the next beginFrame() new textures are refused, even small ones, while
      // those already placed still get their rectangles.
      full_ = restart_ = true;
      return std::nullopt;
    }
    Place p;
    p.source = source;
    p.revision = texture->revision;
    // The stored corner lies inside the margin, so linear filtering at the edge reads repeated
    // pixels, not a neighbour's.
    p.x = x + kMargin;
    p.y = y + kMargin;
    p.width = texture->width;
    p.height = texture->height;
    it = places_.emplace(texture.get(), p).first;
  }
  const Place& p = it->second;
  const float s = 1.0f / static_cast<float>(kSize);
  return engine::vec4(static_cast<float>(p.x) * s, static_cast<float>(p.y) * s,
                      static_cast<float>(p.width) * s, static_cast<float>(p.height) * s);
}

GLuint UiAtlas::upload() {
  if (!id_ || idHeight_ != height_) {
    if (!id_) glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    idHeight_ = height_;
    // New storage has undefined contents, so each live texture must be copied again.
    for (auto& [key, p] : places_) p.copied = false;
    // There are no mipmaps, and the default minifying filter would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  } else {
    glBindTexture(GL_TEXTURE_2D, id_);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (auto& [key, p] : places_) {
    if (p.copied) continue;
    const std::shared_ptr<const engine::Texture> t = p.source.lock();
    if (!t) continue;
    // The pixels with their margin: the edge rows and columns repeated outwards.
    const int w = p.width + 2 * kMargin, h = p.height + 2 * kMargin;
    scratch_.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
      // With a margin of 2 and a height of 10, rows 0 to 2 read source row 0 and rows 11 to 13
      // read row 9.
      const int sy = std::clamp(y - kMargin, 0, p.height - 1);
      for (int x = 0; x < w; ++x) {
        const int sx = std::clamp(x - kMargin, 0, p.width - 1);
        const std::uint8_t* from = &t->pixels[(static_cast<std::size_t>(sy) * p.width + sx) * 4];
        std::copy(from, from + 4, &scratch_[(static_cast<std::size_t>(y) * w + x) * 4]);
      }
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, p.x - kMargin, p.y - kMargin, w, h, GL_RGBA, GL_UNSIGNED_BYTE,
                    scratch_.data());
    p.copied = true;
  }
  return id_;
}

void UiAtlas::release() {
  if (id_) glDeleteTextures(1, &id_);
  id_ = 0;
  idHeight_ = 0;
  // Places survive, so the next upload() can rebuild the texture with the same layout.
  for (auto& [key, p] : places_) p.copied = false;
}

}  // namespace render
