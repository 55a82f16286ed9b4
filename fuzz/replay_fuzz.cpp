// A recorded window session (pulserun sim --replay), as the simulator reads it. Beyond not
// crashing: a refused file says which line; an accepted one has frames of 0 s or more on a real
// screen, and writes back, through the replay writer, to a file that reads as the same replay.

#include <cstdint>
#include <sstream>
#include <string>

#include "app/replay_file.h"
#include "fuzz_check.h"

namespace {

bool sameSteps(const engine::PlayerStep& a, const engine::PlayerStep& b) {
  if (a.backPresses != b.backPresses || a.confirmPresses != b.confirmPresses ||
      a.touches.size() != b.touches.size())
    return false;
  for (std::size_t i = 0; i < a.touches.size(); ++i) {
    const engine::Touch& x = a.touches[i];
    const engine::Touch& y = b.touches[i];
    if (x.fingerId != y.fingerId || x.phase != y.phase || x.position != y.position ||
        x.deltaPosition != y.deltaPosition)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string error;
  const std::optional<pulserun::Replay> replay = pulserun::readReplay(in, error);
  if (!replay) {
    fuzz::check(!error.empty(), "a refused replay without a message");
    return 0;
  }
  for (const pulserun::ReplayFrame& f : replay->frames)
    fuzz::check(f.seconds >= 0.0 && f.screen.width > 0 && f.screen.height > 0,
                "an accepted frame of no time or no screen");

  // Written again the way a session writes it: the header, the sound read before the first
  // frame, then each frame with its steps.
  std::ostringstream out;
  pulserun::ReplayWriter writer(out);
  writer.header(replay->args, replay->store);
  for (const pulserun::ReplayAudioRead& r : replay->audio) writer.audio(r);
  writer.flushAudio();
  for (const pulserun::ReplayFrame& f : replay->frames) {
    for (const engine::PlayerStep& s : f.steps) writer.step(s);
    writer.endFrame(f.seconds, f.screen);
  }
  std::istringstream back(out.str());
  std::string backError;
  const auto reread = pulserun::readReplay(back, backError);
  fuzz::check(reread.has_value(), "a replay written again does not read back");
  fuzz::check(reread->args == replay->args && reread->frames.size() == replay->frames.size() &&
                  reread->audio.size() == replay->audio.size() &&
                  reread->store.size() == replay->store.size(),
              "a replay written again reads back different");
  for (std::size_t i = 0; i < replay->frames.size(); ++i) {
    const auto& a = replay->frames[i];
    const auto& b = reread->frames[i];
    fuzz::check(a.seconds == b.seconds && a.screen.width == b.screen.width &&
                    a.screen.height == b.screen.height && a.steps.size() == b.steps.size(),
                "a frame written again reads back different");
    for (std::size_t s = 0; s < a.steps.size(); ++s)
      fuzz::check(sameSteps(a.steps[s], b.steps[s]), "a step written again reads back different");
  }
  return 0;
}
