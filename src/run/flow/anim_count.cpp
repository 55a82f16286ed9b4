#include "run/flow/anim_count.h"

#include "engine/scene_object.h"
#include "engine/ui_image.h"

void AnimCount::onEnable() {
  index = 1;
  const int count = static_cast<int>(object().childCount());
  for (int i = 2; i < count; ++i) setSegment(i, spVongTrang);
  startRoutine(delayAnimCount());
}

engine::Routine AnimCount::delayAnimCount() {
  for (;;) {
    ++index;
    co_await engine::waitSeconds(kStepSeconds);
    if (index >= static_cast<int>(object().childCount())) co_return;
    setSegment(index, spVongDo);
  }
}

void AnimCount::setSegment(int child, const std::shared_ptr<engine::Sprite>& sprite) {
  engine::SceneObject* segment = object().child(static_cast<std::size_t>(child));
  engine::SceneObject* face = segment ? segment->child(0) : nullptr;
  if (auto* image = face ? face->getComponent<engine::Image>() : nullptr) image->sprite = sprite;
}
