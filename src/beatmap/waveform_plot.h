#pragma once
// A picture of a beat map for its author: the song's waveform (the loudest sample of each
// column, up and down), with a line at every beat and a time axis with a tick and its time
// ("1:30") every ten seconds; beats the game keeps are drawn bright, beats the gap filter drops
// dim. Written as a PNG with stb_image_write; the times are set in DejaVu Sans (package
// fonts-dejavu-core) with stb_truetype, and without that face the ticks stand alone.

#include <filesystem>
#include <string>
#include <vector>

#include "beatmap/decoded_audio.h"

namespace beatmap {

struct PlotOptions {
  int width = 1800, height = 360;  // at least 16 wide and 48 high
  std::vector<double> beats;       // seconds
  std::vector<bool> kept;          // for each beat: kept by the gap filter (empty: all kept)
  double fromSeconds = 0.0, toSeconds = 0.0;  // the span shown; to 0: the whole song
};

// An empty text when written, else why not.
std::string writeBeatPlot(const DecodedAudio& audio, const PlotOptions& options,
                          const std::filesystem::path& png);

}  // namespace beatmap
