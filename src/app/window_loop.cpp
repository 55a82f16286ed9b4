#include "app/window_loop.h"

#include "app/game_frame.h"
#include "app/replay_file.h"
#include "app/sound_switch.h"
#include "audio/openal_device.h"
#include "engine/step_plan.h"
#include "platform/pausable_audio_device.h"
#include "platform/window.h"
#include "render/renderer.h"

namespace pulserun {

WindowLoop::WindowLoop(Parts parts, platform::FrameClock clock, platform::FramePacer pacer)
    : parts_(parts), clock_(std::move(clock)), pacer_(std::move(pacer)) {}

void WindowLoop::useRenderScale(const render::RenderScaleSetting& setting) {
  if (setting.fixed) {
    ladder_.reset();
    if (parts_.renderer) parts_.renderer->setRenderScale(*setting.fixed);
  } else {
    ladder_.emplace();
  }
}

bool WindowLoop::playFrame() {
  const double frameStart = platform::FrameClock::steadySeconds();
  platform::WindowEvents& events = parts_.events;
  GameSession& session = parts_.session;
  engine::World& world = session.world();

  // Poll: the player's input waits in the input mapper; the window's own keys act now.
  if (!events.poll()) return false;
  holdWhileInBackground();
  if (events.input().takeMuteToggle()) switchSound(parts_.sound.device, session);
  const engine::Screen drawable = events.drawable();
  if (events.paused()) {
    draw(drawable);
    parts_.window.swap();
    return events.waitInBackground();
  }

  // Measure, and plan the steps: the World and the sound take the same plan.
  const double seconds = fixedFrameSeconds_ > 0.0 ? fixedFrameSeconds_ : clock_.frame();
  const engine::StepPlan plan = engine::planSteps(seconds);
  world.screen() = drawable;
  if (parts_.sound.device) parts_.sound.device->beginFrame(plan);

  // Record, feed input, step: each step takes the player's input for its own length.
  const double steppingFrom = platform::FrameClock::steadySeconds();
  session.advance(plan, [&](double stepSeconds) {
    engine::PlayerStep input = events.input().takeStep(stepSeconds);
    if (parts_.recorder) parts_.recorder->step(input);
    return input;
  });
  steppedSeconds_ = platform::FrameClock::steadySeconds() - steppingFrom;
  if (parts_.recorder) parts_.recorder->endFrame(seconds, drawable);

  // Draw, swap, pace; adapting, the frame's drawing is finished first, to time it.
  draw(drawable);
  // Only frames with a 3D scene count: scaling cannot help a screen of interface alone.
  if (ladder_ && parts_.renderer && parts_.renderer->lastFrame().drewScene) {
    parts_.window.finish();
    ladder_->frameTook(platform::FrameClock::steadySeconds() - frameStart);
    parts_.renderer->setRenderScale(ladder_->scale());
  }
  parts_.window.swap();
  pacer_.endFrame(fixedFrameSeconds_ <= 0.0 && pacing_ != engine::FramePacing::Uncapped &&
                  !parts_.window.vsync());
  return true;
}

void WindowLoop::holdWhileInBackground() {
  // No time is measured while the game is away, and the first frame back counts from its return.
  for (const bool paused : parts_.events.takePauseChanges()) {
    if (paused)
      clock_.pause();
    else
      clock_.resume();
    if (!parts_.sound.pausable) continue;
    if (paused)
      parts_.sound.pausable->pause();
    else
      parts_.sound.pausable->resume();
  }
}

bool WindowLoop::fullscreen() const {
  return parts_.window.fullscreen();
}

void WindowLoop::setFullscreen(bool on) {
  if (parts_.window.fullscreen() != on) parts_.window.toggleFullscreen();
}

void WindowLoop::setFramePacing(engine::FramePacing pacing) {
  pacing_ = pacing;
  parts_.window.setVsync(pacing == engine::FramePacing::Vsync);
  const double cap = engine::framePacingSeconds(pacing);
  pacer_.setFrameSeconds(cap > 0.0 ? cap : platform::FramePacer::kFrameSeconds);
}

void WindowLoop::draw(engine::Screen drawable) {
  if (parts_.renderer)
    drawGameFrame(*parts_.renderer, parts_.session.world(), drawable, parts_.session.ads());
}

}  // namespace pulserun
