/*
 * Runs the game headless from the command line, either from options and an input script or from a
 * recorded session. simCommand parses and checks the arguments, passes a request with --replay on
 * to replay, and otherwise prepares the game, runs it and prints the summary. The exit status is
 * settled only after that: an output that was not written comes first, then the limit, then script
 * lines left unplayed. Both ways use the same option tables, so each option a session records has
 * to be known here.
 */
#include "app/sim_command.h"

#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "app/argument_error.h"
#include "app/command_options.h"
#include "app/game_request.h"
#include "app/replay_file.h"
#include "app/replay_play.h"
#include "app/run_sentence.h"
#include "app/simulation.h"

namespace pulserun {

namespace {

// The defaults and limits named here are plain text, so a change to one in the code has to be made
// here by hand.
const char* kUsage =
    "usage: pulserun sim [options]\n"
    "\n"
    "Runs the game headless, in fixed steps, the same for the same seed and input.\n"
    "  --scene N          the scene to start in: 0 boot (default), 1 song list, 2 run, 3 exit,\n"
    "                     4 audio calibration, 5 beat map (of the song --song names)\n"
    "  --song N           the catalogue song to play, stored under \"musicplay\" first\n"
    "  --catalogue FILE   the song catalogue (default: the one the game plays)\n"
    "  --data-dir DIR     the player's folder: its progress store and imported songs\n"
    "                     (default: a fresh store in memory and no imported songs)\n"
    "  --seed S           the random seed (default 1)\n"
    "  --step SECONDS     the frame step (default 1/60)\n"
    "  --until SECONDS    stop at this simulated time (default: at the run's result)\n"
    "  --hitch T:D        one real frame of D seconds at time T (may be repeated)\n"
    "  --autoplay MODE    a bot: none (does not steer), perfect, good or die; every bot taps\n"
    "                     to play as soon as it can (without --autoplay the script taps)\n"
    "  --input FILE       scripted input, JSON lines (see docs/simulator.md)\n"
    "  --events FILE      the event stream, JSON lines ('-' for standard output)\n"
    "  --ads MODE         the local ad network: fill (default), nofill, noreward or slow\n"
    "  --deployment FILE  the deployment settings (ad unit ids, privacy address)\n"
    "  --analytics-log FILE  also write each assembled analytics event there, as JSON lines\n"
    "  --sync RULE        how the runner keeps in step with the song, stored as the player's\n"
    "                     choice: classic (a store's default) or precise\n"
    "  --how-to-play      show the first run's how-to-play card (a window shows it to a\n"
    "                     person; here the script closes it, \"btnHowToPlayClick\")\n"
    "  --summary FORM     the last line: json (default), or text, a sentence for a player\n"
    "  --limit SECONDS    for tests and tools: the limit below (default 3600)\n"
    "  --replay FILE      play a session recorded by 'pulserun play --record FILE' again, with\n"
    "                     its options, input and sound; only --events and --analytics-log go\n"
    "                     with it; exit 3 if the game leaves the recording\n"
    "\n"
    "Without --until it stops a second after the first result panel opens, or when the\n"
    "application quits, and prints a JSON summary line (or, with --summary text, the same in\n"
    "words). A run that has neither by 3600 s of simulated time (the limit) stops there,\n"
    "still prints its summary, says so on standard error and fails; --until overrides the\n"
    "limit. A pause that is never resumed stands the game's time still: the limit then counts\n"
    "the real game time, past --until when it is given.\n"
    "\n"
    "Exit status: 0 the simulation ran to its end; 2 a bad request (an option, the catalogue,\n"
    "the input script, a song that cannot be played, a file that cannot be read or written),\n"
    "refused before anything runs, or an output file that could not be written whole;\n"
    "3 the run stopped unfinished: the limit was reached without a result, or (without\n"
    "--until) the run ended before the input script was played through.\n";

constexpr std::string_view kCommand = "pulserun sim";
// The run stopped before it did what was asked: the limit came first, or the script was left
// unplayed.
constexpr int kNotFinished = 3;

// Given to readSeconds as the most it may accept, for an option whose description names no
// maximum.
constexpr double kNoMost = std::numeric_limits<double>::max();

// The shared options, and the simulator's own: its frame steps, hitches and limit.
const std::vector<FlagOption<SimOptions>> kSimFlags = {{"--how-to-play", &SimOptions::howToPlay}};

// Each entry holds the option's name, a text of what it takes, and a reader that fills SimOptions
// and returns false to refuse the value. The same table reads the typed arguments and those in a
// replay's header.
std::vector<ValueOption<SimOptions>> simValueOptions() {
  std::vector<ValueOption<SimOptions>> options = gameValueOptionsFor<SimOptions>();
  options.push_back({"--step", "seconds, more than 0 and at most 1",
                     [](const std::string& value, SimOptions& into) {
                       return readSeconds(value, into.step, false, 1.0);
                     }});
  // Each --hitch adds to the list instead of replacing the last one, which is what lets it be
  // repeated. A value that cannot be read leaves the list as it was.
  options.push_back({"--hitch", "T:D, a time and a frame length in seconds (e.g. 12.5:0.2)",
                     [](const std::string& value, SimOptions& into) {
                       std::pair<double, double> at;
                       if (!readTimeAndLength(value, at)) return false;
                       into.hitches.push_back(at);
                       return true;
                     }});
  options.push_back(
      {"--limit", "seconds, more than 0", [](const std::string& value, SimOptions& into) {
         return readSeconds(value, into.limit, false, kNoMost);
       }});
  // A word that is neither form sets the flag to false and is then refused by the return value.
  options.push_back({"--summary", "json or text", [](const std::string& value, SimOptions& into) {
                       into.summaryInWords = value == "text";
                       return value == "text" || value == "json";
                     }});
  // The path is only noted here; replay finds out whether it can be opened and read.
  options.push_back({"--replay", "a replay file written by 'pulserun play --record'",
                     [](const std::string& value, SimOptions& into) {
                       into.replay = value;
                       return true;
                     }});
  return options;
}

// The recorded session's own options, with this command's outputs.
int replay(const std::vector<std::string>& args, const SimOptions& cli, std::ostream& out,
           std::ostream& err) {
  // The step of two works because each of the three allowed options takes a value: in "--replay a
  // --events b" the names sit at 0 and 2. Any other option, a flag without a value included, is
  // met at a name's place and refused there.
  for (std::size_t i = 0; i < args.size(); i += 2) {
    if (args[i] != "--replay" && args[i] != "--events" && args[i] != "--analytics-log")
      return refuseArguments(err, kCommand,
                             "--replay takes the recorded session's options from the file; give "
                             "only --events and --analytics-log with it, not " +
                                 args[i]);
  }
  std::error_code ec;
  // A folder gets its own test because opening one as a stream can succeed on Linux; it would then
  // yield no lines and be reported as an empty file. With the error code, a path that cannot be
  // examined does not throw but goes on to the open below.
  if (std::filesystem::is_directory(cli.replay, ec)) {
    err << kCommand << ": cannot read the replay '" << cli.replay.string()
        << "': it is a folder, not a file\n";
    return kBadArguments;
  }
  std::ifstream in(cli.replay);
  if (!in) {
    err << kCommand << ": cannot read the replay '" << cli.replay.string() << "'\n";
    return kBadArguments;
  }
  std::string error;
  std::optional<Replay> recorded = readReplay(in, error);
  if (!recorded) {
    err << kCommand << ": " << cli.replay.string() << ": " << error << "\n";
    return kBadArguments;
  }
  SimOptions recordedOptions;
  bool help = false;
  // The recorded arguments pass through the same parser as typed ones, so an unknown option or a
  // bad value in the file is caught before anything runs. A recorded request for help is refused
  // too, since it describes no session to play.
  if (std::string why = parseCommandOptions<SimOptions>(recorded->args, simValueOptions(),
                                                        kSimFlags, recordedOptions, help);
      !why.empty() || help) {
    err << kCommand << ": " << cli.replay.string() << ": its options are not the game's: " << why
        << "\n";
    return kBadArguments;
  }
  // These two replace whatever the recording named, even when they were not given now, so a replay
  // does not write to the event and analytics files of the recorded session.
  recordedOptions.events = cli.events;
  recordedOptions.analyticsLog = cli.analyticsLog;
  return playReplay(std::move(recordedOptions), std::move(*recorded), out, err);
}

}  // namespace

int simCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  SimOptions options;
  bool help = false;
  if (std::string why =
          parseCommandOptions<SimOptions>(args, simValueOptions(), kSimFlags, options, help);
      !why.empty())
    return refuseArguments(err, kCommand, why);
  if (help) {
    out << kUsage;
    return 0;
  }
  // A data folder with a problem counts as a wrong argument, so it is refused before the game is
  // prepared.
  if (std::string why = givenDataDirProblem(options.dataDir); !why.empty())
    return refuseArguments(err, kCommand, why);

