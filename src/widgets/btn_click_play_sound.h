#pragma once
// Press feedback for a control: a click sound when a pointer goes down on it, and a quick shrink
// to 85 % that springs back to full size when the pointer is released. An object drawn mirrored
// (a negative x scale) keeps its scale, so a flipped arrow never turns round.
//
// The click is the music player's button click; the scene's builder hands the player over. With
// none, or once it is gone, a press only shrinks.

#include "engine/component.h"
#include "engine/object_id.h"
#include "engine/ui_pointer.h"

class SoundManager;

class BtnClickPlaySound : public engine::Component, public engine::PointerListener {
 public:
  static constexpr float kPressedScale = 0.85f;
  static constexpr float kSeconds = 0.1f;

  explicit BtnClickPlaySound(SoundManager* clickPlayer);

  void onPointerDown(const engine::PointerEvent& event) override;
  void onPointerUp(const engine::PointerEvent& event) override;

 private:
  void scaleTo(float size);

  SoundManager* clickPlayer_;
  // The player's object: the player is looked at only while it exists.
  engine::ObjectId clickPlayerObject_;
};
