// The beat-time string of a song, as the catalogue check and the beat track read it. The first
// byte picks the minimum gap (none, a usual one, or four bytes of a float); the rest is the text.
//
// Beyond not crashing: every piece that reads as a number reads back from its shortest text, the
// pieces are counted as the splitter makes them, and the filter keeps a subsequence whose gaps
// are at least the minimum.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "catalogue/beat_time_analysis.h"
#include "catalogue/beat_time_string.h"
#include "fuzz_check.h"

namespace {

std::optional<float> gapFrom(const std::uint8_t*& data, std::size_t& size) {
  if (size == 0) return std::nullopt;
  const std::uint8_t pick = data[0];
  ++data;
  --size;
  switch (pick % 6) {
    case 0:
      return std::nullopt;  // the song's own distanceBeat was refused
    case 1:
      return 0.0f;
    case 2:
      return 0.3f;
    case 3:
      return 1.0f;
    default: {
      float gap = 0.0f;
      if (size < sizeof gap) return 0.25f;
      std::memcpy(&gap, data, sizeof gap);
      data += sizeof gap;
      size -= sizeof gap;
      // The loader hands the analysis only finite gaps of 0 or more.
      if (!std::isfinite(gap) || gap < 0.0f) return std::fabs(std::isfinite(gap) ? gap : 0.5f);
      return gap;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<float> gap = gapFrom(data, size);
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  for (std::string_view piece : splitBeatTimeString(text)) {
    const BeatTime parsed = parseBeatTime(piece);
    if (parsed.status != BeatTimeStatus::Ok) continue;
    fuzz::check(std::isfinite(parsed.value), "a piece read as Ok is not finite");
    const BeatTime again = parseBeatTime(formatBeatTime(parsed.value));
    fuzz::check(again.status == BeatTimeStatus::Ok &&
                    std::memcmp(&again.value, &parsed.value, sizeof(float)) == 0,
                "formatBeatTime does not read back as the same float");
  }

  const BeatTimeAnalysis a = analyseBeatTimeString(text, gap);
  if (a.pieces != 0) {
    std::size_t hashes = 0;
    for (char c : text) hashes += c == '#';
    fuzz::check(a.pieces == hashes + 1, "the piece count is not one more than the '#' count");
  }
  fuzz::check(a.bitDistance.size() == a.bitMusic.size(), "one gap per kept beat");
  fuzz::check(a.counts.totalBeat == static_cast<std::int32_t>(a.bitMusic.size()),
              "totalBeat is not the number of kept beats");
  const float minimum = gap.value_or(0.0f);
  float last = 0.0f;
  for (float t : a.bitMusic) {
    fuzz::check(t - last >= minimum, "a kept beat is closer than the minimum gap");
    last = t;
  }
  if (a.pieces != 0) {
    const std::vector<float> times = parseBeatTimes(text);
    fuzz::check(filterBeatTimes(times, minimum) == a.bitMusic,
                "the beat track would keep other beats than the catalogue check reports");
    fuzz::check(a.dropped == times.size() - a.bitMusic.size(), "dropped beats miscounted");
  }
  return 0;
}
