/*
 * Runs the settings panel and builds it. A change is written to PlayerPrefsController first, then
 * passed to the audio, the display or a link where one needs to know, and at last showValues reads
 * the values back into the rows. The builder makes the card and lets RowMaker register each row
 * with its functions, so the pointer buttons and the keys read in onFrame end in the same code.
 * The links must be in place before the rows are made, because the rows take the click player from
 * them.
 */
#include "widgets/settings_panel.h"

#include <algorithm>
#include <array>
#include <memory>

#include "art/art.h"
#include "art/palette.h"
#include "art/ui_parts.h"
#include "catalogue/player_prefs_controller.h"
#include "engine/app_services.h"
#include "engine/audio.h"
#include "engine/display_controls.h"
#include "engine/input.h"
#include "engine/scene_object.h"
#include "engine/ui_button.h"
#include "engine/ui_image.h"
#include "engine/ui_rect.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "widgets/buttons.h"

using engine::Color;
using engine::FramePacing;
using engine::SceneObject;
using engine::World;

namespace {

using SpritePtr = std::shared_ptr<engine::Sprite>;

// The order in which the frame rate row steps through the choices.
constexpr std::array<FramePacing, 5> kPacings = {FramePacing::Vsync, FramePacing::Cap30,
                                                 FramePacing::Cap60, FramePacing::Cap120,
                                                 FramePacing::Uncapped};

// A value outside the listed cases also reads as VSYNC, so the caption is never empty.
const char* pacingCaption(FramePacing pacing) {
  switch (pacing) {
    case FramePacing::Cap30:
      return "30 FPS";
    case FramePacing::Cap60:
      return "60 FPS";
    case FramePacing::Cap120:
      return "120 FPS";
    case FramePacing::Uncapped:
      return "UNCAPPED";
    case FramePacing::Vsync:
      break;
  }
  return "VSYNC";
}

std::string percent(int value) {
  return std::to_string(value) + "%";
}

// Only a positive value needs its sign added: 5 reads "+5 ms", 0 reads "0 ms", and a negative
// number brings its own minus.
std::string milliseconds(int value) {
  return (value > 0 ? "+" : "") + std::to_string(value) + " ms";
}

std::string onOff(bool on) {
  return on ? "ON" : "OFF";
}

// May be null; the callers test it and then work with the stored choice alone.
engine::DisplayControls* displayOf(World& w) {
  return w.appServices().find<engine::DisplayControls>();
}

// The window's own state where there is one (F11 switches it too), else the stored choice.
bool fullscreenNow(World& w) {
  const engine::DisplayControls* display = displayOf(w);
  return display ? display->fullscreen() : PlayerPrefsController::fullscreen();
}

}  // namespace

// Focus returns to the first row, and the values are read afresh because some, such as fullscreen,
// can change while the panel is closed.
void SettingsPanel::open() {
  if (!panelRoot) return;
  panelRoot->setActive(true);
  open_ = true;
  openedAtStep_ = world().time().frameCount();  // the press that opened it does not act on it
  focused_ = 0;
  showValues();
}

void SettingsPanel::close() {
  // Testing open_ keeps a second close from running onClosed again.
  if (!panelRoot || !open_) return;
  panelRoot->setActive(false);
  // Cleared before the callback, so a callback that opens the panel again leaves it open.
  open_ = false;
  if (links.onClosed) links.onClosed();
}

void SettingsPanel::changeMusicVolume(int direction) {
  changeVolume(engine::AudioCategory::Music, PlayerPrefsController::musicVolume,
               PlayerPrefsController::setMusicVolume, direction);
}

void SettingsPanel::changeEffectsVolume(int direction) {
  changeVolume(engine::AudioCategory::Effects, PlayerPrefsController::effectsVolume,
               PlayerPrefsController::setEffectsVolume, direction);
}

// The getter and setter come in as plain function pointers, so both volumes share this code. The
// value is read back after storing, so the audio gets what the store reports and not the sum made
// here; a stored 80 becomes a level of 0.8.
void SettingsPanel::changeVolume(engine::AudioCategory category, int (*stored)(),
                                 void (*store)(int), int direction) {
  store(stored() + direction * kVolumeStep);
  world().audio().setCategoryVolume(category, stored() / 100.0f);
  showValues();
}

