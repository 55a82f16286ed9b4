/*
 * Redraws a single terminal line with carriage returns; the last percent drawn is the state that
 * decides whether a call draws, and -1 means the line is empty.
 */
#include "app/progress_bar.h"

#include <unistd.h>

#include <algorithm>

namespace pulserun {

namespace {
constexpr int kWidth = 30;
}

ProgressBar::ProgressBar(std::FILE* out) : out_(out), active_(out && ::isatty(::fileno(out))) {}

ProgressBar::~ProgressBar() {
  finish();
}

void ProgressBar::show(double share, const std::string& stage) {
  if (!active_) return;
  const int percent = static_cast<int>(std::clamp(share, 0.0, 1.0) * 100.0);
  if (percent == shown_) return;
  shown_ = percent;
  // Integer division rounds down: 50% fills 15 of the 30 cells and 99% fills 29, so the bar is
  // full only at 100%.
  const int filled = percent * kWidth / 100;
  std::fprintf(
      out_, "\r[%s%s] %3d%% %-12s", std::string(static_cast<std::size_t>(filled), '#').c_str(),
      std::string(static_cast<std::size_t>(kWidth - filled), '-').c_str(), percent, stage.c_str());
  std::fflush(out_);
}

void ProgressBar::finish() {
  if (!active_ || shown_ < 0) return;
  // The drawn line is 50 columns for a stage of up to 12 characters: 30 cells, 8 for brackets,
  // spaces and percent, 12 for the stage.
  std::fprintf(out_, "\r%*s\r", kWidth + 20, "");
  std::fflush(out_);
  shown_ = -1;
}

}  // namespace pulserun
