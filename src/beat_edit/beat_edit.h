#pragma once
// A player's fix of an imported song's beats, kept apart from what the analysis found so the
// analysis can be run again without losing it. The played beats come from the analysis's beats
// in this order: the tempo scale (2 puts a beat halfway between each two, 0.5 keeps every other
// one), the half-beat shift (each beat moves half its own interval later; with the tempo halved
// it picks the other half of the beats instead), the offset, then the start and end (beats
// outside them are dropped).

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace beat_edit {

struct BeatEdit {
  double tempoScale = 1.0;  // 0.5, 1 or 2
  double shiftBeats = 0.0;  // 0 or 0.5
  int offsetMs = 0;
  std::optional<double> start = std::nullopt, end = std::nullopt;  // seconds of the song

  // Whether it leaves the analysis's beats as they are.
  bool isEmpty() const;
  bool operator==(const BeatEdit&) const = default;
};

// What the analysis found: every beat (ascending seconds), the tempo and the gap filter's
// minimum gap it chose.
struct MapAnalysis {
  std::vector<double> beats;
  double bpm = 0.0;
  float distanceBeat = 0.0f;
};

// The analysis's beats as `edit` moves them (ascending; the start and end applied).
std::vector<double> editedBeatTimes(const std::vector<double>& beats, const BeatEdit& edit);

// The limits an offset stays within, in milliseconds either way.
inline constexpr int kLargestOffsetMs = 5000;

// A change asked of the edit kept (from the command line or the beat-map screen). Each part adds
// to the kept edit: the tempo scale multiplies it (the result must be 0.5, 1 or 2), a half-beat
// shift toggles it, the offset adds to it, a start or end replaces the kept one. `reset` drops
// the kept edit first.
struct EditChange {
  bool reset = false;
  std::optional<double> tempoScale = std::nullopt;  // 2 or 0.5
  bool shiftHalfBeat = false;
  int offsetMs = 0;
  std::optional<double> start = std::nullopt, end = std::nullopt;

  bool changesNothing() const;
};

// The kept edit with `change` made, or why it cannot be ("the tempo is already doubled").
std::variant<BeatEdit, std::string> applyChange(const BeatEdit& kept, const EditChange& change);

// "tempo x2, half-beat shift, offset +12 ms, start 3.5 s", or "no edit".
std::string describeEdit(const BeatEdit& edit);

}  // namespace beat_edit
