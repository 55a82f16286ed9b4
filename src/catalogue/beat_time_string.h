#pragma once
// A song's beat-time string ("0.5#1#1.5#2": times in seconds joined by '#') and what the beat
// track makes of it: the parsed times, the beats kept by the minimum-gap filter, the gaps before
// them and the counts derived from their number. The beat track, the catalogue's checks
// (beat_time_analysis.h) and the song generator share these functions so that what the loader
// accepts is exactly what a run will play.
//
// All arithmetic is in 32-bit floats, as the beat track's own fields are: a beat kept or dropped
// here is kept or dropped in the run, down to the last bit.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Splits at every '#', keeping empty pieces: "" gives one empty piece, "1##2" gives three.
std::vector<std::string_view> splitBeatTimeString(std::string_view text);

enum class BeatTimeStatus { Ok, Empty, NotANumber, NotFinite };

struct BeatTime {
  BeatTimeStatus status = BeatTimeStatus::Empty;
  float value = 0.0f;  // set when status is Ok
};

// Reads one piece as a decimal number: white space (tab to carriage return, and blank) around
// it, one leading '+' or '-', digits with an optional '.' fraction (".5" and "5." are numbers),
// and an optional exponent ("e-3", "E+2"). Rounded correctly to the nearest float; a value too
// small for a float reads as 0. Thousands separators, hex and a second sign are not numbers;
// "Infinity", "NaN" and values too large for a float are NotFinite. A piece of nothing or only
// white space is Empty.
BeatTime parseBeatTime(std::string_view piece);

// Every piece parsed, in string order (the beat track's cache). Pieces that are not finite
// numbers are left out; the catalogue loader has refused songs that have such pieces.
std::vector<float> parseBeatTimes(std::string_view text);

// The minimum-gap filter: a time is kept when it lies at least minDistanceBeat after the last
// KEPT time (0 before the first), otherwise dropped. A time earlier than the last kept one is
// therefore dropped whenever minDistanceBeat is positive.
std::vector<float> filterBeatTimes(const std::vector<float>& times, float minDistanceBeat);

// The gap before each beat: the first beat's time (its gap from 0), then each difference.
std::vector<float> beatDistances(const std::vector<float>& bitMusic);

struct BeatCounts {
  std::int32_t totalBeat = 0;  // kept beats
  std::int32_t beatGod = 0;    // stars that fill the star meter: a third of the beats, rounded down
  std::int32_t beatOnGod = 5;  // length of a fever, in beats
};
BeatCounts countBeats(std::size_t keptBeats);

// The shortest decimal text that reads back as exactly `value` ("0.3" for 0.3f).
std::string formatBeatTime(float value);
