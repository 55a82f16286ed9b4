/*
 * Turns option text into typed values and holds the table of options that the game-running
 * commands share. The numeric rows parse into a local, check the range and only then store into
 * GameOptions, so a refused number leaves the option as it was. The readers answer just true or
 * false; parseCommandOptions finds the row by name and builds the message from its `takes` text.
 * The data folder check differs: it returns a whole message itself.
 */
#include "app/command_options.h"

#include <cmath>
#include <limits>

#include "services/local_ad_mode.h"

namespace pulserun {

// std::stod stops at the first character it cannot use, so `used` must reach the end: "1.5x" is
// refused, though `out` then already holds 1.5. Empty or overflowing text throws and ends in the
// catch, and isfinite turns away "inf" and "nan".
bool parseNumber(const std::string& text, double& out) {
  try {
    std::size_t used = 0;
    out = std::stod(text, &used);
    return used == text.size() && std::isfinite(out);
  } catch (...) {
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

bool readSeconds(const std::string& v, double& into, bool zeroAllowed, double most) {
  double d = 0;
  if (!parseNumber(v, d) || d < 0 || (d == 0 && !zeroAllowed) || d > most) return false;
  into = d;
  return true;
}

bool readTimeAndLength(const std::string& v, std::pair<double, double>& into) {
  // The split is at the first colon: "2.5:0.3" gives 2.5 and 0.3, while "1:2:3" fails because
  // "2:3" is not a number. When only the length is bad, into.first has already been written.
  const auto colon = v.find(':');
  return colon != std::string::npos &&
         readSeconds(v.substr(0, colon), into.first, true, std::numeric_limits<double>::max()) &&
         readSeconds(v.substr(colon + 1), into.second, false, std::numeric_limits<double>::max());
}

std::string givenDataDirProblem(const std::filesystem::path& dataDir) {
  if (dataDir.empty()) return {};
  std::error_code ec;
  if (std::filesystem::exists(dataDir, ec)) return {};
  const std::filesystem::path parent = dataDir.parent_path();
  // A bare name such as "saves" has no parent part and passes, since it lies in the current
  // folder.
  if (parent.empty() || std::filesystem::is_directory(parent, ec)) return {};
  return "--data-dir " + shownArgument(dataDir.string()) + ": its parent folder " +
         shownArgument(parent.string()) +
         " does not exist (the game makes the data folder, not the folders above it); check the "
         "path, or create the parent first";
}

namespace {

// For the options that take a file, a folder or a name as it stands.
template <auto member>
bool assign(const std::string& value, GameOptions& o) {
  o.*member = value;
  return true;
}

}  // namespace

const std::vector<ValueOption<GameOptions>>& gameValueOptions() {
  static const std::vector<ValueOption<GameOptions>> options = {
      {"--scene", "a build index, 0 to 4",
       [](const std::string& v, GameOptions& o) {
         long long n = 0;
         if (!parseInt(v, n) || n < 0 || n > 4) return false;
         o.scene = static_cast<int>(n);
         return true;
       }},
      {"--song", "a catalogue index, 0 or more",
       [](const std::string& v, GameOptions& o) {
         long long n = 0;
         if (!parseInt(v, n) || n < 0 || n > std::numeric_limits<int>::max()) return false;
         o.song = static_cast<int>(n);
         return true;
       }},
      {"--catalogue", "a file", assign<&GameOptions::catalogue>},
      {"--data-dir", "a folder", assign<&GameOptions::dataDir>},
      {"--seed", "a whole number, 0 or more",
       [](const std::string& v, GameOptions& o) {
         long long n = 0;
         // The text is read as a signed number, so seeds stop at 2^63 - 1 although the field is
         // unsigned.
         if (!parseInt(v, n) || n < 0) return false;
         o.seed = static_cast<std::uint64_t>(n);
         return true;
       }},
      {"--until", "seconds, 0 or more",
       [](const std::string& v, GameOptions& o) {
         double d = 0;
         if (!readSeconds(v, d, true, std::numeric_limits<double>::max())) return false;
         o.until = d;
         return true;
       }},
      {"--autoplay", "none, perfect, good or die",
       [](const std::string& v, GameOptions& o) {
         if (!parseAutoplay(v, o.autoplay)) return false;
         // Set for "none" too, so GameSession still taps to play in that mode.
         o.bot = true;
         return true;
       }},
      {"--input", "a file", assign<&GameOptions::input>},
      {"--events", "a file, or - for standard output", assign<&GameOptions::events>},
      {"--ads", kLocalAdModeChoices,
       [](const std::string& v, GameOptions& o) {
         const std::optional<LocalAdMode> mode = parseLocalAdMode(v);
         if (!mode) return false;
         o.ads = *mode;
         return true;
       }},
      {"--deployment", "a file", assign<&GameOptions::deployment>},
      {"--analytics-log", "a file", assign<&GameOptions::analyticsLog>},
  };
  return options;
}

}  // namespace pulserun
