#pragma once
// The sound of one note: every instrument of the generator, rendered from the note's start for as
// long as it rings, already panned. Each voice rises and falls through an envelope, so no note
// starts or ends with a click. Every voice is linear in the note's velocity (nothing else about
// the sound depends on it): the mixer renders each distinct note once and scales it.

#include "songgen/audio_buffer.h"
#include "songgen/note.h"
#include "songgen/style.h"

namespace songgen {

StereoBuffer renderVoice(const Note& note, const Style& style);

// The families, one file each.
StereoBuffer renderDrum(const Note& note, const DrumSound& sound);
StereoBuffer renderTonal(const Note& note, const Style& style);
StereoBuffer renderEffect(const Note& note);

bool isDrum(Instrument instrument);

}  // namespace songgen
