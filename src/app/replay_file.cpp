#include "app/replay_file.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace pulserun {

using nlohmann::json;

namespace {

// Each reading becomes a triple such as [0,"p",1.5]. readAudio takes it apart by position, so the
// order must stay the same in both.
json audioJson(const std::vector<ReplayAudioRead>& reads) {
  json readings = json::array();
  for (const ReplayAudioRead& reading : reads)
    readings.push_back({reading.voice, reading.playing ? "r" : "p", reading.value});
  return readings;
}

json stepJson(const engine::PlayerStep& playerStep) {
  json touches = json::array();
  for (const engine::Touch& touch : playerStep.touches)
    touches.push_back({touch.fingerId, engine::touchPhaseName(touch.phase), touch.position.x,
                       touch.position.y, touch.deltaPosition.x, touch.deltaPosition.y});
  json step = {{"t", touches}, {"b", playerStep.backPresses}, {"c", playerStep.confirmPresses}};
  // From here on a field is written only when it is set, which keeps the line of an idle step
  // short. stepFrom takes a missing key as 0, so a new optional field needs its line in both
  // functions.
  if (playerStep.retryPresses) step["r"] = playerStep.retryPresses;
  if (playerStep.resetPresses) step["z"] = playerStep.resetPresses;
  if (playerStep.upPresses) step["u"] = playerStep.upPresses;
  if (playerStep.downPresses) step["d"] = playerStep.downPresses;
  if (playerStep.leftPresses) step["l"] = playerStep.leftPresses;
  if (playerStep.rightPresses) step["rt"] = playerStep.rightPresses;
  if (playerStep.pausePresses) step["p"] = playerStep.pausePresses;
  if (playerStep.startPresses) step["st"] = playerStep.startPresses;
  if (playerStep.focusLost) step["f"] = 1;
  if (playerStep.wheel.turned())
    step["wheel"] = {playerStep.wheel.notches.x, playerStep.wheel.notches.y,
                     playerStep.wheel.position.x, playerStep.wheel.position.y};
  return step;
}

// Numbers the writer wrote from an int or a float: anything else is refused here, since
// converting it (a fraction or a number past the type) would be undefined or wrap round.
int wholeAt(const json& value) {
  // The parser holds non-negative whole numbers as unsigned, so these are compared as unsigned:
  // read as signed, 18446744073709551615 would become -1 and pass. 2147483647 is accepted;
  // 2147483648 and 3.0 are refused.
  constexpr auto kMax = static_cast<std::int64_t>(std::numeric_limits<int>::max());
  const bool fits = value.is_number_unsigned()
                        ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax)
                        : value.is_number_integer() && value.get<std::int64_t>() <= kMax &&
                              value.get<std::int64_t>() >= std::numeric_limits<int>::min();
  if (!fits) throw std::invalid_argument("a count or id that is not a whole number of an int");
  return value.get<int>();
}

float floatAt(const json& value) {
  // The comparison is negated so that a NaN, which compares false with everything, is refused too.
  // 1e39 is refused because a float ends near 3.4e38.
  if (!value.is_number() || !(std::fabs(value.get<double>()) <= std::numeric_limits<float>::max()))
    throw std::invalid_argument("a position or a wheel turn that is not a number of a float");
  return value.get<float>();
}

// The inverse of stepJson. at() throws on a missing key or index, so "t", "b" and "c" are required
// and a touch needs all six of its values; readReplay catches the exception and names the line.
engine::PlayerStep stepFrom(const json& fields) {
  engine::PlayerStep step;
  for (const json& fingerFields : fields.at("t")) {
    engine::Touch touch;
    touch.fingerId = wholeAt(fingerFields.at(0));
    if (!engine::parseTouchPhase(fingerFields.at(1).get<std::string>(), touch.phase))
      throw std::invalid_argument("a touch phase that is not one");
    touch.position = {floatAt(fingerFields.at(2)), floatAt(fingerFields.at(3))};
    touch.deltaPosition = {floatAt(fingerFields.at(4)), floatAt(fingerFields.at(5))};
    step.touches.push_back(touch);
  }
  step.backPresses = wholeAt(fields.at("b"));
  step.confirmPresses = wholeAt(fields.at("c"));
  // Recordings made before these keys existed have neither.
  step.retryPresses = fields.contains("r") ? wholeAt(fields.at("r")) : 0;
  step.resetPresses = fields.contains("z") ? wholeAt(fields.at("z")) : 0;
  step.upPresses = fields.contains("u") ? wholeAt(fields.at("u")) : 0;
  step.downPresses = fields.contains("d") ? wholeAt(fields.at("d")) : 0;
  step.leftPresses = fields.contains("l") ? wholeAt(fields.at("l")) : 0;
  step.rightPresses = fields.contains("rt") ? wholeAt(fields.at("rt")) : 0;
  step.pausePresses = fields.contains("p") ? wholeAt(fields.at("p")) : 0;
  step.startPresses = fields.contains("st") ? wholeAt(fields.at("st")) : 0;
  step.focusLost = fields.contains("f") && wholeAt(fields.at("f")) != 0;
  if (fields.contains("wheel")) {
    const json& wheel = fields.at("wheel");
    step.wheel.notches = {floatAt(wheel.at(0)), floatAt(wheel.at(1))};
    step.wheel.position = {floatAt(wheel.at(2)), floatAt(wheel.at(3))};
  }
  return step;
}

