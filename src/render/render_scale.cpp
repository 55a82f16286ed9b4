#include "render/render_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace render {

namespace {

// A second at the budget's frame rate, and the most a step up is put off.
constexpr long kFirstHoldFrames = 60;
constexpr long kLongestHoldFrames = 60 * 16;
// A step up undone within this many of its holds counts as a bounce.
constexpr long kBounceHolds = 3;
// Over budget: a quarter of a window's frames over it. Room: the step above would keep the
// window's slower frames within this share of the budget.
constexpr double kOverShare = 0.75;
constexpr double kRoomShare = 0.8;
// Far over budget (half as long again): two steps at once.
constexpr double kFarOver = 1.5;

double percentile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

}  // namespace

std::string RenderScaleSetting::text() const {
  if (!fixed) return "auto";
  char text[16];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(*fixed));
  return text;
}

std::optional<RenderScaleSetting> parseRenderScale(const std::string& text, std::string& error) {
  if (text == "auto") return RenderScaleSetting{};
  char* end = nullptr;
  const float share = std::strtof(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(share) ||
      share < kSmallestRenderScale || share > 1.0f) {
    error = "'" + text + "' is no render scale: auto, or a share of the screen from 0.5 to 1";
    return std::nullopt;
  }
  return RenderScaleSetting{share};
}

RenderScaleLadder::RenderScaleLadder(double budgetSeconds)
    : budget_(budgetSeconds), holdFrames_(kFirstHoldFrames) {
  window_.reserve(kWindowFrames);
}

void RenderScaleLadder::frameTook(double seconds) {
  ++framesAtStep_;
  window_.push_back(seconds);
  if (static_cast<int>(window_.size()) < kWindowFrames) return;
  judgeWindow();
  window_.clear();
}

void RenderScaleLadder::judgeWindow() {
  const double slow = percentile(window_, kOverShare);
  if (slow > budget_ && step_ + 1 < kRenderScales.size()) {
    // A step up undone soon after it: the next one waits twice as long.
    if (lastWasUp_ && framesAtStep_ <= holdFrames_ * kBounceHolds)
      holdFrames_ = std::min(holdFrames_ * 2, kLongestHoldFrames);
    const std::size_t steps = percentile(window_, 0.5) > budget_ * kFarOver ? 2 : 1;
    moveTo(std::min(step_ + steps, kRenderScales.size() - 1));
    lastWasUp_ = false;
    return;
  }
  if (step_ == 0 || framesAtStep_ < holdFrames_) return;
  // The scene's cost goes with its pixels; the rest of the frame is counted with it, which only
  // errs towards staying.
  const double above = kRenderScales[step_ - 1], here = kRenderScales[step_];
  const double predicted = percentile(window_, 0.9) * (above * above) / (here * here);
  if (predicted < budget_ * kRoomShare) {
    moveTo(step_ - 1);
    lastWasUp_ = true;
  }
}

void RenderScaleLadder::moveTo(std::size_t step) {
  if (step == step_) return;
  step_ = step;
  ++changes_;
  framesAtStep_ = 0;
}

}  // namespace render
