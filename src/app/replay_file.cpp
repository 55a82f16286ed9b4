#include "app/replay_file.h"

#include <nlohmann/json.hpp>

namespace pulserun {

using nlohmann::json;

namespace {

json audioJson(const std::vector<ReplayAudioRead>& reads) {
  json a = json::array();
  for (const ReplayAudioRead& r : reads) a.push_back({r.voice, r.playing ? "r" : "p", r.value});
  return a;
}

json stepJson(const platform::PlayerStep& s) {
  json touches = json::array();
  for (const engine::Touch& t : s.touches)
    touches.push_back({t.fingerId, engine::touchPhaseName(t.phase), t.position.x, t.position.y,
                       t.deltaPosition.x, t.deltaPosition.y});
  json step = {{"t", touches}, {"b", s.backPresses}, {"c", s.confirmPresses}};
  if (s.retryPresses) step["r"] = s.retryPresses;
  if (s.resetPresses) step["z"] = s.resetPresses;
  return step;
}

platform::PlayerStep stepFrom(const json& j) {
  platform::PlayerStep s;
  for (const json& t : j.at("t")) {
    engine::Touch touch;
    touch.fingerId = t.at(0).get<int>();
    if (!engine::parseTouchPhase(t.at(1).get<std::string>(), touch.phase))
      throw std::invalid_argument("a touch phase that is not one");
    touch.position = {t.at(2).get<float>(), t.at(3).get<float>()};
    touch.deltaPosition = {t.at(4).get<float>(), t.at(5).get<float>()};
    s.touches.push_back(touch);
  }
  s.backPresses = j.at("b").get<int>();
  s.confirmPresses = j.at("c").get<int>();
  // Recordings made before these keys existed have neither.
  s.retryPresses = j.contains("r") ? j.at("r").get<int>() : 0;
  s.resetPresses = j.contains("z") ? j.at("z").get<int>() : 0;
  return s;
}

void readAudio(const json& a, std::deque<ReplayAudioRead>& out) {
  for (const json& r : a) {
    const std::string kind = r.at(1).get<std::string>();
    if (kind != "p" && kind != "r") throw std::invalid_argument("a sound reading of no kind");
    out.push_back({r.at(0).get<int>(), kind == "r", r.at(2).get<double>()});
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
  out_ << json{{"replay", 1}, {"args", args}, {"store", entries}}.dump() << "\n";
}

void ReplayWriter::flushAudio() {
  if (audio_.empty()) return;
  out_ << json{{"audio", audioJson(audio_)}}.dump() << "\n";
  audio_.clear();
}

void ReplayWriter::endFrame(double seconds, engine::Screen screen) {
  json steps = json::array();
  for (const platform::PlayerStep& s : steps_) steps.push_back(stepJson(s));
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
        if (j.value("replay", 0) != 1) throw std::invalid_argument("not a Pulse Run replay");
        replay.args = j.at("args").get<std::vector<std::string>>();
        for (const json& e : j.at("store")) {
          if (e.at(1).is_number_integer())
            replay.store.push_back({e.at(0).get<std::string>(), e.at(1).get<std::int32_t>()});
          else
            replay.store.push_back({e.at(0).get<std::string>(), e.at(1).get<std::string>()});
        }
        continue;
      }
      if (j.contains("audio")) readAudio(j.at("audio"), replay.audio);
      if (!j.contains("s")) continue;
      ReplayFrame f;
      f.seconds = j.at("s").get<double>();
      f.screen = {j.at("w").get<int>(), j.at("h").get<int>()};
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
