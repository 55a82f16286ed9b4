#include "trackerset/module_walk.h"

#include <algorithm>
#include <cmath>
#include <libopenmpt/libopenmpt.hpp>
#include <sstream>

namespace trackerset {
namespace {

// Frames rendered between two looks at the position: a row starts somewhere within the block in
// which the position changed, so its moment is known to half a block (0.18 ms).
constexpr std::size_t kBlock = 16;
// libopenmpt's highest note value; above it are note-off, cut and fade.
constexpr int kHighestNote = 120;
// How near a whole number the rows per beat must come.
constexpr double kWholeRows = 0.01;

bool rowStartsNote(openmpt::module& module, int pattern, int row) {
  for (int channel = 0; channel < module.get_num_channels(); ++channel) {
    const int note = module.get_pattern_row_channel_command(pattern, row, channel,
                                                            openmpt::module::command_note);
    if (note >= 1 && note <= kHighestNote) return true;
  }
  return false;
}

// The rows per beat the player itself counts with (a module's own setting where its format has
// one, else 4): its estimated tempo is 60 over the length of that many rows in classic tempo, to
// within the rounding of a tick to whole samples (under 0.2 %). Modern tempo reports the tempo
// setting instead, which gives no whole number here: 0.
int rowsPerBeatOf(openmpt::module& module) {
  const double bpm = module.get_current_estimated_bpm();
  const double rowSeconds = module.get_current_speed() * 2.5 / module.get_current_tempo();
  if (bpm <= 0.0 || rowSeconds <= 0.0) return 0;
  const double rows = 60.0 / (bpm * rowSeconds);
  const double whole = std::round(rows);
  return whole >= 1.0 && std::fabs(rows - whole) < kWholeRows ? static_cast<int>(whole) : 0;
}

PlayedRow currentRow(openmpt::module& module, double seconds) {
  PlayedRow r;
  r.seconds = seconds;
  r.order = module.get_current_order();
  r.pattern = module.get_current_pattern();
  r.row = module.get_current_row();
  r.speed = module.get_current_speed();
  r.tempo = module.get_current_tempo();
  r.rowsPerBeat = rowsPerBeatOf(module);
  r.startsNote = rowStartsNote(module, r.pattern, r.row);
  return r;
}

}  // namespace

std::variant<WalkedModule, std::string> walkModule(const std::vector<std::byte>& bytes) {
  try {
    std::ostringstream log;  // the library's chatter stays out of the output
    openmpt::module module(bytes, log);
    module.set_repeat_count(0);
    WalkedModule walked;
    walked.title = module.get_metadata("title");
    const auto rate = static_cast<double>(songgen::kSampleRate);
    std::vector<float> left(kBlock), right(kBlock);
    std::size_t frames = 0;
    bool started = false;
    for (;;) {
      const std::size_t read = module.read(songgen::kSampleRate, kBlock, left.data(), right.data());
      if (read == 0) break;
      // The position read after a block is the row playing at its end; a row that changed
      // started within it.
      const int order = module.get_current_order(), row = module.get_current_row();
      if (!started || order != walked.rows.back().order || row != walked.rows.back().row) {
        const double at = started ? (static_cast<double>(frames) + 0.5 * kBlock) / rate : 0.0;
        walked.rows.push_back(currentRow(module, at));
        started = true;
      }
      walked.sound.left.insert(walked.sound.left.end(), left.begin(),
                               left.begin() + static_cast<std::ptrdiff_t>(read));
      walked.sound.right.insert(walked.sound.right.end(), right.begin(),
                                right.begin() + static_cast<std::ptrdiff_t>(read));
      frames += read;
    }
    if (walked.rows.empty()) return std::string("the module plays no rows");
    // At the song's end the player goes back to where the song loops and plays that row once
    // more before it stops: that row, and its sound, are not the song's.
    const PlayedRow& last = walked.rows.back();
    const bool again =
        std::any_of(walked.rows.begin(), walked.rows.end() - 1,
                    [&](const PlayedRow& r) { return r.order == last.order && r.row == last.row; });
    if (walked.rows.size() > 1 && again) {
      const auto end = static_cast<std::size_t>(std::lround(last.seconds * rate));
      walked.sound.left.resize(std::min(end, walked.sound.frames()));
      walked.sound.right.resize(walked.sound.left.size());
      walked.rows.pop_back();
    }
    return walked;
  } catch (const std::exception& e) {
    return std::string("libopenmpt cannot play it: ") + e.what();
  }
}

}  // namespace trackerset
