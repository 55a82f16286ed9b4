/*
 * Lights the ring's segments one by one from a timed routine that begins anew on each enable.
 */
#include "run/flow/anim_count.h"

#include "engine/scene_object.h"
#include "engine/ui_image.h"

void AnimCount::onEnable() {
  nextToLight_ = 1;
  const int count = static_cast<int>(segments.size());
  for (int i = 2; i < count; ++i) setSegment(i, unlitSprite);
  startRoutine(countDown());
}

engine::Routine AnimCount::countDown() {
  for (;;) {
    // Counts up before the wait, so nextToLight() already names the coming segment; the first is
    // index 2.
    ++nextToLight_;
    co_await engine::waitSeconds(kStepSeconds);
    if (nextToLight_ >= static_cast<int>(segments.size())) co_return;
    setSegment(nextToLight_, litSprite);
  }
}

void AnimCount::setSegment(int index, const std::shared_ptr<engine::Sprite>& sprite) {
  if (engine::Image* image = segments[static_cast<std::size_t>(index)]) image->sprite = sprite;
}
