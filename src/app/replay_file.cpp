#include "app/replay_file.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace pulserun {

using nlohmann::json;

namespace {

json audioJson(const std::vector<ReplayAudioRead>& reads) {
  json a = json::array();
  for (const ReplayAudioRead& r : reads) a.push_back({r.voice, r.playing ? "r" : "p", r.value});
  return a;
}

json stepJson(const engine::PlayerStep& s) {
  json touches = json::array();
  for (const engine::Touch& t : s.touches)
    touches.push_back({t.fingerId, engine::touchPhaseName(t.phase), t.position.x, t.position.y,
                       t.deltaPosition.x, t.deltaPosition.y});
  json step = {{"t", touches}, {"b", s.backPresses}, {"c", s.confirmPresses}};
  if (s.retryPresses) step["r"] = s.retryPresses;
  if (s.resetPresses) step["z"] = s.resetPresses;
  if (s.wheel.turned())
    step["wheel"] = {s.wheel.notches.x, s.wheel.notches.y, s.wheel.position.x, s.wheel.position.y};
  return step;
}

// Numbers the writer wrote from an int or a float: anything else is refused here, since
// converting it (a fraction or a number past the type) would be undefined or wrap round.
int wholeAt(const json& j) {
  constexpr auto kMax = static_cast<std::int64_t>(std::numeric_limits<int>::max());
  const bool fits = j.is_number_unsigned()
                        ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax)
                        : j.is_number_integer() && j.get<std::int64_t>() <= kMax &&
                              j.get<std::int64_t>() >= std::numeric_limits<int>::min();
  if (!fits) throw std::invalid_argument("a count or id that is not a whole number of an int");
  return j.get<int>();
}

float floatAt(const json& j) {
  if (!j.is_number() || !(std::fabs(j.get<double>()) <= std::numeric_limits<float>::max()))
    throw std::invalid_argument("a position or a wheel turn that is not a number of a float");
  return j.get<float>();
}

engine::PlayerStep stepFrom(const json& j) {
  engine::PlayerStep s;
  for (const json& t : j.at("t")) {
    engine::Touch touch;
    touch.fingerId = wholeAt(t.at(0));
    if (!engine::parseTouchPhase(t.at(1).get<std::string>(), touch.phase))
      throw std::invalid_argument("a touch phase that is not one");
    touch.position = {floatAt(t.at(2)), floatAt(t.at(3))};
    touch.deltaPosition = {floatAt(t.at(4)), floatAt(t.at(5))};
    s.touches.push_back(touch);
  }
  s.backPresses = wholeAt(j.at("b"));
  s.confirmPresses = wholeAt(j.at("c"));
  // Recordings made before these keys existed have neither.
  s.retryPresses = j.contains("r") ? wholeAt(j.at("r")) : 0;
  s.resetPresses = j.contains("z") ? wholeAt(j.at("z")) : 0;
  if (j.contains("wheel")) {
    const json& w = j.at("wheel");
    s.wheel.notches = {floatAt(w.at(0)), floatAt(w.at(1))};
    s.wheel.position = {floatAt(w.at(2)), floatAt(w.at(3))};
  }
  return s;
}

void readAudio(const json& a, std::deque<ReplayAudioRead>& out) {
  for (const json& r : a) {
    const std::string kind = r.at(1).get<std::string>();
    if (kind != "p" && kind != "r") throw std::invalid_argument("a sound reading of no kind");
    out.push_back({wholeAt(r.at(0)), kind == "r", r.at(2).get<double>()});
  }
}

}  // namespace

void ReplayWriter::header(const std::vector<std::string>& args,
                          const std::vector<engine::SettingEntry>& store) {
  json entries = json::array();
  for (const engine::SettingEntry& e : store) {
    if (const auto* i = std::get_if<std::int32_t>(&e.value))
      entries.push_back({e.key, *i});
    else
      entries.push_back({e.key, std::get<std::string>(e.value)});
  }
  // A stored text the game never wrote may hold bytes that are not UTF-8; recorded as U+FFFD
  // (the game reads no such text differently) rather than stopping the recording.
  out_ << json{{"replay", 1}, {"args", args}, {"store", entries}}.dump(
              -1, ' ', false, json::error_handler_t::replace)
       << "\n";
}

void ReplayWriter::flushAudio() {
  if (audio_.empty()) return;
  out_ << json{{"audio", audioJson(audio_)}}.dump() << "\n";
  audio_.clear();
}

void ReplayWriter::endFrame(double seconds, engine::Screen screen) {
  json steps = json::array();
  for (const engine::PlayerStep& s : steps_) steps.push_back(stepJson(s));
  out_ << json{{"s", seconds},
               {"w", screen.width},
               {"h", screen.height},
               {"steps", steps},
               {"audio", audioJson(audio_)}}
              .dump()
       << "\n";
  out_.flush();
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
      const json j = json::parse(line);
      if (number == 1) {
        // Compared as JSON: reading a huge number into an int would be undefined.
        if (const auto version = j.find("replay"); version == j.end() || *version != 1)
          throw std::invalid_argument("not a Pulse Run replay");
        replay.args = j.at("args").get<std::vector<std::string>>();
        for (const json& e : j.at("store")) {
          if (e.at(1).is_number_integer())
            replay.store.push_back({e.at(0).get<std::string>(), wholeAt(e.at(1))});
          else
            replay.store.push_back({e.at(0).get<std::string>(), e.at(1).get<std::string>()});
        }
        continue;
      }
      if (j.contains("audio")) readAudio(j.at("audio"), replay.audio);
      if (!j.contains("s")) continue;
      ReplayFrame f;
      f.seconds = j.at("s").get<double>();
      f.screen = {wholeAt(j.at("w")), wholeAt(j.at("h"))};
      if (f.seconds < 0.0 || f.screen.width <= 0 || f.screen.height <= 0)
        throw std::invalid_argument("a frame of no time or no screen");
      for (const json& s : j.at("steps")) f.steps.push_back(stepFrom(s));
      replay.frames.push_back(std::move(f));
    } catch (const std::exception& e) {
      error = "line " + std::to_string(number) + ": " + e.what();
      return std::nullopt;
    }
  }
  if (number == 0) {
    error = "the file is empty";
    return std::nullopt;
  }
  return replay;
}

}  // namespace pulserun
