/*
 * Reads option values from text and holds the table of options shared by the commands that run the
 * game. Each table entry pairs a name and a description with a reader that checks the value,
 * stores it in GameOptions and returns false when it is bad; parseCommandOptions turns that false
 * into the refusal. The number readers are the base: readSeconds builds on parseNumber, and
 * readTimeAndLength on readSeconds.
 */
#include "app/command_options.h"

#include <cmath>
#include <limits>

#include "game/scene_indices.h"
#include "services/local_ad_mode.h"

namespace pulserun {

// Succeeds only if the whole text is one finite number: "1.5" passes, "1.5s" leaves a character
// unread, and "inf" and "nan" parse but are not finite. `out` may have been overwritten even when
// the result is false.
bool parseNumber(const std::string& text, double& out) {
  try {
    std::size_t used = 0;
    out = std::stod(text, &used);
    return used == text.size() && std::isfinite(out);
  } catch (...) {
    // std::stod throws on text without a number, such as an empty string, and on a value out of
    // range.
    return false;
  }
}

bool parseInt(const std::string& text, long long& out) {
  try {
    std::size_t used = 0;
    out = std::stoll(text, &used);
    return used == text.size();
  } catch (...) {
    return false;
  }
}

bool readSeconds(const std::string& value, double& into, bool zeroAllowed, double most) {
  // Parsed into a local first, so `into` keeps its old value when the text is refused.
  double seconds = 0;
  if (!parseNumber(value, seconds) || seconds < 0 || (seconds == 0 && !zeroAllowed) ||
      seconds > most)
    return false;
  into = seconds;
  return true;
}

// "12:0.5" gives 12 and 0.5. "12:" fails on the empty length and "1:2:3" on the unread ":3". The
// time is stored before the length is read, so a false result can leave `into` half changed.
bool readTimeAndLength(const std::string& value, std::pair<double, double>& into) {
  const auto colon = value.find(':');
  return colon != std::string::npos &&
         readSeconds(value.substr(0, colon), into.first, true,
                     std::numeric_limits<double>::max()) &&
         readSeconds(value.substr(colon + 1), into.second, false,
                     std::numeric_limits<double>::max());
}

std::string givenDataDirProblem(const std::filesystem::path& dataDir) {
  if (dataDir.empty()) return {};
  std::error_code ec;
  if (std::filesystem::exists(dataDir, ec)) return {};
  const std::filesystem::path parent = dataDir.parent_path();
  // A bare name such as "saves" has no parent part and lies in the current folder, so there is
  // nothing to look for.
  if (parent.empty() || std::filesystem::is_directory(parent, ec)) return {};
  return "--data-dir " + shownArgument(dataDir.string()) + ": its parent folder " +
         shownArgument(parent.string()) +
         " does not exist (the game makes the data folder, not the folders above it); check the "
         "path, or create the parent first";
}

namespace {

// For the options that take a file, a folder or a name as it stands.
template <auto member>
bool assign(const std::string& value, GameOptions& into) {
  // `member` is a template argument, so each use is a separate plain function that fits
  // ValueOption's `read`. It accepts any text; whether a file exists is not looked at here.
  into.*member = value;
  return true;
}

}  // namespace

const std::vector<ValueOption<GameOptions>>& gameValueOptions() {
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid.
  static const std::vector<ValueOption<GameOptions>> options = {
      {"--scene", "a build index, 0 to 5",
       [](const std::string& value, GameOptions& into) {
         long long number = 0;
         if (!parseInt(value, number) || number < 0 || number > scenes::kBeatMapScene) return false;
         into.scene = static_cast<int>(number);
         return true;
       }},
      {"--song", "a catalogue index, 0 or more",
       [](const std::string& value, GameOptions& into) {
         long long number = 0;
         // Checked as a long long before the cast: 3000000000 is refused here instead of being
         // changed by the narrowing to int.
         if (!parseInt(value, number) || number < 0 || number > std::numeric_limits<int>::max())
           return false;
         into.song = static_cast<int>(number);
         return true;
       }},
      {"--catalogue", "a file", assign<&GameOptions::catalogue>},
      {"--data-dir", "a folder", assign<&GameOptions::dataDir>},
      {"--seed", "a whole number, 0 or more",
       [](const std::string& value, GameOptions& into) {
         long long number = 0;
         // A negative seed has to be refused before the cast, which would turn -1 into the largest
         // 64-bit value.
         if (!parseInt(value, number) || number < 0) return false;
         into.seed = static_cast<std::uint64_t>(number);
         return true;
       }},
      {"--until", "seconds, 0 or more",
       [](const std::string& value, GameOptions& into) {
         double seconds = 0;
         if (!readSeconds(value, seconds, true, std::numeric_limits<double>::max())) return false;
         into.until = seconds;
         return true;
       }},
      {"--autoplay", "none, perfect, good or die",
       [](const std::string& value, GameOptions& into) {
         if (!parseAutoplay(value, into.autoplay)) return false;
         // Records that the option was given at all, so "--autoplay none" sets it too.
         into.bot = true;
         return true;
       }},
      {"--input", "a file", assign<&GameOptions::input>},
      {"--events", "a file, or - for standard output", assign<&GameOptions::events>},
      {"--ads", kLocalAdModeChoices,
       [](const std::string& value, GameOptions& into) {
         const std::optional<LocalAdMode> mode = parseLocalAdMode(value);
         if (!mode) return false;
         into.ads = *mode;
         return true;
       }},
      {"--deployment", "a file", assign<&GameOptions::deployment>},
      {"--analytics-log", "a file", assign<&GameOptions::analyticsLog>},
      {"--sync", "precise or classic",
       [](const std::string& value, GameOptions& into) {
         into.sync = parseSyncRule(value);
         return into.sync.has_value();
       }},
  };
  return options;
}

}  // namespace pulserun