// Appends to what earlier lines gave, so the readings of the whole file form one sequence.
void readAudio(const json& readings, std::deque<ReplayAudioRead>& out) {
  for (const json& reading : readings) {
    const std::string kind = reading.at(1).get<std::string>();
    if (kind != "p" && kind != "r") throw std::invalid_argument("a sound reading of no kind");
    out.push_back({wholeAt(reading.at(0)), kind == "r", reading.at(2).get<double>()});
  }
}

}  // namespace

void ReplayWriter::header(const std::vector<std::string>& args,
                          const std::vector<engine::SettingEntry>& store) {
  json entries = json::array();
  for (const engine::SettingEntry& entry : store) {
    // An integer stays a JSON number and a text a JSON string, since the reader tells the two
    // kinds apart by that alone: 5 and "5" come back as different values.
    if (const auto* i = std::get_if<std::int32_t>(&entry.value))
      entries.push_back({entry.key, *i});
    else
      entries.push_back({entry.key, std::get<std::string>(entry.value)});
  }
  // A stored text the game never wrote may hold bytes that are not UTF-8; recorded as U+FFFD
  // (the game reads no such text differently) rather than stopping the recording.
  out_ << json{{"replay", 1}, {"args", args}, {"store", entries}}.dump(
              -1, ' ', false, json::error_handler_t::replace)
       << "\n";
}

// Writes the waiting sound as a line without "s", by which the reader knows that it holds no
// frame. Sound that is not flushed goes into the line of the next frame that ends.
void ReplayWriter::flushAudio() {
  if (audio_.empty()) return;
  out_ << json{{"audio", audioJson(audio_)}}.dump() << "\n";
  audio_.clear();
}

void ReplayWriter::endFrame(double seconds, engine::Screen screen) {
  json steps = json::array();
  for (const engine::PlayerStep& step : steps_) steps.push_back(stepJson(step));
  out_ << json{{"s", seconds},
               {"w", screen.width},
               {"h", screen.height},
               {"steps", steps},
               {"audio", audioJson(audio_)}}
              .dump()
       << "\n";
  // Flushing at each frame hands over whole lines, so a session that ends abruptly still leaves
  // the frames before it readable.
  out_.flush();
  // Both buffers have to be emptied here, or this frame's input and sound would be written again
  // with the next one.
  steps_.clear();
  audio_.clear();
}

std::optional<Replay> readReplay(std::istream& in, std::string& error) {
  Replay replay;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (line.empty()) continue;
    try {
      const json fields = json::parse(line);
      if (number == 1) {
        // Compared as JSON: reading a huge number into an int would be undefined.
        if (const auto version = fields.find("replay"); version == fields.end() || *version != 1)
          throw std::invalid_argument("not a Pulse Run replay");
        replay.args = fields.at("args").get<std::vector<std::string>>();
        for (const json& entry : fields.at("store")) {
          if (entry.at(1).is_number_integer())
            replay.store.push_back({entry.at(0).get<std::string>(), wholeAt(entry.at(1))});
          else
            replay.store.push_back(
                {entry.at(0).get<std::string>(), entry.at(1).get<std::string>()});
        }
        continue;
      }
      // Sound is read before the test for "s", because a line of sound alone goes no further than
      // that test.
      if (fields.contains("audio")) readAudio(fields.at("audio"), replay.audio);
      if (!fields.contains("s")) continue;
      ReplayFrame frame;
      frame.seconds = fields.at("s").get<double>();
      frame.screen = {wholeAt(fields.at("w")), wholeAt(fields.at("h"))};
      // A frame of 0 seconds is kept; a negative time, or a screen without width or height, is
      // refused.
      if (frame.seconds < 0.0 || frame.screen.width <= 0 || frame.screen.height <= 0)
        throw std::invalid_argument("a frame of no time or no screen");
      for (const json& stepFields : fields.at("steps")) frame.steps.push_back(stepFrom(stepFields));
      replay.frames.push_back(std::move(frame));
    } catch (const std::exception& e) {
      error = "line " + std::to_string(number) + ": " + e.what();
      return std::nullopt;
    }
  }
  // The count stays 0 only when there was no line at all. A header alone is a valid replay without
  // frames.
  if (number == 0) {
    error = "the file is empty";
    return std::nullopt;
  }
  return replay;
}

}  // namespace pulserun
