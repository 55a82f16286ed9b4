/*
 * Builds the fixed table of styles that songs pick from. Each builder starts from a default Style,
 * so a field it doesn't set keeps the header's default, and returns it by value; styles() collects
 * the results once and both lookups read that list. Song definitions hold pointers into it, so it
 * must not change once built. The five entries of a pattern, pad or arp row line up by energy
 * level, so one level reads as a column down the builder. A new style needs a builder and an entry
 * in styles().
 */
#include "songgen/style.h"

namespace songgen {
namespace {

// Soft and open, for a first run: kick and rim, electric piano, a bell on top. Never syncopated.
Style gentle() {
  Style s;
  s.name = "gentle";
  // Level 0 is empty in the drum and bass rows of every style here, so a breakdown drops both. A
  // filled string has to have sixteen characters, steps 0 to 15: at level 4 the kicks fall on 0, 6
  // and 8.
  s.kick = {"", "x.......x.......", "x.......x.......", "x.......x.x.....", "x.....x.x......."};
  s.snare = {"", "", "....x.......x...", "....x.......x...", "....x.......x..."};
  s.snareVoice = Instrument::Rim;
  s.hats = {"", "..o...o...o...o.", "o.o.o.o.o.o.o.o.", "x.o.x.o.x.o.x.o.", "x.o.x.o.x.o.x.o."};
  s.openHats = {"", "", "", "", ""};
  s.perc = {"", "", "", "..o...o...o...o.", "o.o.o.o.o.o.o.o."};
  s.percVoice = Instrument::Shaker;
  s.bass = {"", "x-------x-------", "x-------x---5---", "x-----x-x---5---", "x-----x-x---5---"};
  s.chords = {"x-------x-------", "x---------------", "x-------x-------", "x-----x---x-----",
              "x-----x---x-----"};
  s.pad = {true, true, false, true, true};
  s.arp = {false, false, false, true, true};
  s.arpEighths = true;
  s.syncopation = false;
  s.density = 1.35f;
  s.drums.kickDecay = 0.26f;
  s.drums.kickDrive = 1.1f;
  s.drums.kickClick = 0.15f;
  // The sound structs are filled by position, so the order of the fields in the header matters.
  // Here that is a 600 Hz cutoff opened by one octave, to 1200 Hz, at the attack, an envelope
  // decay of 0.2 s, Q 0.8, a sine under the triangle at 0.6, no reese, and 0.92 of the step held.
  s.bassSound = {Wave::Triangle, 600.0f, 1.0f, 0.2f, 0.8f, 0.6f, false, 0.92f};
  s.padSound = {Wave::Triangle, 3, 7.0f, 2200.0f, 0.5f, 0.9f};
  s.chordSound = {ChordVoice::Keys, true, 3000.0f, 1.6f};
  s.leadSound = {LeadVoice::Bell, Wave::Sine, 4000.0f, 0.08f, 0.004f, 0.4f, 0};
  s.mix.reverb = 0.3f;
  s.mix.delay = 0.18f;
  s.mix.loudnessDb = -16.0f;
  s.mix.kick = 0.8f;
  s.mix.snare = 0.83f;
  s.mix.hats = 0.49f;
  s.mix.perc = 0.66f;
  s.mix.bass = 0.27f;
  s.mix.pad = 0.094f;
  s.mix.chords = 0.45f;
  s.mix.lead = 0.48f;
  s.mix.arp = 0.34f;
  return s;
}

// Dusty hip-hop: swung sixteenths, a lazy kick, seventh chords on electric piano, vinyl crackle.
Style lofi() {
  // Only the feel of the patterns is set here; how far the sixteenths swing comes from the song,
  // as with the 0.3 of the swing_lofi test piece.
  Style s;
  s.name = "lofi";
  s.kick = {"", "x.........x.....", "x......x..x.....", "x......x..x..x..", "x.x....x..x....."};
  s.snare = {"", "", "....x.......x...", "....x.......x...", "....x.......x..o"};
  s.hats = {"", "o.o.o.o.o.o.o.o.", "x.o.x.o.x.o.x.o.", "x.oxx.o.x.oxx.o.", "xoxoxoxoxoxoxoxo"};
  s.openHats = {"", "", "", "..............x.", "......x.......x."};
  s.perc = {"", "", "", "..o.......o.....", "..o.......o....."};
  s.percVoice = Instrument::Rim;
  // From level 3 the bar reads: root on steps 0 to 2, rest, root on 4 and 5, fifth on 6 and 7,
  // root on 8 to 10, rest, then the octave on 12 and 13 and the fifth on 14 and 15.
  s.bass = {"", "x-------x-------", "x-----x---x-----", "x--.x-5-x--.o-5-", "x--.x-5-x--.o-5-"};
  s.chords = {"x---------------", "x-------x-------", "x-----x.....x...", "x-----x.....x...",
              "x-----x.....x..."};
  s.pad = {true, false, false, false, false};
  s.arp = {false, false, false, false, false};
  s.drums.kickStartHz = 120.0f;
  s.drums.kickDecay = 0.34f;
  s.drums.snareCutoff = 900.0f;
  s.drums.hatCutoff = 6000.0f;
  s.bassSound = {Wave::Sine, 500.0f, 0.5f, 0.2f, 0.7f, 0.3f, false, 0.85f};
  s.padSound = {Wave::Triangle, 2, 6.0f, 1500.0f, 0.6f, 1.0f};
  s.chordSound = {ChordVoice::Keys, true, 2200.0f, 1.3f};
  s.leadSound = {LeadVoice::Synth, Wave::Triangle, 2200.0f, 0.2f, 0.006f, 0.2f, 0};
  s.mix.reverb = 0.2f;
  s.mix.loudnessDb = -15.0f;
  s.mix.crackle = 0.012f;
  s.mix.kick = 1.0f;
  s.mix.snare = 1.6f;
  s.mix.hats = 0.6f;
  s.mix.perc = 0.3f;
  s.mix.bass = 0.45f;
  s.mix.pad = 0.22f;
  s.mix.chords = 0.69f;
  s.mix.lead = 0.66f;
  s.mix.arp = 0.16f;
  return s;
}

// One-drop dub: kick and rim together on the third beat, off-beat organ skank, a deep round bass
// and long echoes.
Style dub() {
  Style s;
  s.name = "dub";
  // Step 8 starts the third beat, since a beat is four steps. Level 3 adds a kick on beat one, and
  // level 4 has one on each beat while the snare row moves from step 8 to beats two and four.
  s.kick = {"", "........x.......", "........x.......", "x.......x.......", "x...x...x...x..."};
  s.snare = {"", "........x.......", "........x.......", "........x.......", "....x.......x..."};
  s.snareVoice = Instrument::Rim;
  s.hats = {"", "..x...x...x...x.", "x.x.x.x.x.x.x.x.", "x.xox.x.x.xox.x.", "x.xox.x.x.xox.x."};
  s.openHats = {"", "", "", "", "..............x."};
  s.perc = {"", "", "", "", ""};
  s.bass = {"", "x-------........", "x--.x-..5--.x-..", "x--.x-5.o--.5-x.", "x--.x-5.o--.5-x."};
  s.chords = {"x---------------", "....x.......x...", "..x...x...x...x.", "..x...x...x...x.",
              "..x...x...x...x."};
  s.pad = {true, false, false, false, false};
  s.arp = {false, false, false, false, false};
  s.drums.kickStartHz = 110.0f;
  s.drums.kickEndHz = 42.0f;
  s.drums.kickDecay = 0.38f;
  s.bassSound = {Wave::Sine, 400.0f, 0.6f, 0.15f, 0.8f, 0.4f, false, 0.9f};
  s.padSound = {Wave::Triangle, 2, 5.0f, 1400.0f, 0.7f, 1.0f};
  // A fall of 0.18 s keeps the hits short, which leaves room for the echoes: the delay of 0.34
  // below is the highest of the styles.
  s.chordSound = {ChordVoice::Organ, false, 2600.0f, 0.18f};
  s.leadSound = {LeadVoice::Synth, Wave::Square, 1800.0f, 0.12f, 0.005f, 0.18f, 0};
  s.mix.delay = 0.34f;
  s.mix.reverb = 0.22f;
  s.mix.loudnessDb = -15.0f;
  s.mix.kick = 1.0f;
  s.mix.snare = 1.5f;
  s.mix.hats = 0.53f;
  s.mix.perc = 0.3f;
  s.mix.bass = 0.56f;
  s.mix.pad = 0.14f;
  s.mix.chords = 0.68f;
  s.mix.lead = 0.55f;
  s.mix.arp = 0.16f;
  return s;
}

// Eighties night drive: big snare, pulsing eighth-note bass, wide saw pads, a sixteenth arpeggio.
Style synthwave() {
  Style s;
  s.name = "synthwave";
  s.kick = {"", "x.......x.......", "x.......x.......", "x.......x.x.....", "x...x...x...x..."};
  // The capital X makes these accents rather than plain hits; no other style uses it. At levels 3
  // and 4 they meet the octave notes of the bass on steps 4 and 12.
  s.snare = {"", "", "....X.......X...", "....X.......X...", "....X.......X..."};
  s.hats = {"", "..x...x...x...x.", "x.x.x.x.x.x.x.x.", "x.x.x.x.x.x.x.x.", "xoxoxoxoxoxoxoxo"};
  s.openHats = {"", "", "", "..............x.", "..............x."};
  s.perc = {"", "", "", "", ""};
  s.bass = {"", "x-------x-------", "x.x.x.x.x.x.x.x.", "x.x.o.x.x.x.o.x.", "x.x.o.x.x.x.o.x."};
  // Empty at every level: pad and arpeggio carry the harmony, the arpeggio resting only at level
  // 1.
  s.chords = {"", "", "", "", ""};
  s.pad = {true, true, true, true, true};
  s.arp = {true, false, true, true, true};
  s.drums.snareDecay = 0.22f;
  s.drums.snareTone = 0.55f;
  s.bassSound = {Wave::Saw, 420.0f, 1.6f, 0.09f, 1.4f, 0.4f, false, 0.8f};
  s.padSound = {Wave::Saw, 3, 11.0f, 1700.0f, 0.4f, 0.8f};
  s.chordSound = {ChordVoice::Stab, false, 2000.0f, 0.3f};
  s.leadSound = {LeadVoice::Synth, Wave::Square, 2400.0f, 0.18f, 0.008f, 0.18f, 0};
  s.mix.reverb = 0.26f;
  s.mix.delay = 0.26f;
  s.mix.kick = 1.0f;
  s.mix.snare = 0.81f;
  s.mix.hats = 0.4f;
  s.mix.perc = 0.3f;
  s.mix.bass = 0.78f;
  s.mix.pad = 0.12f;
  s.mix.chords = 1.0f;
  s.mix.lead = 0.28f;
  s.mix.arp = 0.36f;
  return s;
}

// Disco: four on the floor, open hats on the off-beats, octave bass, string pad, clavinet stabs.
Style disco() {
  Style s;
  s.name = "disco";
  s.kick = {"", "x...x...x...x...", "x...x...x...x...", "x...x...x...x...", "x...x...x...x..."};
  s.snare = {"", "", "....x.......x...", "....x.......x...", "....x.......x..."};
  // From level 2, ghosts on the even steps and hits on the odd ones. The open hats of the next row
  // land on steps 2, 6, 10 and 14, over ghosts and not over hits.
  s.hats = {"", "x.x.x.x.x.x.x.x.", "oxoxoxoxoxoxoxox", "oxoxoxoxoxoxoxox", "oxoxoxoxoxoxoxox"};
  s.openHats = {"", "", "..x...x...x...x.", "..x...x...x...x.", "..x...x...x...x."};
  s.perc = {"", "", "", "", "oxoxoxoxoxoxoxox"};
  s.percVoice = Instrument::Shaker;
  // From level 2, root and octave alternate every two steps, that is in eighths, and the gate of
  // 0.6 below leaves a gap after each note.
  s.bass = {"", "x-------x-------", "x.o.x.o.x.o.x.o.", "x.o.x.o.x.o.x.o.", "x.o.x.o.x.o.x.o."};
  s.chords = {"x---------------", "x---------------", "...x..x....x..x.", "...x..x....x..x.",
              "..x.x..x..x.x..x"};
  s.pad = {true, false, false, true, true};
  s.arp = {false, false, false, false, false};
  s.bassSound = {Wave::Square, 700.0f, 1.4f, 0.08f, 1.0f, 0.4f, false, 0.6f};
  s.padSound = {Wave::Saw, 4, 8.0f, 2600.0f, 0.25f, 0.5f};
  s.chordSound = {ChordVoice::Pluck, false, 3000.0f, 0.25f};
  s.leadSound = {LeadVoice::Synth, Wave::Saw, 2800.0f, 0.12f, 0.006f, 0.12f, 0};
  s.mix.kick = 1.0f;
  s.mix.snare = 1.33f;
  s.mix.hats = 0.35f;
  s.mix.perc = 0.3f;
  s.mix.bass = 0.45f;
  s.mix.pad = 0.15f;
  s.mix.chords = 0.72f;
  s.mix.lead = 0.72f;
  s.mix.arp = 0.16f;
  return s;
}

// Deep house: four on the floor, clap, off-beat bass, organ stabs, ducked by the kick.
Style house() {
  Style s;
  s.name = "house";
  s.kick = {"", "x...x...x...x...", "x...x...x...x...", "x...x...x...x...", "x...x...x...x..."};
  s.snare = {"", "", "....x.......x...", "....x.......x...", "....x.......x..."};
  s.snareVoice = Instrument::Clap;
  s.hats = {"", "o.o.o.o.o.o.o.o.", "o.o.o.o.o.o.o.o.", "xoxoxoxoxoxoxoxo", "xoxoxoxoxoxoxoxo"};
  s.openHats = {"", "", "..x...x...x...x.", "..x...x...x...x.", "..x...x...x...x."};
  s.perc = {"", "", "", "", "oooxoooxoooxooox"};
  // No bass at level 1, so it enters with the verse. At level 2 it keeps to the off-beats; levels
  // 3 and 4 also play on steps 4 and 12, together with a kick, where the sidechain set below makes
  // the bass give way.
  s.bass = {"", "", "..x...x...x...x.", "..x.x.x...x.x.x.", "..x.x.o...x.x.o."};
  s.chords = {"x---------------", "x---------------", "...x..x....x..x.", "..x..x....x..x..",
              "..x..x....x..x.."};
  s.pad = {true, true, false, false, false};
  s.arp = {false, false, false, false, false};
  s.bassSound = {Wave::Saw, 320.0f, 2.2f, 0.1f, 1.6f, 0.6f, false, 0.5f};
  s.padSound = {Wave::Saw, 3, 10.0f, 1500.0f, 0.4f, 0.8f};
  s.chordSound = {ChordVoice::Organ, true, 2400.0f, 0.2f};
  s.leadSound = {LeadVoice::Pluck, Wave::Saw, 3000.0f, 0.0f, 0.003f, 0.15f, 0};
  s.mix.sidechain = 0.55f;
  s.mix.kick = 1.0f;
  s.mix.snare = 1.68f;
  s.mix.hats = 0.38f;
  s.mix.perc = 0.57f;
  s.mix.bass = 1.28f;
  s.mix.pad = 0.14f;
  s.mix.chords = 0.86f;
  s.mix.lead = 1.4f;
  s.mix.arp = 0.16f;
  return s;
}

// Uplifting trance: rolling bass between the kicks, supersaw pads, a constant arpeggio.
Style trance() {
  Style s;
  s.name = "trance";
  s.kick = {"", "x...x...x...x...", "x...x...x...x...", "x...x...x...x...", "x...x...x...x..."};
  s.snare = {"", "", "....x.......x...", "....x.......x...", "....x.......x..."};
  s.snareVoice = Instrument::Clap;
  s.hats = {"", "", "oxoxoxoxoxoxoxox", "oxoxoxoxoxoxoxox", "oxoxoxoxoxoxoxox"};
  s.openHats = {"", "..x...x...x...x.", "..x...x...x...x.", "..x...x...x...x.", "..x...x...x...x."};
  s.perc = {"", "", "", "", ""};
  // From level 3 kick and bass interlock: with kicks on 0, 4, 8 and 12, the notes on 1 to 3, 5 to
  // 7, 9 to 11 and 13 to 15 fill the rest of the bar and never share a step with one.
  s.bass = {"", "", "..x...x...x...x.", ".xxx.xxx.xxx.xxx", ".xxx.xxx.xxx.xxx"};
  s.chords = {"", "", "", "", "x..x..x...x..x.."};
  s.pad = {true, true, true, true, true};
  s.arp = {true, true, true, true, true};
  s.bassSound = {Wave::Saw, 350.0f, 2.0f, 0.07f, 1.3f, 0.5f, false, 0.7f};
  s.padSound = {Wave::Saw, 5, 14.0f, 2600.0f, 0.3f, 0.7f};
  s.chordSound = {ChordVoice::Stab, false, 3200.0f, 0.25f};
  s.leadSound = {LeadVoice::Synth, Wave::Saw, 3200.0f, 0.15f, 0.006f, 0.2f, 0};
  s.mix.sidechain = 0.65f;
  s.mix.reverb = 0.24f;
  s.mix.kick = 1.0f;
  s.mix.snare = 1.65f;
  s.mix.hats = 0.35f;
  s.mix.perc = 0.3f;
  s.mix.bass = 1.35f;
  s.mix.pad = 0.16f;
  s.mix.chords = 1.0f;
  s.mix.lead = 0.75f;
  s.mix.arp = 0.44f;
  return s;
}

// Breakbeat: a broken kick, ghost snares, growling saw bass and short stabs.
Style breakbeat() {
  Style s;
  s.name = "breakbeat";
  // From level 3 the kicks fall on 0, 2, 10 and 13. That leaves beats two and four to the snare on
  // steps 4 and 12, and beat three without a kick.
  s.kick = {"", "x.........x.....", "x.........x.....", "x.x.......x..x..", "x.x.......x..x.."};
  s.snare = {"", "", "....x.......x...", "....x..o....x.o.", "....x..o....x.o."};
  s.hats = {"", "x.x.x.x.x.x.x.x.", "x.x.x.x.x.x.x.x.", "xoxoxoxoxoxoxoxo", "xoxoxoxoxoxoxoxo"};
  s.openHats = {"", "", "", "", "......x.......x."};
  s.perc = {"", "", "", "", ""};
  s.bass = {"", "x-------x-------", "x-----x-..x-----", "x-.x-.x-..x-.x-.", "x-.x-.x-..x-.x-."};
  s.chords = {"", "", "x.....x.........", "x.....x.....x...", "x.....x.....x..."};
  s.pad = {true, true, false, true, false};
  s.arp = {false, false, false, false, true};
  s.drums.kickDrive = 2.0f;
  s.drums.snareCutoff = 1800.0f;
  s.bassSound = {Wave::Saw, 300.0f, 2.6f, 0.14f, 2.2f, 0.5f, false, 0.85f};
  s.padSound = {Wave::Saw, 3, 12.0f, 1600.0f, 0.5f, 0.8f};
  s.chordSound = {ChordVoice::Stab, false, 2600.0f, 0.2f};
  s.leadSound = {LeadVoice::Synth, Wave::Square, 2600.0f, 0.1f, 0.006f, 0.12f, 0};
  s.mix.kick = 1.0f;
  s.mix.snare = 1.47f;
  s.mix.hats = 0.51f;
  s.mix.perc = 0.3f;
  s.mix.bass = 1.13f;
  s.mix.pad = 0.2f;
  s.mix.chords = 1.0f;
  s.mix.lead = 0.42f;
  s.mix.arp = 0.54f;
  return s;
}

// Chiptune: square and triangle waves with stepped noise drums, quick arpeggios, little reverb.
Style chiptune() {
  Style s;
  s.name = "chiptune";
  s.kick = {"", "x.......x.......", "x.......x.......", "x...x...x...x...", "x...x...x...x..."};
  s.snare = {"", "", "....x.......x...", "....x.......x...", "....x.......x..."};
  s.hats = {"", "", "x.x.x.x.x.x.x.x.", "x.x.x.x.x.x.x.x.", "xoxoxoxoxoxoxoxo"};
  s.openHats = {"", "", "", "", ""};
  s.perc = {"", "", "", "", ""};
  s.bass = {"", "x-------x-------", "x.o.x.o.x.o.x.o.", "x.o.x.o.x.o.x.o.", "x.o.x.o.x.o.x.o."};
  s.chords = {"x---------------", "", "", "", ""};
  // No level has a pad, which is why padSound isn't set below, and chords sound only in the
  // breakdown; the arpeggio runs at every level in their place.
  s.pad = {false, false, false, false, false};
  s.arp = {true, true, true, true, true};
  s.drums.chip = true;
  s.drums.kickDecay = 0.16f;
  s.drums.snareDecay = 0.1f;
  s.bassSound = {Wave::Triangle, 8000.0f, 0.0f, 0.1f, 0.7f, 0.0f, false, 0.8f};
  s.chordSound = {ChordVoice::Pulse, false, 6000.0f, 1.0f};
  s.leadSound = {LeadVoice::Synth, Wave::Pulse, 8000.0f, 0.2f, 0.003f, 0.05f, 0};
  s.mix.reverb = 0.08f;
  s.mix.delay = 0.12f;
  s.mix.kick = 1.0f;
  s.mix.snare = 0.89f;
  s.mix.hats = 0.52f;
  s.mix.perc = 0.3f;
  s.mix.bass = 0.45f;
  s.mix.pad = 0.22f;
  s.mix.chords = 0.32f;
  s.mix.lead = 0.36f;
  s.mix.arp = 0.26f;
  return s;
}

// Drum and bass: two-step kick and snare at speed, a reese bass, long pads, a ride in the drop.
Style dnb() {
  Style s;
  s.name = "dnb";
  s.kick = {"", "x.........x.....", "x.........x.....", "x.........x.....", "x.........x..x.."};
  s.snare = {"", "", "....x.......x...", "....x..o....x...", "....x..o.o..x..o"};
  s.hats = {"", "x.x.x.x.x.x.x.x.", "x.x.x.x.x.x.x.x.", "xoxoxoxoxoxoxoxo", "xoxoxoxoxoxoxoxo"};
  s.openHats = {"", "", "", "", ""};
  s.perc = {"", "", "", "", "x.x.x.x.x.x.x.x."};
  s.percVoice = Instrument::Ride;
  // Long holds: at level 2 the first note takes ten steps and the second six. At 174 BPM a step is
  // 60 / 174 / 4 = 0.086 s, so they span about 0.86 s and 0.52 s before the gate of 0.95.
  s.bass = {"", "", "x---------x-----", "x-------x-x-----", "x-------x-x-----"};
  s.chords = {"", "", "", "", ""};
  s.pad = {true, true, true, true, true};
  s.arp = {false, false, false, true, false};
  s.drums.kickStartHz = 170.0f;
  s.drums.kickDecay = 0.22f;
  s.drums.snareToneHz = 210.0f;
  s.drums.snareCutoff = 1800.0f;
  // The true is the reese flag, set in this style alone: two detuned saws whose slow beating needs
  // long notes to be heard.
  s.bassSound = {Wave::Saw, 260.0f, 1.2f, 0.2f, 1.2f, 0.7f, true, 0.95f};
  s.padSound = {Wave::Saw, 3, 10.0f, 1400.0f, 0.8f, 1.2f};
  s.chordSound = {ChordVoice::Stab, false, 2400.0f, 0.2f};
  s.leadSound = {LeadVoice::Synth, Wave::Saw, 2400.0f, 0.16f, 0.006f, 0.2f, 0};
  s.mix.kick = 1.0f;
  s.mix.snare = 0.97f;
  s.mix.hats = 0.39f;
  s.mix.perc = 0.1f;
  s.mix.bass = 0.72f;
  s.mix.pad = 0.14f;
  s.mix.chords = 1.0f;
  s.mix.lead = 0.57f;
  s.mix.arp = 0.37f;
  return s;
}

// Built on the first call and kept to the end of the program. If several threads arrive at once,
// the language has one build it while the others wait. The vector is const, so its elements stay
// put and a pointer from findStyle stays valid. The order here is the order of styleNames().
const std::vector<Style>& styles() {
  static const std::vector<Style> kStyles = {gentle(), lofi(),   dub(),       synthwave(), disco(),
                                             house(),  trance(), breakbeat(), chiptune(),  dnb()};
  return kStyles;
}

}  // namespace

// Compares the text, case included, and returns a pointer into the shared list; the caller doesn't
// own it.
const Style* findStyle(const std::string& name) {
  for (const Style& s : styles())
    if (name == s.name) return &s;
  return nullptr;
}

std::vector<std::string> styleNames() {
  std::vector<std::string> names;
  for (const Style& s : styles()) names.emplace_back(s.name);
  return names;
}

}  // namespace songgen