  // The raw arguments go along because replay has to know which options were typed, and the parsed
  // values cannot tell a default from the same value given by hand.
  if (!options.replay.empty()) return replay(args, options, out, err);

  std::unique_ptr<GameRequest> request = prepareGame(options, kCommand, out, err);
  if (!request) return kBadArguments;

  // The request is declared before the simulation and so outlives it, which matters because the
  // simulation is built on the request's events.
  Simulation sim(options, request->events);
  // The script and the deployment settings are moved out of the request, so do not read them from
  // it after this call. The songs are not moved, and the sentence below still needs them.
  SimResult result = sim.run(request->songs, request->store, std::move(request->script),
                             std::move(request->deployment), request->analytics);
  // Printed before the checks below, so that a run that fails or stops unfinished still gives its
  // summary.
  out << (options.summaryInWords ? runSentence(result.summary, *request->songs)
                                 : result.summary.dump())
      << "\n";
  // Tested before the limit, so a run that both lost output and reached the limit returns 2, not
  // 3.
  if (std::string why = unwrittenOutput(*request, options); !why.empty()) {
    err << kCommand << ": " << why << "\n";
    return kBadArguments;
  }
  if (result.reachedLimit) {
    err << "pulserun sim: stopped at the limit of " << options.limit
        << " s of simulated time without a result; pass --until to run longer\n";
    // Names the script line that was still waiting, if there is one, since it may be what kept the
    // run from a result.
    if (result.unplayedLine)
      err << "pulserun sim: " << options.input.string() << ": line " << *result.unplayedLine
          << " was still waiting for its moment or its control\n";
    return kNotFinished;
  }
  // With --until the script may well run past the end; without it every line should have played.
  if (result.unplayedLine && !options.until) {
    err << "pulserun sim: " << options.input.string() << ": the run ended before line "
        << *result.unplayedLine << " was played\n";
    return kNotFinished;
  }
  return 0;
}

}  // namespace pulserun
