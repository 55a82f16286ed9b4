#include "widgets/btn_click_play_sound.h"

#include "catalogue/sound_manager.h"
#include "engine/audio.h"
#include "engine/scene_object.h"
#include "engine/tween.h"
#include "engine/world.h"

BtnClickPlaySound::BtnClickPlaySound(SoundManager* clickPlayer)
    : clickPlayer_(clickPlayer),
      clickPlayerObject_(clickPlayer ? clickPlayer->object().id() : engine::kNoObject) {}

void BtnClickPlaySound::onPointerDown(const engine::PointerEvent&) {
  if (clickPlayer_ && world().find(clickPlayerObject_) && clickPlayer_->buttonClick)
    clickPlayer_->buttonClick->play();
  scaleTo(kPressedScale);
}

void BtnClickPlaySound::onPointerUp(const engine::PointerEvent&) {
  scaleTo(1.0f);
}

// The depth scale is kept as it is: a flat control needs none, and a zero there would leave its
// children without an inverse transform.
void BtnClickPlaySound::scaleTo(float size) {
  engine::vec3 current = object().localScale();
  engine::vec3 target = current.x > 0.0f ? engine::vec3(size, size, current.z) : current;
  world().tweens().scale(object(), target, kSeconds).ease(engine::Ease::Linear);
}
