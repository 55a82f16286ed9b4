// A song's record as the beat edits read it from the player's catalogue: any JSON, with or
// without "analysis" and "beatEdit", of any shape. The analysis and the edit are read, the played
// beats made, a change made of the record's own bytes applied, and the edit written back.
//
// Beyond not crashing: a refused record has a message; an accepted edit is within its limits
// (tempo scale 0.5, 1 or 2; shift 0 or 0.5; offset within 5000 ms; a start before the end after a
// change); the played beats are finite and at most twice as many as the analysis's; written back
// into the record, the edit and the analysis read back as they were.

#include <cmath>
#include <cstdint>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "beat_edit/beat_edit.h"
#include "beat_edit/edit_record.h"
#include "fuzz_check.h"

namespace {

bool withinLimits(const beat_edit::BeatEdit& edit) {
  return (edit.tempoScale == 0.5 || edit.tempoScale == 1.0 || edit.tempoScale == 2.0) &&
         (edit.shiftBeats == 0.0 || edit.shiftBeats == 0.5) &&
         std::abs(edit.offsetMs) <= beat_edit::kLargestOffsetMs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  nlohmann::ordered_json record = nlohmann::ordered_json::parse(text, nullptr, false);
  if (record.is_discarded() || !record.is_object()) return 0;

  auto edit = beat_edit::storedEdit(record);
  if (const auto* why = std::get_if<std::string>(&edit)) {
    fuzz::check(!why->empty(), "a refused edit without a message");
    return 0;
  }
  const beat_edit::BeatEdit kept = std::get<beat_edit::BeatEdit>(edit);
  fuzz::check(withinLimits(kept), "an accepted edit outside its limits");
  auto analysis = beat_edit::storedAnalysis(record);
  if (const auto* why = std::get_if<std::string>(&analysis)) {
    fuzz::check(!why->empty(), "a refused analysis without a message");
    return 0;
  }
  const nlohmann::ordered_json stored = std::get<nlohmann::ordered_json>(analysis);
  const beat_edit::MapAnalysis beats = beat_edit::mapAnalysis(stored);
  const std::vector<double> played = beat_edit::editedBeatTimes(beats.beats, kept);
  fuzz::check(played.size() <= 2 * beats.beats.size(), "more than twice the analysis's beats");
  for (double t : played) fuzz::check(std::isfinite(t), "a played beat that is not finite");

  // A change made of the first bytes, as a command line or the screen's buttons would ask it.
  beat_edit::EditChange change;
  if (size > 0) {
    change.tempoScale = data[0] & 1 ? std::optional<double>(data[0] & 2 ? 2.0 : 0.5) : std::nullopt;
    change.shiftHalfBeat = data[0] & 4;
    change.reset = data[0] & 8;
    change.offsetMs = size > 1 ? (static_cast<int>(data[1]) - 128) * 40 : 0;
    if (size > 2 && data[2] & 1) change.start = data[2] * 0.5;
    if (size > 2 && data[2] & 2) change.end = data[2] * 0.25;
  }
  auto changed = beat_edit::applyChange(kept, change);
  if (const auto* next = std::get_if<beat_edit::BeatEdit>(&changed)) {
    fuzz::check(withinLimits(*next), "a change that leaves its limits");
    fuzz::check(!next->start || !next->end || *next->start < *next->end,
                "a start that does not come before the end");
  } else {
    fuzz::check(!std::get<std::string>(changed).empty(), "a refused change without a message");
  }

  beat_edit::writeEdit(record, stored, kept, {"1#2", 0.3f, beats.bpm * kept.tempoScale});
  const auto again = beat_edit::storedEdit(record);
  fuzz::check(std::holds_alternative<beat_edit::BeatEdit>(again) &&
                  std::get<beat_edit::BeatEdit>(again) == kept,
              "the written edit reads back otherwise");
  const auto analysisAgain = beat_edit::storedAnalysis(record);
  fuzz::check(std::holds_alternative<nlohmann::ordered_json>(analysisAgain) &&
                  std::get<nlohmann::ordered_json>(analysisAgain) == stored,
              "the written analysis reads back otherwise");
  return 0;
}