void SettingsPanel::nudgeOffset(int milliseconds) {
  setOffset(PlayerPrefsController::audioOffsetMs() + milliseconds);
}

void SettingsPanel::resetOffset() {
  setOffset(0);
}

void SettingsPanel::setOffset(int milliseconds) {
  PlayerPrefsController::setAudioOffsetMs(milliseconds);
  // Passes on the offset as the store reports it, which is also what the row shows.
  if (links.onOffsetChanged) links.onOffsetChanged(PlayerPrefsController::audioOffsetMs());
  showValues();
}

// Only stores the choice; unlike the other switches it notifies nobody.
void SettingsPanel::switchSync() {
  PlayerPrefsController::setPreciseSync(!PlayerPrefsController::preciseSync());
  showValues();
}

void SettingsPanel::switchFullscreen() {
  // Flips the state the window is really in, so a press still does the visible thing after F11 has
  // left the stored choice behind.
  const bool on = !fullscreenNow(world());
  PlayerPrefsController::setFullscreen(on);
  if (engine::DisplayControls* display = displayOf(world())) display->setFullscreen(on);
  showValues();
}

void SettingsPanel::changeFramePacing(int direction) {
  const auto now =
      std::find(kPacings.begin(), kPacings.end(), PlayerPrefsController::framePacing());
  const int count = static_cast<int>(kPacings.size());
  // Adding count before the remainder keeps the index from going negative: one step back from
  // VSYNC is (0 - 1 + 5) % 5 = 4, UNCAPPED. A stored value not in the list gives index 5, which
  // steps as VSYNC does and so agrees with its caption.
  const int at = (static_cast<int>(now - kPacings.begin()) + direction + count) % count;
  const FramePacing pacing = kPacings[static_cast<std::size_t>(at)];
  PlayerPrefsController::setFramePacing(pacing);
  if (engine::DisplayControls* display = displayOf(world())) display->setFramePacing(pacing);
  showValues();
}

void SettingsPanel::switchFpsCounter() {
  const bool shown = !PlayerPrefsController::showFps();
  PlayerPrefsController::setShowFps(shown);
  if (links.onFpsCounterChanged) links.onFpsCounterChanged(shown);
  showValues();
}

void SettingsPanel::onFrame() {
  if (!open_) return;
  if (world().time().frameCount() == openedAtStep_) return;
  const engine::Input& keys = input();
  // Back is handled first and ends the step, so no row acts on a panel that has just closed.
  if (keys.keyHeld(engine::Key::Back)) {
    close();
    return;
  }
  if (keys.keyHeld(engine::Key::Up)) moveFocus(-1);
  if (keys.keyHeld(engine::Key::Down)) moveFocus(1);
  if (rows_.empty()) return;
  // Picked after the focus has moved, so keys pressed in the same step act on the newly focused
  // row.
  Row& row = rows_[static_cast<std::size_t>(focused_)];
  if (keys.keyHeld(engine::Key::Left) && row.change) row.change(-1);
  if (keys.keyHeld(engine::Key::Right) && row.change) row.change(1);
  if (keys.keyHeld(engine::Key::Enter) && row.press) row.press();
}

void SettingsPanel::moveFocus(int direction) {
  if (rows_.empty()) return;
  const int count = static_cast<int>(rows_.size());
  // Wraps at both ends: with nine rows, up from row 0 gives (0 - 1 + 9) % 9 = 8, the last.
  focused_ = (focused_ + direction + count) % count;
  showValues();
}

// Refreshes every row and not only the changed one. Rows of plain action buttons have no value
// text and are passed over.
void SettingsPanel::showValues() {
  for (Row& row : rows_)
    if (row.value && row.shown) row.value->text = row.shown();
  // The rows and the frame are children of the same card with the same anchor, so a row's anchored
  // position can be copied to the frame unchanged.
  if (focusFrame && !rows_.empty()) {
    const SceneObject* row = rows_[static_cast<std::size_t>(focused_)].object;
    if (const auto* place = row ? row->getComponent<engine::UiRect>() : nullptr)
      focusFrame->setAnchoredPosition(place->anchoredPosition());
  }
}

