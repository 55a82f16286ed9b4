#pragma once
// A recorded window session: everything its frames depended on from outside, so that the
// headless simulator can play it again and reach the same events and the same result. JSON lines:
//
//   {"replay":1,"args":[...],"store":[[key,value],...]}   the play options and the progress then
//   {"audio":[[voice,"p"|"r",value],...]}                  sound read before the first frame
//   {"s":seconds,"w":W,"h":H,"steps":[...],"audio":[...]}  one real frame, its player input per
//                                                          world step, and the sound it read
//
// A step is {"t":[[finger,phase,x,y,dx,dy],...],"b":back presses,"c":confirm presses}, with, only
// when there were any, "r" retry, "z" reset, "p" pause and "st" gamepad Start presses, "wheel",
// and "f":1 when the game lost the focus before the step (a run pauses). Recordings from before a
// field existed read without it.

#include <deque>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/player_step.h"
#include "engine/settings_store.h"

namespace pulserun {

struct ReplayAudioRead {
  int voice = 0;         // in the order the voices were made
  bool playing = false;  // a playing() answer; otherwise a position() answer
  double value = 0.0;
};

struct ReplayFrame {
  double seconds = 0.0;
  engine::Screen screen;
  std::vector<engine::PlayerStep> steps;
};

struct Replay {
  std::vector<std::string> args;
  std::vector<engine::SettingEntry> store;
  std::vector<ReplayFrame> frames;
  std::deque<ReplayAudioRead> audio;
};

// Writes a replay as the session goes; each frame line when the frame ends.
class ReplayWriter {
 public:
  explicit ReplayWriter(std::ostream& out) : out_(out) {}
  void header(const std::vector<std::string>& args, const std::vector<engine::SettingEntry>& store);
  void audio(const ReplayAudioRead& read) { audio_.push_back(read); }
  void step(const engine::PlayerStep& step) { steps_.push_back(step); }
  void endFrame(double seconds, engine::Screen screen);
  // Sound read since the last frame (before the first one, say).
  void flushAudio();

 private:
  std::ostream& out_;
  std::vector<ReplayAudioRead> audio_;
  std::vector<engine::PlayerStep> steps_;
};

// The replay in `in`, or nothing with `error` naming the line and what is wrong.
std::optional<Replay> readReplay(std::istream& in, std::string& error);

}  // namespace pulserun
