/*
 * Reads the options of the windowed game, settles their defaults and hands the prepared game to
 * one of three runners: a screenshot, a frame benchmark or normal play. Options are parsed from
 * tables, checked against each other, then checked against the machine (display, writable output)
 * before the game is prepared. Along the way the arguments that shape the game are collected so
 * that a recording can be replayed headless. The order matters: the data folder and the
 * how-to-play choice must be settled before the game is prepared, because both also go into the
 * replay arguments.
 */
#include "app/play_command.h"

#include <fstream>
#include <limits>
#include <memory>

#include "app/argument_error.h"
#include "app/command_options.h"
#include "app/game_request.h"
#include "app/game_window.h"
#include "app/play_options.h"
#include "app/play_window.h"
#include "platform/data_dir.h"
#include "platform/frame_clock.h"

namespace pulserun {

namespace {

// The help text repeats limits and defaults that are set in code, such as the render scale's
// range, so a change to one needs the same change here.
const char* kUsage =
    "usage: pulserun play [options]\n"
    "\n"
    "Opens the game in a window (as 'pulserun' with no command does), from the boot scene\n"
    "unless --scene says otherwise; closing the window prints the same JSON summary line as\n"
    "'pulserun sim'.\n"
    "  --scene N          the scene to start in: 0 boot (default), 1 song list, 2 run, 3 exit,\n"
    "                     4 audio calibration, 5 beat map (of the song --song names)\n"
    "  --song N           the catalogue song to play, stored under \"musicplay\" first\n"
    "  --autoplay MODE    a bot plays on screen: none (does not steer), perfect, good or die;\n"
    "                     every bot taps to play as soon as it can; a touch takes over\n"
    "  --seed S           the random seed (default 1)\n"
    "  --data-dir DIR     the player's folder: progress and imported songs (default:\n"
    "                     $XDG_DATA_HOME/pulserun or ~/.local/share/pulserun; a screenshot\n"
    "                     keeps its progress in memory)\n"
    "  --catalogue FILE   the song catalogue (default: the one the game plays)\n"
    "  --ads MODE         the local ad network: fill (default), nofill, noreward or slow\n"
    "  --size WxH         the window's size in points (default 540x960); any shape works\n"
    "  --fullscreen       start fullscreen\n"
    "  --render-scale S   the 3D scene's share of the window's width and height: auto (the\n"
    "                     default) draws it smaller while frames run late and scaled up, the\n"
    "                     interface staying sharp; a share from 0.5 to 1 fixes it; stored\n"
    "                     under \"renderScale\" (a screenshot draws at 1 unless told a share)\n"
    "  --until SECONDS    close the window at this game time\n"
    "  --input FILE       scripted input as 'pulserun sim' reads it; touches are given on the\n"
    "                     1080x1920 canvas and scaled to the window\n"
    "  --events FILE      the event stream, JSON lines ('-' for standard output)\n"
    "  --deployment FILE  the deployment settings (ad unit ids, privacy address)\n"
    "  --analytics-log FILE  also write each assembled analytics event there, as JSON lines\n"
    "  --sync RULE        how the runner keeps in step with the song, stored as the player's\n"
    "                     choice: classic (a store's default) or precise\n"
    "  --how-to-play      show the first run's how-to-play card even to a bot or a script\n"
    "                     (a person playing is shown it on the first run without asking)\n"
    "  --record FILE      write a replay of the session: 'pulserun sim --replay FILE' plays\n"
    "                     it again headless to the same events and result\n"
    "  --stall T:D        at game time T the window stops for D seconds, as a debugger or a\n"
    "                     busy machine would stop it, while the sound plays on (may be\n"
    "                     repeated); the game carries on from where it stopped, in step with\n"
    "                     its music\n"
    "  --screenshot FILE  instead of playing: run to --at in fixed 1/60 s steps without\n"
    "                     waiting, draw one frame on a hidden window (no display needed) and\n"
    "                     write it as a PNG of --size pixels; the same options give the same\n"
    "                     picture\n"
    "  --at SECONDS       with --screenshot: the moment, in seconds since the start (a moment\n"
    "                     the game holds still, such as the fever hint, counts too)\n"
    "\n"
    "Keys:\n"
    "  drag (mouse or touch)      steer; tap the controls\n"
    "  mouse wheel, trackpad      scroll the song list\n"
    "  left/right arrows, A/D     steer\n"
    "  arrows, W/A/S/D            on the settings: move from row to row, change a value\n"
    "  space, enter               the screen's main button: tap to play, play, continue,\n"
    "                             next song (else replay)\n"
    "  P, Escape                  in a run, pause (Resume, Retry, Home); again, resume\n"
    "  Escape                     back: closes an ad, the ADD screen or the settings; on the\n"
    "                             song list, leaves the game\n"
    "  R                          retry: the result panel's replay, the calibration's redo;\n"
    "                             on the song list, ADD\n"
    "  Backspace, Delete          the audio calibration's reset; up a folder on the ADD\n"
    "                             screen; on the song list, SETTINGS\n"
    "  up/down arrows             walk the song list (each song previews); move through the\n"
    "                             ADD screen's folders and files\n"
    "  F11                        fullscreen on and off\n"
    "  M                          sound on and off (a notice says which)\n"
    "Gamepad:\n"
    "  left stick, d-pad          steer; the d-pad's up and down move through a list\n"
    "  A                          the screen's main button\n"
    "  Start                      in a run, pause and resume; elsewhere the main button\n"
    "  B                          back (in a run, pause)\n"
    "  X, Y                       retry; the audio calibration's reset\n"
    "Music files or folders dropped on the song list are imported into the data folder,\n"
    "as the ADD button's screen imports what it picks; the songs appear as they are added.\n"
    "Over an ad, its close button (or back) closes it. Losing the focus or minimising the\n"
    "window pauses the game; in a run it opens the pause screen.\n"
    "\n"
    "Exit status: 0 the window was closed, the game quit or --until came; 2 a bad request (an\n"
    "option, the catalogue, the input script, a song that cannot be played, a file that cannot\n"
    "be read or written) or no window could be opened: without a display 'pulserun sim' plays\n"
    "the game headless.\n";

// Limits for either side of the window or picture, in the units of --size. The hint text of --size
// spells out both numbers and has to change with them.
constexpr int kMinSide = 64;
constexpr int kMaxSide = 8192;

// Splits at the first lower-case 'x': "540x960" gives 540 and 960. `into` is written only after
// both sides pass, so a refused value leaves the size as it was.
bool readSize(const std::string& value, PlayOptions& into) {
  const auto separator = value.find('x');
  if (separator == std::string::npos) return false;
  long long width = 0, height = 0;
  if (!parseInt(value.substr(0, separator), width) ||
      !parseInt(value.substr(separator + 1), height))
    return false;
  // The range is tested on the long long values, which makes the casts to int below lossless.
  if (width < kMinSide || height < kMinSide || width > kMaxSide || height > kMaxSide) return false;
  into.width = static_cast<int>(width);
  into.height = static_cast<int>(height);
  return true;
}

// Starts from the options shared with the other game commands and appends those of the window.
// Each row holds the name, a hint describing a good value, and a reader that returns false to
// refuse the value.
std::vector<ValueOption<PlayOptions>> playValueOptions() {
  std::vector<ValueOption<PlayOptions>> options = gameValueOptionsFor<PlayOptions>();
  options.push_back({"--size", "WxH, two whole numbers from 64 to 8192 (e.g. 540x960)", readSize});
  options.push_back({"--render-scale", "auto, or a share of the window from 0.5 to 1",
                     [](const std::string& value, PlayOptions& into) {
                       // The parser's own reason is dropped, as a refusal is told by this row's
                       // hint. The reader succeeds exactly when a render scale came back.
                       std::string ignored;
                       into.renderScale = render::parseRenderScale(value, ignored);
                       return into.renderScale.has_value();
                     }});
  options.push_back({"--screenshot", "a PNG file", [](const std::string& value, PlayOptions& into) {
                       into.screenshot = value;
                       return true;
                     }});
  options.push_back({"--at", "seconds, 0 or more", [](const std::string& value, PlayOptions& into) {
                       // Read into a local first, so the option stays unset when the value is
                       // refused; conflict() looks at whether it is set.
                       double at = 0;
                       if (!readSeconds(value, at, true, std::numeric_limits<double>::max()))
                         return false;
                       into.at = at;
                       return true;
                     }});
  options.push_back({"--record", "a file to write the replay to",
                     [](const std::string& value, PlayOptions& into) {
                       into.record = value;
                       return true;
                     }});
  options.push_back({"--stall", "T:D, a game time and a length in seconds (e.g. 20:5)",
                     [](const std::string& value, PlayOptions& into) {
                       std::pair<double, double> at;
                       if (!readTimeAndLength(value, at)) return false;
                       // Appended rather than assigned, so repeating --stall adds further stops:
                       // "20:5" and then "60:2" leaves two entries in the order given.
                       into.stalls.push_back(at);
                       return true;
                     }});
  // For measuring, left out of the help: see the frame benchmark in bench/.
  options.push_back({"--bench-frames", "a whole number of frames, 1 or more",
                     [](const std::string& value, PlayOptions& into) {
                       // Checked as long long, so a count beyond the range of int is refused
                       // instead of being cut down by the cast.
                       long long frames = 0;
                       if (!parseInt(value, frames) || frames < 1 ||
                           frames > std::numeric_limits<int>::max())
                         return false;
                       into.benchFrames = static_cast<int>(frames);
                       return true;
                     }});
  return options;
}

// Options without a value, each tied to the member it sets. --bench-passes is left out of the
// help, as --bench-frames is.
const std::vector<FlagOption<PlayOptions>> kFlags = {{"--fullscreen", &PlayOptions::fullscreen},
                                                     {"--bench-passes", &PlayOptions::benchPasses},
                                                     {"--how-to-play", &PlayOptions::howToPlay}};

// What the window options ask that cannot be done together; empty when nothing.
std::string conflict(const PlayOptions& options) {
  // Only a screenshot sets this path, so a non-empty one stands for the whole screenshot mode here
  // and in playCommand.
  const bool shot = !options.screenshot.empty();
  // The first two tests make --screenshot and --at come as a pair; the tests after them can then
  // look at the screenshot alone.
  if (shot && !options.at) return "--screenshot needs --at SECONDS, the moment to take it";
  if (!shot && options.at) return "--at goes with --screenshot FILE";
  if (shot && options.until) return "--until does not go with --screenshot (--at is the moment)";
  if (shot && options.fullscreen) return "--fullscreen does not go with --screenshot";
  // Together with the tests around it, this makes screenshot and benchmark exclude each other, so
  // the choice of runner at the end of playCommand never has to rank them.
  if (shot && options.benchFrames) return "--bench-frames does not go with --screenshot";
  if (options.benchPasses && !options.benchFrames) return "--bench-passes goes with --bench-frames";
  if (!options.record.empty() && (shot || options.benchFrames))
    return "--record goes with a played window, not with --screenshot or --bench-frames";
  if (!options.stalls.empty() && (shot || options.benchFrames))
    return "--stall goes with a played window, not with --screenshot or --bench-frames";
  return {};
}

// The frame benchmark plays the longest song unless told which: the one that holds the most
// in memory.
void chooseLongestSong(PlayOptions& options, const DataSong& songs) {
  // A song named with --song wins over the search.
  if (options.song) return;
  // Starting below zero lets even a song of length 0 be chosen when nothing longer is playable. If
  // no song has playable audio, options.song stays unset.
  double longest = -1.0;
  for (std::size_t i = 0; i < songs.songs.size(); ++i) {
    const Song& song = songs.songs[i];
    // hasPlayableAudio() is tested before song.audio is followed. The strict comparison keeps the
    // first of equally long songs: lengths 180, 240, 240 choose index 1.
    if (song.hasPlayableAudio() && song.audio->length > longest) {
      longest = song.audio->length;
      options.song = static_cast<int>(i);
    }
  }
}

}  // namespace

int playCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                std::string_view kCommand) {
  // Taken before anything else, so the start time handed to the benchmark also covers option
  // parsing and game preparation.
  const double launchedAt = platform::FrameClock::steadySeconds();
  PlayOptions options;
  bool help = false;
  // Here and in the checks below, an empty text means there is nothing to refuse.
  if (std::string why =
          parseCommandOptions<PlayOptions>(args, playValueOptions(), kFlags, options, help);
      !why.empty())
    return refuseArguments(err, "pulserun play", why);
  // Help is answered before the checks that follow, so it needs no display and no writable folder,
  // and ends with status 0.
  if (help) {
    out << kUsage;
    return 0;
  }
  if (std::string why = conflict(options); !why.empty())
    return refuseArguments(err, "pulserun play", why);
  // Runs while dataDir still holds only what the player gave; the default folder is filled in
  // further down.
  if (std::string why = givenDataDirProblem(options.dataDir); !why.empty())
    return refuseArguments(err, "pulserun play", why);

  const bool shot = !options.screenshot.empty();
  // A screenshot draws on a hidden window, so only the other modes need a display. kBadArguments
  // is also the status for a machine without one.
  if (!shot && !displayAvailable(platform::WindowOptions{}, kCommand, err)) return kBadArguments;
  // Opening the file now creates or empties it, so a path that cannot be written is refused before
  // the game is run up to --at.
  if (shot && !std::ofstream(options.screenshot)) {
    err << kCommand << ": cannot write the screenshot to '" << options.screenshot.string() << "'\n";
    return kBadArguments;
  }
  // A player's window keeps the player's progress; pictures and measurements leave it alone.
  if (options.dataDir.empty() && !shot && !options.benchFrames)
    options.dataDir = platform::defaultDataDir();

  // The game's own options, for a replay: what the window and the recording itself ask stays out.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& argument = args[i];
    if (argument == "--fullscreen") continue;
    if (argument == "--record" || argument == "--size" || argument == "--events" ||
        argument == "--analytics-log" || argument == "--until" || argument == "--data-dir") {
      // These options take a value, so the value is stepped over too; otherwise "540x960" would be
      // left behind as an argument of its own. --fullscreen has none and skips one place only.
      ++i;
      continue;
    }
    options.replayArgs.push_back(argument);
  }
  // --data-dir was left out of the copy because the folder may have come from the default. Adding
  // the settled one here gives the replay the folder in use, once, whichever way it was chosen.
  if (!options.dataDir.empty())
    options.replayArgs.insert(options.replayArgs.end(), {"--data-dir", options.dataDir.string()});
  // A person at the window is shown the first run's how-to-play card; a bot, a script, a picture
  // or a measurement only when asked. A replay shows it as the session did.
  if (!options.howToPlay && !options.bot && options.input.empty() && !shot &&
      !options.benchFrames) {
    options.howToPlay = true;
    options.replayArgs.push_back("--how-to-play");
  }

  // The options have to be final here, replay arguments included. The request is owned by this
  // function and lent by reference, so it outlives whichever runner is called below.
  std::unique_ptr<GameRequest> request = prepareGame(options, kCommand, out, err);
  if (!request) return kBadArguments;
  if (shot) return takeScreenshot(options, *request, kCommand, out, err);
  if (options.benchFrames) {
    // The song can only be chosen now, since the catalogue is read while the game is prepared. It
    // changes the options alone, which benchFrames receives together with the request.
    chooseLongestSong(options, *request->songs);
    return benchFrames(options, *request, launchedAt, kCommand, out, err);
  }
  // What remains is normal play, the one mode in which conflict() lets --record and --stall
  // through.
  return playInWindow(options, *request, kCommand, out, err);
}

}  // namespace pulserun
