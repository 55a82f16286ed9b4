// The beat-map screen, as an author would lay it out on the 1080×1920 canvas.
#include "beat_map/beat_map_scene.h"

#include <memory>
#include <string>

#include "art/art.h"
#include "art/ui_parts.h"
#include "beat_map/beat_map_controller.h"
#include "catalogue/sound_manager.h"
#include "engine/audio.h"
#include "engine/ui_button.h"
#include "engine/ui_events.h"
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

// The texture's size in pixels and also the waveform's size in canvas units, so one painted column
// is one unit wide. At the view's default 12 seconds a column covers 0.012 s, a little more than
// one 0.01 s peak.
constexpr int kWaveWidth = 1000, kWaveHeight = 400;

// The member initialisers do the work: constructing one of these makes every sprite, and buttons
// with the same face share it.
struct BeatMapArt {
  SpritePtr background = engine::Sprite::fromTexture(
      "beatMapBackground",
      art::gradient("beatMapBackground", Color::rgba8(14, 10, 40), Color::rgba8(60, 28, 110)));
  SpritePtr frame = art::roundedRect("beatMapFrame", Color::rgba8(40, 30, 90), 260, 110, 12.0f,
                                     Color::rgba8(130, 110, 220), 3.0f);
  SpritePtr card = art::roundedRect("beatMapButton", Color::rgba8(70, 54, 140), 210, 72, 30.0f,
                                    Color::rgba8(130, 110, 220), 2.0f);
  SpritePtr accent = art::roundedRect("beatMapAccent", Color::rgba8(255, 72, 130), 210, 72, 30.0f);
  SpritePtr warning = art::roundedRect("beatMapWarning", Color::rgba8(200, 50, 70), 210, 72, 30.0f);
  SpritePtr panel = art::shadowedPanel("beatMapPanel", Color::rgba8(52, 40, 110), 450, 260, 24.0f);
  SpritePtr shade = art::sprite("beatMapShade", Color::rgba8(0, 0, 0, 170));
  SpritePtr playhead = art::sprite("beatMapPlayhead", Color::rgba8(255, 255, 255));
};

// The sprites are made on the first call and kept for the rest of the program, so building the
// scene again reuses them.
const BeatMapArt& beatMapArt() {
  static const BeatMapArt look;
  return look;
}

}  // namespace