namespace scenes {
namespace {

constexpr float kCardWidth = 960.0f;
constexpr float kRowWidth = 900.0f;
constexpr float kRowHeight = 118.0f;
// Centre of a row's controls, from the row's centre. A wide button of 360 covers 35 to 395, right
// of the name, which ends at -30, and within the row's half width of 450.
constexpr float kControlsX = 215.0f;
constexpr float kOffsetX = 200.0f;  // the offset's five controls need a little more room

// The button art has half the size it is drawn at, in the same shape: 180 by 46 for a wide button
// of 360 by 92. Changing one without the other would stretch the rounded ends.
struct SettingsArt {
  SpritePtr shade = art::sprite("settingsShade", palette::kShade.withAlpha(0.85f), 4, 4);
  SpritePtr card = art::shadowedPanel("settingsCard", palette::kPanel.withAlpha(0.98f), 240, 400,
                                      7.0f, palette::kPanelEdge, 1.2f, 6.0f);
  SpritePtr focus = art::roundedRect("settingsFocus", Color::rgba8(255, 255, 255, 18), 450, 59,
                                     22.0f, palette::kAccentLight, 2.5f);
  SpritePtr step = art::roundedRect("settingsStep", Color::rgba8(70, 54, 140), 48, 44, 18.0f,
                                    Color::rgba8(130, 110, 220), 2.0f);
  SpritePtr wide = art::roundedRect("settingsWide", Color::rgba8(70, 54, 140), 180, 46, 22.0f,
                                    Color::rgba8(130, 110, 220), 2.0f);
};

// Built at the first call and then shared, so RowMaker can hold it by reference and a second panel
// makes no new sprites.
const SettingsArt& settingsArt() {
  static const SettingsArt look;
  return look;
}

// A row's place on the card, and its name at the left.
SceneObject& rowAt(World& w, SceneObject& card, const std::string& name, float y,
                   const std::string& caption) {
  SceneObject& row = uiElement(w, name, card, {0.5f, 0.5f}, {0, y}, {kRowWidth, kRowHeight});
  textElement(w, name + "Name", row, {-230, 0}, {400, 70}, caption, 40, palette::kTextSoft,
              engine::TextAlignment::Left);
  return row;
}

// Each call makes one row and registers it with the panel. The order of the calls is the order in
// which up and down walk the rows, so it should match their order on the card. The functions given
// to buttons and rows hold copies or the panel itself, never the maker, which lives only while the
// panel is built.
class RowMaker {
 public:
  RowMaker(World& w, SettingsPanel& panel, SceneObject& card)
      : w_(w), panel_(panel), card_(card), look_(settingsArt()) {}

  // Name, [-] value [+]: left/right and the buttons step it.
  void stepped(const std::string& name, float y, const std::string& caption,
               std::function<void(int)> change, std::function<std::string()> shown) {
    SceneObject& row = rowAt(w_, card_, name, y, caption);
    // Both buttons take their copy of change before the row registration below moves it away.
    stepButton(row, name + "Down", {kControlsX - 150, 0}, "-", [change] { change(-1); });
    stepButton(row, name + "Up", {kControlsX + 150, 0}, "+", [change] { change(1); });
    engine::Text& value = valueText(row, name, {kControlsX, 0}, 190);
    panel_.addRow({name, &row, &value, std::move(change), {}, std::move(shown)});
  }

  // Name, one wide button showing the value: a press (or left/right) switches it.
  void switched(const std::string& name, float y, const std::string& caption,
                std::function<void(int)> change, std::function<std::string()> shown) {
    SceneObject& row = rowAt(w_, card_, name, y, caption);
    // The caption starts empty and doubles as the row's value text, which showValues fills.
    CaptionedButton face = buttonWithCaption(
        w_, panel_.links.clickPlayer, "btn" + name, row, {0.5f, 0.5f}, {kControlsX, 0}, {360, 92},
        look_.wide, "", 38, "btn" + name + "Click", [change] { change(1); });
    // Here change is copied, not moved, because the press function next to it needs a copy too.
    panel_.addRow({name, &row, &face.caption, change, [change] { change(1); }, std::move(shown)});
  }

