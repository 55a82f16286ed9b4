#pragma once
// The options of every command: a table of options that take a value and of flags, one parser
// over it (with the arguments that are no option, for the commands that take them), and the
// options the commands that run the game (`sim`, `play`) share. Every refusal is
// one line (argument_error.h).

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/argument_error.h"
#include "app/game_options.h"

namespace pulserun {

// An option and the value it takes: `takes` describes it in messages, `read` stores it and says
// whether it was good.
template <class Options>
struct ValueOption {
  std::string_view name;
  std::string_view takes;
  std::function<bool(const std::string& value, Options& o)> read;
};

// An option without a value.
template <class Options>
struct FlagOption {
  std::string_view name;
  bool Options::*flag;
};

// An argument that is no option (an audio file, a sub-command): stores it, or says why it is not
// wanted there.
template <class Options>
using ArgumentReader = std::function<std::string(const std::string& argument, Options& o)>;

// Value readers, false for a bad value.
bool parseNumber(const std::string& text, double& out);
bool parseInt(const std::string& text, long long& out);
// Seconds at least 0 (more than 0 unless `zeroAllowed`) and at most `most`.
bool readSeconds(const std::string& text, double& into, bool zeroAllowed, double most);
// "T:D": a time at least 0 and a length more than 0, in seconds (a hitch, a stall).
bool readTimeAndLength(const std::string& text, std::pair<double, double>& into);

// Why a --data-dir the player gave cannot be their folder, or empty. The game makes the folder
// itself when it is missing, but not a chain of them: a mistyped parent would otherwise become a
// fresh, empty save where the player expected their progress.
std::string givenDataDirProblem(const std::filesystem::path& dataDir);

// The options of every command that runs the game: --scene, --song, --catalogue, --data-dir,
// --seed, --until, --autoplay, --input, --events, --ads, --deployment, --analytics-log.
const std::vector<ValueOption<GameOptions>>& gameValueOptions();

// The same, for a command whose options extend GameOptions.
template <class Options>
std::vector<ValueOption<Options>> gameValueOptionsFor() {
  std::vector<ValueOption<Options>> out;
  for (const ValueOption<GameOptions>& shared : gameValueOptions())
    out.push_back(
        {shared.name, shared.takes, [read = shared.read](const std::string& value, Options& into) {
           return read(value, into);
         }});
  return out;
}

// Returns an error text, empty when the arguments are good; --help or -h sets `help` and stops.
// Without `arguments` an argument that is no option is unexpected.
template <class Options>
std::string parseCommandOptions(const std::vector<std::string>& args,
                                const std::vector<ValueOption<Options>>& values,
                                const std::vector<FlagOption<Options>>& flags, Options& o,
                                bool& help, const ArgumentReader<Options>& arguments = {}) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& given = args[i];
    if (given == "--help" || given == "-h") {
      help = true;
      return {};
    }
    bool isFlag = false;
    for (const FlagOption<Options>& flag : flags)
      if (given == flag.name) {
        o.*flag.flag = true;
        isFlag = true;
      }
    if (isFlag) continue;
    const ValueOption<Options>* option = nullptr;
    for (const ValueOption<Options>& candidate : values)
      if (given == candidate.name) option = &candidate;
    if (!option && !given.starts_with("-") && arguments) {
      if (std::string why = arguments(given, o); !why.empty()) return why;
      continue;
    }
    if (!option) return given.starts_with("-") ? unknownOption(given) : unexpectedArgument(given);
    // "--step --seed 3" lacks the step rather than stepping by "--seed".
    if (i + 1 >= args.size() || args[i + 1].starts_with("--"))
      return missingValue(given, option->takes);
    const std::string& value = args[++i];
    if (!option->read(value, o)) return badValue(given, option->takes, value);
  }
  return {};
}

}  // namespace pulserun
