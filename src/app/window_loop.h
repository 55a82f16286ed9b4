#pragma once
// The game in a window, one frame at a time: the window's events, the real time since the last
// frame, that time planned into World steps (engine/step_plan.h), each step fed the player's input
// (and, when recording, written to the replay), the frame drawn and shown, and the frame paced to
// about 60 a second where the swap does not wait for the display. In the background the game is
// not advanced at all: the clock stops, the sound is held, the last state is drawn now and then.

#include <optional>

#include "app/game_session.h"
#include "app/window_sound.h"
#include "engine/display_controls.h"
#include "platform/frame_clock.h"
#include "platform/frame_pacer.h"
#include "platform/window_events.h"
#include "render/render_scale.h"

namespace platform {
class Window;
}
namespace render {
class Renderer;
}

namespace pulserun {

class ReplayWriter;

class WindowLoop : public engine::DisplayControls {
 public:
  // What a frame works with; each outlives the loop.
  struct Parts {
    platform::Window& window;
    render::Renderer* renderer = nullptr;  // null: nothing is drawn (a test that never looks)
    platform::WindowEvents& events;
    GameSession& session;  // started
    WindowSound sound;
    ReplayWriter* recorder = nullptr;  // null: nothing is recorded
  };

  // The clock measures each frame from the one before, the first from when the clock was made.
  WindowLoop(Parts parts, platform::FrameClock clock, platform::FramePacer pacer);

  // Measuring instead of playing: every frame is exactly `seconds` long and the loop never
  // sleeps, so frames come as fast as they are drawn.
  void useFixedFrames(double seconds) { fixedFrameSeconds_ = seconds; }

  // How large the 3D scene is drawn: a fixed share, or following the frame times (the default
  // is full size, fixed). Adapting, each frame is finished before it is shown to time it.
  void useRenderScale(const render::RenderScaleSetting& setting);
  // The adapting scale's ladder; null when the scale is fixed.
  const render::RenderScaleLadder* renderScaleLadder() const {
    return ladder_ ? &*ladder_ : nullptr;
  }

  // One frame; false once the window has been closed.
  bool playFrame();

  // Real seconds the last frame's World steps took (the frame benchmark's game CPU).
  double steppedSeconds() const { return steppedSeconds_; }

  // The settings screen's window rows. Vsync falls back to pacing at 60 a second where the swap
  // cannot wait for the display; a cap paces at its rate with the swap not waiting.
  bool fullscreen() const override;
  void setFullscreen(bool on) override;
  engine::FramePacing framePacing() const override { return pacing_; }
  void setFramePacing(engine::FramePacing pacing) override;

 private:
  void holdWhileInBackground();
  void draw(engine::Screen drawable);

  Parts parts_;
  platform::FrameClock clock_;
  platform::FramePacer pacer_;
  double fixedFrameSeconds_ = 0.0;
  engine::FramePacing pacing_ = engine::FramePacing::Vsync;
  double steppedSeconds_ = 0.0;
  std::optional<render::RenderScaleLadder> ladder_;
};

}  // namespace pulserun