  // The offset: -10 -1 value +1 +10.
  void offset(float y) {
    SceneObject& row = rowAt(w_, card_, "AudioOffset", y, "AUDIO OFFSET");
    // A local reference lets the functions below capture the panel and not this short-lived maker.
    SettingsPanel& panel = panel_;
    const std::pair<int, float> steps[] = {{-SettingsPanel::kOffsetLargeStep, -200},
                                           {-SettingsPanel::kOffsetSmallStep, -112},
                                           {SettingsPanel::kOffsetSmallStep, 112},
                                           {SettingsPanel::kOffsetLargeStep, 200}};
    // The init capture gives each button its own step. For -10 the name ends in "Minus10", the
    // caption is "-10" and the button sits at 200 - 200 = 0; only positive steps need a sign
    // added.
    for (const auto& [by, x] : steps)
      stepButton(
          row,
          "AudioOffset" + std::string(by < 0 ? "Minus" : "Plus") + std::to_string(std::abs(by)),
          {kOffsetX + x, 0}, (by > 0 ? "+" : "") + std::to_string(by),
          [&panel, by = by] { panel.nudgeOffset(by); });
    engine::Text& value = valueText(row, "AudioOffset", {kOffsetX, 0}, 140);
    value.fontSize = 34;
    // The press function is left empty, so Enter does nothing on this row, and left and right move
    // by the small step.
    panel_.addRow({"AudioOffset",
                   &row,
                   &value,
                   [&panel](int direction) {
                     panel.nudgeOffset(direction * SettingsPanel::kOffsetSmallStep);
                   },
                   {},
                   [] { return milliseconds(PlayerPrefsController::audioOffsetMs()); }});
  }

  // Buttons side by side that act when pressed; left/right and confirm press the focused one.
  void actions(const std::string& name, float y,
               std::vector<std::pair<std::string, std::function<void()>>> buttons) {
    // The list must not be empty, since its first and last entries are read below.
    SceneObject& row = uiElement(w_, name, card_, {0.5f, 0.5f}, {0, y}, {kRowWidth, kRowHeight});
    const float width = buttons.size() == 1 ? 400.0f : 380.0f;
    const float gap = 30.0f;
    // Centres the group: two buttons of 380 with a gap of 30 sit at -205 and 205, a single one at
    // 0.
    float x = -(width + gap) * 0.5f * static_cast<float>(buttons.size() - 1);
    for (auto& [caption, act] : buttons) {
      // Object and handler names drop the caption's spaces: "RESET OFFSET" gives "btnRESETOFFSET".
      std::string id;
      for (char c : caption)
        if (c != ' ') id += static_cast<char>(c);
      button(w_, panel_.links.clickPlayer, "btn" + id, row, {0.5f, 0.5f}, {x, 0}, {width, 92},
             look_.wide, caption, "btn" + id + "Click", act);
      x += width + gap;
    }
    // Confirm presses the first; left and right the first and the last.
    std::function<void()> first = buttons.front().second, last = buttons.back().second;
    // With no value text and no shown function, showValues skips this row. With a single button,
    // left, right and Enter all do the same.
    panel_.addRow({name,
                   &row,
                   nullptr,
                   [first, last](int direction) { (direction < 0 ? first : last)(); },
                   first,
                   {}});
  }

 private:
  void stepButton(SceneObject& row, const std::string& name, engine::vec2 at,
                  const std::string& caption, std::function<void()> act) {
    // A caption of more than one character, such as "+10", gets a narrower button and a smaller
    // font than a lone "+" or "-".
    buttonWithCaption(w_, panel_.links.clickPlayer, "btn" + name, row, {0.5f, 0.5f}, at,
                      {caption.size() > 1 ? 80.0f : 96.0f, 88}, look_.step, caption,
                      caption.size() > 1 ? 30 : 48, "btn" + name + "Click", std::move(act));
  }

  engine::Text& valueText(SceneObject& row, const std::string& name, engine::vec2 at, float width) {
    return textElement(w_, name + "Value", row, at, {width, 70}, "", 42, Color::white());
  }

