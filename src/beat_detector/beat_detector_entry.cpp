/*
 * Exports, under an unmangled name, the interface version and the analysis function.
 */
#include "beat_detector/beat_detector_entry.h"

extern "C" __attribute__((visibility("default"))) const beat_detector::Entry*
pulserunBeatDetector() {
  static const beat_detector::Entry entry{beat_detector::kInterfaceVersion, &beatmap::analyseBeats};
  return &entry;
}
