#pragma once
// Renders a composition to its final stereo sound: every note through its voice onto a bus
// (drums, lead and effects dry; bass, chords, pads and arpeggio on a bus the kick ducks), the
// reverb and echo sends, the style's dust for lo-fi, the quiet intro of test material, a fade at
// the end, then the master stage.

#include "songgen/audio_buffer.h"
#include "songgen/composition.h"
#include "songgen/master.h"

namespace songgen {

StereoBuffer mixSong(const Composition& composition, MasterReport* report = nullptr);

}  // namespace songgen
