/*
 * Plays a set number of frames in a real window and prints how long they took. It opens the
 * window, starts a session and drives it through the same WindowLoop for each frame, collecting
 * one entry per frame in parallel vectors. Afterwards it times bare clear-and-swap frames in that
 * window as a yardstick, then prints the start-up times, frame times, CPU work, draw counts,
 * render scale and memory, with the session's summary last. Times are kept in seconds and become
 * milliseconds only in ms().
 */
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "app/game_window.h"
#include "app/play_window.h"
#include "app/render_scale_choice.h"
#include "app/window_loop.h"
#include "engine/step_plan.h"
#include "platform/frame_clock.h"
#include "platform/frame_pacer.h"
#include "platform/process_age.h"
#include "platform/window_events.h"

namespace pulserun {

namespace {

// `launchedAt` is subtracted from these readings, so the caller must take it from the same steady
// clock.
double now() {
  return platform::FrameClock::steadySeconds();
}

// Rounds to the nearest rank without interpolating: for 60 values a share of 0.99 gives 0.99 * 59
// + 0.5 = 58.91, so index 58, the second largest. The vector is taken by value because sorting
// must not disturb the caller's frame order. No values give 0.
double percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

double mean(const std::vector<double>& values) {
  double sum = 0.0;
  for (double v : values) sum += v;
  return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
}

// Takes seconds: 0.0167 becomes "16.70 ms".
std::string ms(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f ms", seconds * 1000.0);
  return text;
}

// Each pass's mean time a frame and its share of the frame, and its median over the frames that
// drew it (the colour fringe shows only in some).
void printPasses(const std::array<std::vector<double>, render::kPassCount>& passes,
                 std::ostream& out) {
  // The shares are taken of the sum of the pass means, not of the measured frame time, so they add
  // up to about 100 %.
  double total = 0.0;
  for (const std::vector<double>& times : passes) total += mean(times);
  out << "passes (GL finished after each; mean a frame, share, p50 where drawn):";
  const char* separator = " ";
  for (int p = 0; p < render::kPassCount; ++p) {
    const std::vector<double>& times = passes[static_cast<std::size_t>(p)];
    std::vector<double> drawn;
    // A zero marks a frame that did not draw the pass. A pass that took 2 ms in 10 of 100 frames
    // shows a mean of 0.20 ms but a median of 2.00 ms in 10.
    std::copy_if(times.begin(), times.end(), std::back_inserter(drawn),
                 [](double t) { return t > 0.0; });
    char share[16];
    std::snprintf(share, sizeof share, "%.0f %%", total > 0.0 ? 100.0 * mean(times) / total : 0.0);
    out << separator << render::passName(static_cast<render::Pass>(p)) << " " << ms(mean(times))
        << " (" << share << ", " << ms(percentile(drawn, 0.5)) << " in " << drawn.size() << ")";
    separator = "; ";
  }
  out << "\n";
}

// The scale the frames were drawn at; adapting, where it settled and the frames from then on.
void printRenderScale(const render::RenderScaleSetting& setting,
                      const render::RenderScaleLadder* ladder, const std::vector<double>& frames,
                      const std::vector<float>& scales, std::ostream& out) {
  // Without a ladder the scale never adapts. The empty test also protects the size() - 1 below,
  // which would wrap round.
  if (!ladder || scales.empty()) {
    out << "render scale: " << setting.text() << " (fixed)\n";
    return;
  }
  // Walks back from the last frame while the scale stays the same: scales of 1, 0.8, 0.9, 0.9
  // settle from frame 2. The index is then used on `frames`, so both vectors need one entry per
  // frame.
  std::size_t settledFrom = scales.size() - 1;
  while (settledFrom > 0 && scales[settledFrom - 1] == scales.back()) --settledFrom;
  const std::vector<double> settled(frames.begin() + static_cast<std::ptrdiff_t>(settledFrom),
                                    frames.end());
  char scale[16];
  std::snprintf(scale, sizeof scale, "%.2f", static_cast<double>(scales.back()));
  out << "render scale: auto, settled at " << scale << " after " << ladder->changes()
      << " changes, from frame " << settledFrom << "; frame time from then: p50 "
      << ms(percentile(settled, 0.5)) << ", p99 " << ms(percentile(settled, 0.99)) << "\n";
}

}  // namespace

int benchFrames(const PlayOptions& options, GameRequest& request, double launchedAt,
                std::string_view command, std::ostream& out, std::ostream& err) {
  const double prepared = now();
  std::unique_ptr<GameWindow> view = openGameWindow(options.window(), command, err);
  if (!view) return kBadArguments;
  const double windowOpen = now();
  platform::FrameClock clock;
  platform::FramePacer pacer;
  platform::WindowEvents events(*view->window);

  GameSession session(options, request.events, AdTiming{.steadyClock = false, .closeAtEnd = true});
  engine::World& world = session.world();
  // The world gets the window's real drawable size before the session starts.
  world.screen() = view->window->drawableSize();
  // The script and the deployment are moved out of the request, which must not be read for them
  // afterwards.
  session.start(request.songs, request.store, std::move(request.script),
                std::move(request.deployment), request.analytics);
  // Taken before the loop is built, so setting up the loop and choosing the render scale count
  // towards the first frame in the report.
  const double sessionStarted = now();

  WindowLoop loop({.window = *view->window,
                   .renderer = &view->renderer,
                   .events = events,
                   .session = session,
                   .sound = WindowSound{},
                   .recorder = nullptr},
                  std::move(clock), std::move(pacer));
  loop.useFixedFrames(engine::kStepSeconds);
  const render::RenderScaleSetting scaleSetting =
      chooseRenderScale(options, request.store, false, command, err);
  loop.useRenderScale(scaleSetting);
  // Timing the passes means finishing GL after each one, which slows the whole frame; frame times
  // from such a run do not compare with those of a run without it.
  view->renderer.measurePasses(options.benchPasses);
  std::vector<double> frames, steps, builds, drawCalls, triangles;
  std::array<std::vector<double>, render::kPassCount> passes;
  std::vector<float> scales;  // each frame's render scale
  double firstFrame = 0.0, fromProcessStart = 0.0;
  // A quit request or a false from playFrame ends the run early, so fewer frames than asked for
  // may be recorded, or none.
  for (int i = 0; i < *options.benchFrames && !session.quitRequested(); ++i) {
    const double start = now();
    if (!loop.playFrame()) break;
    // GL calls may return before the GPU has done the work. Waiting here puts that work inside the
    // frame being timed.
    view->window->finish();
    const double end = now();
    if (i == 0) {
      firstFrame = end - launchedAt;
      // Read straight after the first frame, since the process age keeps growing.
      fromProcessStart = platform::secondsSinceProcessStart();
    }
    frames.push_back(end - start);
    scales.push_back(view->renderer.renderScale());
    steps.push_back(loop.steppedSeconds());
    const render::FrameStats& stats = view->renderer.lastFrame();
    // The renderer reports milliseconds, while the helpers above expect seconds.
    builds.push_back(stats.buildMilliseconds / 1000.0);
    drawCalls.push_back(stats.drawCalls);
    triangles.push_back(stats.triangles);
    // Frames that skipped a pass are stored as well, as zeros, which keeps the mean a mean over
    // all frames.
    for (int p = 0; p < render::kPassCount; ++p)
      passes[static_cast<std::size_t>(p)].push_back(
          stats.passMilliseconds[static_cast<std::size_t>(p)] / 1000.0);
  }

  // The same number of the cheapest frames there are, in the same window, for comparison.
  std::vector<double> bare;
  // At least 60, so a bench of a few frames still compares with a steady median.
  for (std::size_t i = 0; i < std::max<std::size_t>(frames.size(), 60); ++i) {
    const double start = now();
    view->window->clear(0.2f, 0.3f, 0.5f);
    view->window->swap();
    view->window->finish();
    bare.push_back(now() - start);
  }

  // Read after both loops, because the peak covers the process's whole life up to this call.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  session.stopListening();
  const engine::Screen drawable = view->window->drawableSize();
  out << "frames: " << frames.size() << " at " << drawable.width << "x" << drawable.height << ", "
      << view->window->describe() << "\n";
  // The four parts add up to the first figure. With launch at 0, prepared at 20, window open at
  // 120, session started at 150 and the first frame finished at 190 ms, they are 20, 100, 30 and
  // 40.
  out << "launch to first drawn frame: " << ms(firstFrame) << " from main (" << ms(fromProcessStart)
      << " from the process start, to the clock tick): catalogue " << ms(prepared - launchedAt)
      << ", window and renderer " << ms(windowOpen - prepared) << ", game "
      << ms(sessionStarted - windowOpen) << ", first frame "
      << ms(launchedAt + firstFrame - sessionStarted) << "\n";
  out << "frame time (glFinish before each clock stop): p50 " << ms(percentile(frames, 0.5))
      << ", p99 " << ms(percentile(frames, 0.99)) << "\n";
  // Needs a second frame, as the search starts at index 1. The printed number counts from 0, the
  // skipped first frame being 0.
  if (frames.size() > 1) {
    // After the first: where a compile at a first draw or a scene load shows.
    const auto slowest = std::max_element(frames.begin() + 1, frames.end());
    out << "slowest frame after the first: " << ms(*slowest) << ", frame "
        << (slowest - frames.begin()) << "\n";
  }
  out << "game CPU per frame: world step p50 " << ms(percentile(steps, 0.5)) << " (p99 "
      << ms(percentile(steps, 0.99)) << "), draw-list build p50 " << ms(percentile(builds, 0.5))
      << " (p99 " << ms(percentile(builds, 0.99)) << ")\n";
  // max_element on an empty vector returns end(), which must not be dereferenced, so no frames
  // print 0.
  out << "draw calls per frame: mean " << mean(drawCalls) << ", max "
      << (drawCalls.empty() ? 0.0 : *std::max_element(drawCalls.begin(), drawCalls.end()))
      << "; triangles mean " << static_cast<long>(mean(triangles)) << "\n";
  if (options.benchPasses) printPasses(passes, out);
  printRenderScale(scaleSetting, loop.renderScaleLadder(), frames, scales, out);
  // The ratio shows how many bare frames a game frame costs: 4 ms against 0.5 ms prints 8. A bare
  // median of 0 prints 0 instead of dividing by it.
  const double bareP50 = percentile(bare, 0.5);
  out << "bare clear-and-swap frame: p50 " << ms(bareP50)
      << "; game frame p50 / bare = " << (bareP50 > 0.0 ? percentile(frames, 0.5) / bareP50 : 0.0)
      << "\n";
  // Linux gives ru_maxrss in kilobytes, so 204800 prints as 200 MB.
  out << "peak resident memory: " << usage.ru_maxrss / 1024 << " MB\n";
  out << session.summary().dump() << "\n";
  return 0;
}

}  // namespace pulserun
