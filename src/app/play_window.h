#pragma once
// The three ways `pulserun play` runs the game once its request is ready: in a window at real
// time as a player plays it, as one screenshot at a moment of game time, or as the frame
// benchmark. Each prints the same summary line as `pulserun sim` at its end and returns the exit
// status; a window that cannot be opened is refused in one line (status 2).

#include <ostream>
#include <string_view>

#include "app/argument_error.h"
#include "app/game_request.h"
#include "app/play_options.h"

namespace pulserun {

// Until the window is closed, the game quits, or --until.
int playInWindow(const PlayOptions& options, GameRequest& request, std::string_view command,
                 std::ostream& out, std::ostream& err);

// Fixed steps of engine::kStepSeconds, with no waiting, to `options.at` seconds since the start (a
// frozen moment counts too), then one frame drawn on a hidden window and written to
// `options.screenshot`. The same options give the same picture.
int takeScreenshot(const PlayOptions& options, GameRequest& request, std::string_view command,
                   std::ostream& out, std::ostream& err);

// `options.benchFrames` frames in a window, each advancing the game one step of
// engine::kStepSeconds and drawn as fast as it can be; prints frame times, game CPU, draw calls,
// the cost of a bare frame, the launch time (from `launchedAt`, steady seconds) and peak memory.
int benchFrames(const PlayOptions& options, GameRequest& request, double launchedAt,
                std::string_view command, std::ostream& out, std::ostream& err);

}  // namespace pulserun
