#pragma once
// Time as game code sees it during a frame step: the step's duration in scaled and real time, the
// time since start in both, the step counter, the driver's frame counter and the time scale. A
// time scale of 0 freezes every scaled wait, tween and motion while frame steps still run.
//
// A driver's frame (a window's drawn frame) may take several steps: a window drawing 20 frames a
// second steps 60 times a second all the same.

#include <cstdint>

namespace engine {

class FrameTime {
 public:
  // Duration of this frame, scaled by the time scale.
  float deltaTime() const { return static_cast<float>(delta_); }
  // Duration of this frame in real time.
  float unscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
  // Scaled seconds since start, including this frame.
  double time() const { return time_; }
  // Real seconds since start, including this frame.
  double unscaledTime() const { return unscaledTime_; }
  // Frames stepped since start; the first frame is 1.
  std::int64_t frameCount() const { return frameCount_; }
  // The driver's frames since start (World::advance, or a step taken on its own), however many
  // steps each took: the frames a window drew.
  std::int64_t advanceCount() const { return advanceCount_; }

  float timeScale() const { return timeScale_; }
  void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

  // Called by the World: once for each driver's frame, and at the start of each of its steps.
  void countAdvance() { ++advanceCount_; }
  void beginStep(double realSeconds) {
    unscaledDelta_ = realSeconds;
    delta_ = realSeconds * timeScale_;
    unscaledTime_ += unscaledDelta_;
    time_ += delta_;
    ++frameCount_;
  }

 private:
  double delta_ = 0.0;
  double unscaledDelta_ = 0.0;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  std::int64_t frameCount_ = 0;
  std::int64_t advanceCount_ = 0;
  float timeScale_ = 1.0f;
};

}  // namespace engine
