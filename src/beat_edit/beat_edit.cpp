/*
 * Turns the beats an analysis found into the beats a player's edit asks for, and merges further
 * changes into that edit. applyChange takes a kept edit and a change and gives a new edit or a
 * reason for refusal, leaving its inputs alone. editedBeatTimes runs the beats through scale,
 * shift, offset and trim in that order, so start and end apply to the moved times.
 */
#include "beat_edit/beat_edit.h"

#include <cmath>
#include <cstdio>

namespace beat_edit {
namespace {

// Adds the midpoint of each neighbouring pair: 1.0, 2.0, 3.0 becomes 1.0, 1.5, 2.0, 2.5, 3.0.
// Nothing follows the last beat, so n beats give 2n - 1, and none give none.
std::vector<double> doubled(const std::vector<double>& beats) {
  std::vector<double> out;
  for (std::size_t i = 0; i < beats.size(); ++i) {
    if (i) out.push_back((beats[i - 1] + beats[i]) / 2.0);
    out.push_back(beats[i]);
  }
  return out;
}

std::vector<double> everyOther(const std::vector<double>& beats, std::size_t first) {
  std::vector<double> out;
  for (std::size_t i = first; i < beats.size(); i += 2) out.push_back(beats[i]);
  return out;
}

// Each beat half its interval to the next later; the last one by half the interval before it.
std::vector<double> shiftedHalfABeat(const std::vector<double>& beats) {
  std::vector<double> out;
  for (std::size_t i = 0; i < beats.size(); ++i) {
    // A lone beat has no neighbour to measure by, so its interval stays 0 and it does not move.
    double interval = 0.0;
    if (i + 1 < beats.size())
      interval = beats[i + 1] - beats[i];
    else if (i > 0)
      interval = beats[i] - beats[i - 1];
    out.push_back(beats[i] + interval / 2.0);
  }
  return out;
}

bool isHalf(double value) {
  return std::fabs(value - 0.5) < 1e-9;
}

std::string seconds(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g s", value);
  return text;
}

}  // namespace

bool BeatEdit::isEmpty() const {
  return tempoScale == 1.0 && shiftBeats == 0.0 && offsetMs == 0 && !start && !end;
}

bool EditChange::changesNothing() const {
  return !reset && !tempoScale && !shiftHalfBeat && offsetMs == 0 && !start && !end;
}

std::vector<double> editedBeatTimes(const std::vector<double>& beats, const BeatEdit& edit) {
  const bool halfShift = isHalf(edit.shiftBeats);
  std::vector<double> moved;
  if (edit.tempoScale > 1.5)
    moved = doubled(beats);
  else if (edit.tempoScale < 0.75)
    // Half a beat of the halved tempo is one of the analysis's beats: the other half of them.
    moved = everyOther(beats, halfShift ? 1 : 0);
  else
    moved = beats;
  // When halved, the shift was already made by starting at the second beat: 1, 2, 3, 4 gives 2, 4.
  // Shifting again here would move the beats twice.
  if (halfShift && edit.tempoScale >= 0.75) moved = shiftedHalfABeat(moved);
  std::vector<double> out;
  const double offset = edit.offsetMs / 1000.0;
  for (double t : moved) {
    const double at = t + offset;
    if (edit.start && at < *edit.start) continue;
    if (edit.end && at > *edit.end) continue;
    out.push_back(at);
  }
  return out;
}

std::variant<BeatEdit, std::string> applyChange(const BeatEdit& kept, const EditChange& change) {
  BeatEdit edit = change.reset ? BeatEdit{} : kept;
  if (change.tempoScale) {
    // Scales multiply, so halving a doubled edit gives 1, while doubling it again gives 4 and is
    // refused.
    const double scale = edit.tempoScale * *change.tempoScale;
    if (scale > 2.5) return std::string("the tempo is already doubled; it can be doubled once");
    if (scale < 0.4) return std::string("the tempo is already halved; it can be halved once");
    // Snaps to exactly 0.5, 1 or 2, since isEmpty and storedEdit compare these values exactly.
    edit.tempoScale = scale > 1.5 ? 2.0 : scale < 0.75 ? 0.5 : 1.0;
  }
  if (change.shiftHalfBeat) edit.shiftBeats = isHalf(edit.shiftBeats) ? 0.0 : 0.5;
  const long offset = static_cast<long>(edit.offsetMs) + change.offsetMs;
  if (offset > kLargestOffsetMs || offset < -kLargestOffsetMs)
    return "the offset would be " + std::to_string(offset) + " ms; it stays within " +
           std::to_string(kLargestOffsetMs) + " ms either way";
  edit.offsetMs = static_cast<int>(offset);
  if (change.start) edit.start = *change.start;
  if (change.end) edit.end = *change.end;
  // Checked on the merged edit, because a new start can clash with an end kept from before; equal
  // times are refused too.
  if (edit.start && edit.end && *edit.start >= *edit.end)
    return "the start (" + seconds(*edit.start) + ") must come before the end (" +
           seconds(*edit.end) + ")";
  return edit;
}

std::string describeEdit(const BeatEdit& edit) {
  if (edit.isEmpty()) return "no edit";
  std::string out;
  const auto add = [&out](const std::string& part) { out += (out.empty() ? "" : ", ") + part; };
  if (edit.tempoScale != 1.0) add(edit.tempoScale > 1.0 ? "tempo x2" : "tempo /2");
  if (isHalf(edit.shiftBeats)) add("half-beat shift");
  if (edit.offsetMs)
    add("offset " + std::string(edit.offsetMs > 0 ? "+" : "") + std::to_string(edit.offsetMs) +
        " ms");
  if (edit.start) add("start " + seconds(*edit.start));
  if (edit.end) add("end " + seconds(*edit.end));
  return out;
}

}  // namespace beat_edit