  World& w_;
  SettingsPanel& panel_;
  SceneObject& card_;
  const SettingsArt& look_;
};

}  // namespace

SettingsPanel& buildSettingsPanel(World& w, SceneObject& canvas, SettingsPanelLinks links) {
  const SettingsArt& look = settingsArt();
  SceneObject& root = uiElement(w, "SettingsPanel", canvas, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
  root.addComponent<engine::Image>(look.shade);  // takes every pointer: nothing beneath is tapped
  auto& panel = root.addComponent<SettingsPanel>();
  // Set before any row is made: RowMaker reads the click player from here, and the CALIBRATE
  // button depends on its link.
  panel.links = std::move(links);
  panel.panelRoot = &root;

  // Ten places: nine rows and one left blank above BACK. The card is 118 × 10 + 260 = 1440 high.
  const float rows = 10.0f;
  SceneObject& card = uiElement(w, "SettingsCard", root, {0.5f, 0.5f}, {0, 0},
                                {kCardWidth, kRowHeight * rows + 260});
  card.addComponent<engine::Image>(look.card);
  SceneObject& focus =
      uiElement(w, "SettingsFocus", card, {0.5f, 0.5f}, {0, 0}, {kRowWidth + 20, kRowHeight});
  // The frame lies where the focused row is, so it must not take the presses meant for that row's
  // buttons.
  focus.addComponent<engine::Image>(look.focus).setRaycastTarget(false);
  panel.focusFrame = focus.getComponent<engine::UiRect>();
  label(w, "SettingsTitle", card, {0, kRowHeight * rows * 0.5f + 70}, {900, 100}, "SETTINGS", 72);

  // The first row's centre, 118 × 9 / 2 = 531; the tenth place then falls at -531, so the rows are
  // centred on the card.
  float y = kRowHeight * (rows - 1) * 0.5f;
  // Returns the current place and moves on to the one below, so the order of the calls lays out
  // the card.
  const auto next = [&y] {
    const float at = y;
    y -= kRowHeight;
    return at;
  };
  RowMaker make(w, panel, card);
  make.stepped(
      "MusicVolume", next(), "MUSIC", [&panel](int d) { panel.changeMusicVolume(d); },
      [] { return percent(PlayerPrefsController::musicVolume()); });
  make.stepped(
      "EffectsVolume", next(), "EFFECTS", [&panel](int d) { panel.changeEffectsVolume(d); },
      [] { return percent(PlayerPrefsController::effectsVolume()); });
  make.offset(next());
  std::vector<std::pair<std::string, std::function<void()>>> offsetActions = {
      {"RESET OFFSET", [&panel] { panel.resetOffset(); }}};
  // Decided once, while building: a calibrate link set later adds no button.
  if (panel.links.onCalibrate) offsetActions.push_back({"CALIBRATE", panel.links.onCalibrate});
  make.actions("OffsetActions", next(), std::move(offsetActions));
  // This switch ignores the direction, so left and right both flip it; the frame rate row below
  // does use it, and a press there steps forward.
  make.switched(
      "SyncMode", next(), "SYNC", [&panel](int) { panel.switchSync(); },
      [] { return PlayerPrefsController::preciseSync() ? "PRECISE" : "CLASSIC"; });
  make.switched(
      "Fullscreen", next(), "FULLSCREEN", [&panel](int) { panel.switchFullscreen(); },
      [&w] { return onOff(fullscreenNow(w)); });
  make.switched(
      "FramePacing", next(), "FRAME RATE", [&panel](int d) { panel.changeFramePacing(d); },
      [] { return std::string(pacingCaption(PlayerPrefsController::framePacing())); });
  make.switched(
      "FpsCounter", next(), "FPS COUNTER", [&panel](int) { panel.switchFpsCounter(); },
      [] { return onOff(PlayerPrefsController::showFps()); });
  // Skips one place to set BACK apart; a new row here must also be counted in rows.
  next();
  make.actions("SettingsBack", next(), {{"BACK", [&panel] { panel.close(); }}});

  // Hidden only after everything is built; open() shows it and fills in the values.
  root.setActive(false);
  return panel;
}

}  // namespace scenes