// Wires the controller while its root object is inactive and switches the root on in the last
// step, when the labels, sources and panel it points to exist. New wiring belongs before that
// step. Without a SoundManager the scene is still built.
void buildBeatMapScene(World& w) {
  const BeatMapArt& look = beatMapArt();
  SoundManager* player = w.appServices().find<SoundManager>();
  SceneObject& canvas = screenCanvas(w, Color::rgba8(14, 10, 40), look.background, true);

  SceneObject& root = w.createObject("BeatMap");
  root.setActive(false);
  auto& songSource = root.addComponent<engine::AudioSource>();
  // A second source lets a click sound over the song without replacing its clip. As a child of the
  // root it is switched on and off with it.
  auto& clickSource = w.createObject("Click", &root).addComponent<engine::AudioSource>();
  clickSource.setCategory(engine::AudioCategory::Effects);
  if (player) clickSource.setClip(player->metronome);
  auto& c = root.addComponent<BeatMapController>();
  c.musicPlayer = player;
  c.songs = w.appServices().find<BeatMapSongs>();
  // A canvas without a PointerInput leaves the controller's pointer null.
  if (auto* pointerInput = canvas.getComponent<engine::PointerInput>())
    c.pointer = &pointerInput->dispatcher();
  c.songSource = &songSource;
  c.clickSource = &clickSource;

  // Positions are measured from the middle of the canvas with y upwards, so x runs from -540 to
  // 540 and y from -960 to 960.
  label(w, "Heading", canvas, {0, 860}, {1000, 60}, "BEAT MAP", 40, false)
      .setColor(Color::rgba8(200, 190, 255));
  c.title = &label(w, "Title", canvas, {0, 780}, {1000, 100}, "", 72);
  c.mapLabel = &label(w, "Map", canvas, {0, 690}, {1000, 60}, "", 40, false);

  // The waveform in a frame, the playhead over it.
  picture(w, "WaveFrame", canvas, {0.5f, 0.5f}, {0, 400}, {kWaveWidth + 24, kWaveHeight + 24},
          look.frame);
  // The controller and the sprite below share this one texture: what is drawn into it is what the
  // waveform area shows.
  c.waveform =
      engine::Texture::make("beatMapWave", kWaveWidth, kWaveHeight, Color::rgba8(22, 16, 54));
  // With a repeating wrap, filtering at one edge could blend in the colour of the opposite edge.
  c.waveform->wrap = engine::TextureWrap::Clamp;
  SceneObject& wave =
      picture(w, "Waveform", canvas, {0.5f, 0.5f}, {0, 400}, {kWaveWidth, kWaveHeight},
              engine::Sprite::fromTexture("beatMapWave", c.waveform));
  c.waveformArea = &wave;
  // A child of the waveform, so its x counts from the waveform's middle: a quarter of the way
  // across the view is x = -250.
  c.playhead = &picture(w, "Playhead", wave, {0.5f, 0.5f}, {0, 0}, {6, kWaveHeight}, look.playhead);
  label(w, "Hint", canvas, {0, 165}, {1000, 50},
        "Drag to scroll  ·  wheel to zoom  ·  tap to move the playhead", 30, false)
      .setColor(Color::rgba8(200, 190, 255));

  // Returns the caption so that a caller can keep it and change its text later. The callbacks
  // passed in hold a reference to the controller, which therefore has to live as long as the
  // buttons can be pressed.
  const auto add = [&](const std::string& name, engine::vec2 at, engine::vec2 size,
                       const SpritePtr& face, const std::string& caption, int captionSize,
                       const std::string& handler, std::function<void()> call) -> engine::Text& {
    return buttonWithCaption(w, player, name, canvas, {0.5f, 0.5f}, at, size, face, caption,
                             captionSize, handler, std::move(call))
        .caption;
  };
  // The only caption kept from these buttons. The four in this row are 235 wide and 250 apart,
  // which leaves gaps of 15.
  c.tapLabel = &add("btnTap", {-375, 30}, {235, 150}, look.accent, "TAP", 44, "btnTapClick",
                    [&c] { c.btnTapClick(); });
  add("btnDouble", {-125, 30}, {235, 150}, look.card, "x2", 52, "btnDoubleClick",
      [&c] { c.btnDoubleClick(); });
  add("btnHalve", {125, 30}, {235, 150}, look.card, "/2", 52, "btnHalveClick",
      [&c] { c.btnHalveClick(); });
  add("btnShift", {375, 30}, {235, 150}, look.card, "HALF-BEAT SHIFT", 30, "btnShiftClick",
      [&c] { c.btnShiftClick(); });

  // The offset: its steps either side of what it is now.
  struct Step {
    int milliseconds;
    float x;
  };
  // The outer pair moves the offset by 10 ms, the inner by 1. The buttons at ±270 begin 200 from
  // the middle, just clear of the 380 wide label between them.
  for (const Step step : {Step{-10, -425}, Step{-1, -270}, Step{1, 270}, Step{10, 425}}) {
    // to_string writes the minus itself, so only positive steps need a sign added: -10, -1, +1,
    // +10. The caption also makes each object's name distinct.
    const std::string caption =
        (step.milliseconds > 0 ? "+" : "") + std::to_string(step.milliseconds);
    // The step is captured by value because the loop variable is gone by the time the button is
    // pressed.
    add("btnOffset" + caption, {step.x, -140}, {140, 130}, look.card, caption, 42, "btnOffsetClick",
        [&c, ms = step.milliseconds] { c.btnOffsetClick(ms); });
  }
  c.offsetLabel = &label(w, "Offset", canvas, {0, -140}, {380, 80}, "OFFSET 0 ms", 42);

  add("btnSetStart", {-250, -300}, {480, 130}, look.card, "SET START", 40, "btnSetStartClick",
      [&c] { c.btnSetStartClick(); });
  add("btnSetEnd", {250, -300}, {480, 130}, look.card, "SET END", 40, "btnSetEndClick",
      [&c] { c.btnSetEndClick(); });
  add("btnReanalyse", {-250, -460}, {480, 130}, look.card, "RE-ANALYSE", 40, "btnReanalyseClick",
      [&c] { c.btnReanalyseClick(); });
  add("btnRemove", {250, -460}, {480, 130}, look.warning, "REMOVE", 40, "btnRemoveClick",
      [&c] { c.btnRemoveClick(); });
  c.note = &label(w, "Note", canvas, {0, -590}, {1000, 70}, "", 34, false);
  c.note->setColor(Color::rgba8(255, 214, 64));
  add("btnBack", {-340, -770}, {310, 150}, look.card, "BACK", 48, "btnBackClick",
      [&c] { c.btnBackClick(); });
  // Returns to the edit last saved, not one change back.
  add("btnUndo", {0, -770}, {310, 150}, look.card, "UNDO", 48, "btnResetClick",
      [&c] { c.btnResetClick(); });
  add("btnSave", {340, -770}, {310, 150}, look.accent, "SAVE", 48, "btnSaveClick",
      [&c] { c.btnSaveClick(); });

  // Asked before a song is removed: a shade over the screen and a panel.
  SceneObject& confirm = uiElement(w, "ConfirmRemove", canvas, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
  // Shade, panel, question and buttons share one parent, so switching that parent shows or hides
  // them together. The shade spans the whole canvas and is added before the panel that lies over
  // it.
  imageElement(w, "Shade", confirm, {0, 0}, {1080, 1920}, look.shade);
  picture(w, "Panel", confirm, {0.5f, 0.5f}, {0, 0}, {900, 520}, look.panel);
  label(w, "Question", confirm, {0, 140}, {800, 90}, "Remove this song?", 60);
  label(w, "Detail", confirm, {0, 50}, {800, 60}, "Its copy of the audio is deleted too.", 36,
        false);
  button(w, player, "btnRemoveYes", confirm, {0.5f, 0.5f}, {-200, -120}, {360, 150}, look.warning,
         "REMOVE", "btnRemoveYesClick", [&c] { c.btnRemoveYesClick(); });
  button(w, player, "btnRemoveNo", confirm, {0.5f, 0.5f}, {200, -120}, {360, 150}, look.card,
         "KEEP IT", "btnRemoveNoClick", [&c] { c.btnRemoveNoClick(); });
  c.confirmRemove = &confirm;

  root.setActive(true);
}

}  // namespace scenes
