#pragma once
// The settings screen: one panel over whatever scene opens it (the song list, a paused run), so a
// run is not left to change a volume. Every value is kept in the progress store under a key of its
// own and applied at once: the music's and the effects' volume, the audio offset (with the
// calibration one tap away and a reset), the sync rule, fullscreen, how frames are paced and the
// frame-rate counter. The window's rows act through the World's DisplayControls; without a window
// they keep the choice for the next one.
//
// Pointer: each row's buttons. Keys and gamepad: up and down move the focus from row to row, left
// and right change the focused row's value, confirm presses it, back closes the panel.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"

namespace engine {
enum class AudioCategory;
class World;
class SceneObject;
class Text;
class UiRect;
}  // namespace engine
class SoundManager;

struct SettingsPanelLinks {
  SoundManager* clickPlayer = nullptr;  // the buttons' click
  std::function<void()> onCalibrate;    // opens the calibration; empty: no such button
  std::function<void(bool shown)> onFpsCounterChanged;
  std::function<void(int milliseconds)> onOffsetChanged;  // a run takes the new offset at once
  std::function<void()> onClosed;
};

class SettingsPanel : public engine::Component {
 public:
  // The step of a volume press, in percent, and of the offset's small and large presses, in ms.
  static constexpr int kVolumeStep = 10;
  static constexpr int kOffsetSmallStep = 1;
  static constexpr int kOffsetLargeStep = 10;

  // One line of the panel: what left/right and confirm do on it, and how its value reads.
  struct Row {
    std::string name;
    engine::SceneObject* object = nullptr;
    engine::Text* value = nullptr;
    std::function<void(int direction)> change;  // -1 or 1
    std::function<void()> press;
    std::function<std::string()> shown;
  };

  void open();
  void close();
  bool isOpen() const { return open_; }

  // The rows' operations, as the buttons and keys call them.
  void changeMusicVolume(int direction);
  void changeEffectsVolume(int direction);
  void nudgeOffset(int milliseconds);
  void resetOffset();
  void switchSync();
  void switchFullscreen();
  void changeFramePacing(int direction);
  void switchFpsCounter();

  int focusedRow() const { return focused_; }
  const std::vector<Row>& rows() const { return rows_; }

  // Set by the builder.
  SettingsPanelLinks links;
  engine::SceneObject* panelRoot = nullptr;
  engine::UiRect* focusFrame = nullptr;
  void addRow(Row row) { rows_.push_back(std::move(row)); }

 protected:
  void onFrame() override;

 private:
  void changeVolume(engine::AudioCategory category, int (*stored)(), void (*store)(int),
                    int direction);
  void setOffset(int milliseconds);
  void moveFocus(int direction);
  void showValues();

  std::vector<Row> rows_;
  int focused_ = 0;
  bool open_ = false;
  std::int64_t openedAtStep_ = -1;
};

namespace scenes {

// Builds the panel, closed, over `canvas` (the scene's 1080×1920 canvas): a shade that takes every
// pointer, the card with its rows and a BACK button. Build it after the scene's other interface,
// so that it lies on top.
SettingsPanel& buildSettingsPanel(engine::World& w, engine::SceneObject& canvas,
                                  SettingsPanelLinks links);

}  // namespace scenes
