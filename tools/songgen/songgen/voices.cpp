/*
 * Sends each note to the drum, effect or tonal renderer by its instrument; whatever is neither a
 * drum, a riser nor an impact counts as tonal.
 */
#include "songgen/voices.h"

namespace songgen {

// A drum missing from this list would go to renderTonal and come back as an empty buffer.
bool isDrum(Instrument instrument) {
  switch (instrument) {
    case Instrument::Kick:
    case Instrument::Snare:
    case Instrument::Clap:
    case Instrument::Rim:
    case Instrument::ClosedHat:
    case Instrument::OpenHat:
    case Instrument::Shaker:
    case Instrument::Ride:
    case Instrument::Crash:
    case Instrument::Tom:
      return true;
    default:
      return false;
  }
}

StereoBuffer renderVoice(const Note& note, const Style& style) {
  if (isDrum(note.instrument)) return renderDrum(note, style.drums);
  if (note.instrument == Instrument::Riser || note.instrument == Instrument::Impact) {
    return renderEffect(note);
  }
  return renderTonal(note, style);
}

}  // namespace songgen
