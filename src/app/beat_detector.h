#pragma once
// Finds and loads the beat detector module (installed beside the game's libraries, or in the
// build), once per process.

#include <string>

#include "beat_detector/beat_detector_entry.h"

namespace pulserun {

// The module's entry, or null with `error` saying which file could not be used and why.
const beat_detector::Entry* loadBeatDetector(std::string& error);

}  // namespace pulserun
