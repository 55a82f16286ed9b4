// The audio calibration screen, as an author would lay it out on the 1080×1920 canvas.
#include "calibration/calibration_scene.h"

#include <memory>
#include <string>

#include "art/art.h"
#include "art/ui_parts.h"
#include "calibration/calibration_controller.h"
#include "catalogue/sound_manager.h"
#include "engine/audio.h"
#include "engine/ui_button.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "widgets/buttons.h"

namespace scenes {

using engine::Color;
using engine::SceneObject;
using engine::World;
using SpritePtr = std::shared_ptr<engine::Sprite>;

namespace {

// The default member initialisers make the sprites, so constructing one CalibrationArt builds the
// whole set. The members are shared pointers, so images in the scene can hold the same sprites as
// this struct.
struct CalibrationArt {
  SpritePtr background = engine::Sprite::fromTexture(
      "calibrationBackground",
      art::gradient("calibrationBackground", Color::rgba8(14, 10, 40), Color::rgba8(60, 28, 110)));
  SpritePtr pad = art::roundIcon("calibrationPad", Color::rgba8(255, 72, 130),
                                 Color::rgba8(255, 255, 255), 512, art::IconMark::Play);
  SpritePtr padGlow = art::glow("calibrationGlow", Color::rgba8(255, 110, 180), 256);
  // Both rings sweep the full 360 degrees at the same size and thickness. The radial fill set on
  // this one's image decides how much of it shows, so a shorter arc here would leave a gap even at
  // full progress.
  SpritePtr ring = art::arcRing("calibrationRing", Color::rgba8(255, 214, 64), 256, 0.16f, 360.0f);
  SpritePtr ringBack =
      art::arcRing("calibrationRingBack", Color::rgba8(255, 255, 255, 40), 256, 0.16f, 360.0f);
  // Half the buttons' size, in their shape, so the rounded ends stay round when drawn.
  SpritePtr card = art::roundedRect("calibrationButton", Color::rgba8(70, 54, 140), 210, 72, 30.0f,
                                    Color::rgba8(130, 110, 220), 2.0f);
  // Made at the 420 by 90 its two volume buttons are laid out at, whereas card and accent are made
  // at 210 by 72 and drawn about twice as large, which brings their radius of 30 to about 60.
  SpritePtr small = art::roundedRect("calibrationSmall", Color::rgba8(52, 40, 110), 420, 90, 30.0f,
                                     Color::rgba8(110, 92, 200), 3.0f);
  SpritePtr accent =
      art::roundedRect("calibrationAccent", Color::rgba8(255, 72, 130), 210, 72, 30.0f);
};

// Built on the first call and kept until the program ends, so building the scene again reuses the
// same sprites.
const CalibrationArt& calibrationArt() {
  static const CalibrationArt look;
  return look;
}

}  // namespace

void buildCalibrationScene(World& w) {
  const CalibrationArt& look = calibrationArt();
  // Null when no SoundManager is registered: the metronome then gets no clip, and the null is
  // handed on as it is to the controller and the buttons.
  SoundManager* player = w.appServices().find<SoundManager>();
  SceneObject& canvas = screenCanvas(w, Color::rgba8(14, 10, 40), look.background, true);

  SceneObject& root = w.createObject("Calibration");
  auto& metronome = root.addComponent<engine::AudioSource>();
  if (player) metronome.setClip(player->metronome);
  // The object stays inactive until the end of this function, so the controller is added and its
  // pointers to the audio source, labels and images are filled in before it goes active. Any
  // further pointer it needs must be set before that last call.
  root.setActive(false);
  auto& controller = root.addComponent<CalibrationController>();
  controller.musicPlayer = player;
  controller.metronome = &metronome;

  label(w, "Title", canvas, {0, 800}, {1000, 110}, "AUDIO SYNC", 86);
  controller.prompt =
      &label(w, "Prompt", canvas, {0, 660}, {1000, 80}, "Listen to the count-in...", 48, false);

  // The pad: tap it on every click. Its ring fills with the taps counted; pad, ring and glow
  // pulse together on every click heard.
  SceneObject& padGroup = uiElement(w, "Pad", canvas, {0.5f, 0.5f}, {0, 120}, {760, 760});
  controller.pulsePad = &padGroup;
  SceneObject& glow =
      picture(w, "PadGlow", padGroup, {0.5f, 0.5f}, {0, 0}, {1080, 1080}, look.padGlow);
  controller.padGlow = glow.getComponent<engine::Image>();
  picture(w, "RingBack", padGroup, {0.5f, 0.5f}, {0, 0}, {620, 620}, look.ringBack);
  SceneObject& ring = picture(w, "Ring", padGroup, {0.5f, 0.5f}, {0, 0}, {620, 620}, look.ring);
  // Used without a null check, so picture() must give the object it returns an Image component.
  auto* ringImage = ring.getComponent<engine::Image>();
  ringImage->type = engine::ImageType::Filled;
  ringImage->fillMethod = engine::FillMethod::Radial360;
  ringImage->fillOrigin = 2;
  controller.progress = ringImage;
  engine::Button& pad =
      feedbackImageButton(w, player, "btnTap", padGroup, {0, 0}, {480, 480}, look.pad);
  // The capture refers to the component that the local reference names, not to the local itself,
  // so it stays valid after this function returns for as long as the controller lives. The other
  // buttons rely on the same.
  pad.onClick.add("btnTapClick", [&controller] { controller.btnTapClick(); });
  controller.beatLabel = &label(w, "Beat", canvas, {0, 470}, {300, 110}, "", 96);

  controller.offsetLabel =
      &label(w, "Offset", canvas, {0, -270}, {1000, 80}, "Audio offset: 0 ms", 56);
  label(w, "Hint", canvas, {0, -330}, {1000, 60},
        "Tap the pad or press space  ·  R redo  ·  Delete reset", 34, false)
      .setColor(Color::rgba8(200, 190, 255));

  // The volumes: each tap turns one down a quarter, from none back to full.
  controller.musicVolumeLabel =
      &buttonWithCaption(w, player, "btnMusicVolume", canvas, {0.5f, 0.5f}, {-250, -440}, {420, 90},
                         look.small, "MUSIC 100%", 40, "btnMusicVolumeClick",
                         [&controller] { controller.btnMusicVolumeClick(); })
           .caption;
  controller.effectsVolumeLabel =
      &buttonWithCaption(w, player, "btnEffectsVolume", canvas, {0.5f, 0.5f}, {250, -440},
                         {420, 90}, look.small, "EFFECTS 100%", 40, "btnEffectsVolumeClick",
                         [&controller] { controller.btnEffectsVolumeClick(); })
           .caption;

  // Offsets are from the canvas centre: at x -250 and 250 with a width of 420, two buttons centred
  // there span -460 to -40 and 40 to 460, leaving 80 between them and staying within the 1080
  // canvas.
  button(w, player, "btnRedo", canvas, {0.5f, 0.5f}, {-250, -600}, {420, 150}, look.accent, "REDO",
         "btnRedoClick", [&controller] { controller.btnRedoClick(); });
  button(w, player, "btnReset", canvas, {0.5f, 0.5f}, {250, -600}, {420, 150}, look.card, "RESET",
         "btnResetClick", [&controller] { controller.btnResetClick(); });
  button(w, player, "btnBack", canvas, {0.5f, 0.5f}, {0, -790}, {420, 140}, look.card, "BACK",
         "btnBackClick", [&controller] { controller.btnBackClick(); });

  root.setActive(true);
}

}  // namespace scenes
