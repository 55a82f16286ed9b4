/*
 * Defines the labelled test songs and writes the known timing of each as JSON. testPieces() builds
 * the definitions through piece() and then adjusts single fields; the caller composes each one and
 * hands piece and composition to testLabels(). Beat and tempo labels come from a timeline made
 * from the definition, kicks and beat map from the composition, so the two must belong to the same
 * song.
 */
#include "songgen/testset.h"

#include <algorithm>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "songgen/arrangement.h"
#include "songgen/audio_buffer.h"

namespace songgen {
namespace {

TestPiece piece(const char* file, const char* description, const char* style, double tempo,
                const char* key, Mode mode, const char* structure, std::uint64_t seed) {
  TestPiece p;
  p.file = file;
  p.description = description;
  SongDefinition& s = p.song;
  s.name = file;
  s.file = file;
  s.typeSong = "Default";
  s.distanceBeat = 0.3f;
  s.seed = seed;
  s.style = findStyle(style);
  s.tempo = tempo;
  parseKey(key, s.scale.tonic);
  s.scale.mode = mode;
  std::string error;
  s.structure = parseStructure(structure, error);
  return p;
}

double secondsOf(std::int64_t sample) {
  return static_cast<double>(sample) / kSampleRate;
}

}  // namespace

std::vector<TestPiece> testPieces() {
  std::vector<TestPiece> pieces;
  pieces.push_back(piece("steady_120", "house at a steady 120 BPM", "house", 120.0, "A",
                         Mode::Minor, "intro:4 verse:8 chorus:8 outro:4", 1001));
  pieces.push_back(piece("tempo_step", "disco that jumps from 100 to 130 BPM at bar 12", "disco",
                         100.0, "F", Mode::Dorian, "intro:4 verse:8 chorus:8 drop:8", 1002));
  // Adjusts the piece just added, so it has to follow its push_back. Twelve bars of intro and
  // verse are 48 beats of 0.6 s, which puts the jump at 28.8 s, on the first beat of the chorus.
  pieces.back().song.tempoChanges = {{12, 130.0, false}};
  pieces.push_back(piece("tempo_ramp", "synthwave gliding from 90 to 140 BPM over bars 4 to 16",
                         "synthwave", 90.0, "E", Mode::Minor, "intro:4 verse:8 chorus:8 outro:4",
                         1003));
  // The first entry pins 90 BPM at bar 4, where the glide starts; the true in the second makes it
  // a ramp to 140 and not a jump.
  pieces.back().song.tempoChanges = {{4, 90.0, false}, {16, 140.0, true}};
  pieces.push_back(piece("quiet_intro", "trance at 138 BPM whose eight-bar intro is 30 dB down",
                         "trance", 138.0, "C#", Mode::Minor, "intro:8 verse:8 drop:8 outro:4",
                         1004));
  // -30 dB is about 0.032 of the amplitude.
  pieces.back().song.introGainDb = -30.0f;
  pieces.push_back(piece("quiet_gentle", "a soft 96 BPM song with a 24 dB quieter intro", "gentle",
                         96.0, "D", Mode::Major, "intro:4 verse:8 chorus:8 outro:4", 1005));
  pieces.back().song.introGainDb = -24.0f;
  pieces.push_back(piece("swing_lofi", "lo-fi at 86 BPM, sixteenths swung by 0.3", "lofi", 86.0,
                         "G", Mode::Dorian, "intro:4 verse:8 chorus:8 outro:4", 1006));
  pieces.back().song.swing = 0.3;
  pieces.push_back(piece("one_drop", "dub at 72 BPM: the kick only on beat three", "dub", 72.0, "B",
                         Mode::Minor, "intro:4 verse:8 chorus:4 outro:4", 1007));
  pieces.push_back(piece("fast_dnb", "drum and bass at 174 BPM", "dnb", 174.0, "F", Mode::Minor,
                         "intro:8 verse:16 drop:16 outro:8", 1008));
  return pieces;
}

std::string testLabels(const TestPiece& piece, const Composition& composition) {
  using nlohmann::ordered_json;
  const Timeline time = makeTimeline(piece.song);
  const int bars = piece.song.bars();
  ordered_json beats = ordered_json::array(), beatSamples = ordered_json::array();
  ordered_json downbeats = ordered_json::array(), tempo = ordered_json::array();
  double lastBpm = 0.0;
  // Runs one past the last beat, so the end of the last bar is labelled too: 24 bars of four beats
  // give 97 beats and 25 downbeats.
  for (int k = 0; k <= bars * kBeatsPerBar; ++k) {
    const std::int64_t at = time.sample(k);
    beats.push_back(secondsOf(at));
    beatSamples.push_back(at);
    if (k % kBeatsPerBar == 0) downbeats.push_back(secondsOf(at));
    const double bpm = time.bpmAt(k);
    // As lastBpm starts at 0, the first beat gets an entry; after that only a change does. A
    // steady song has one entry, while a ramp gets one for each beat at which the tempo differs.
    if (bpm != lastBpm) {
      tempo.push_back({{"beat", k}, {"seconds", secondsOf(at)}, {"bpm", bpm}});
      lastBpm = bpm;
    }
  }
  ordered_json kicks = ordered_json::array(), kickSamples = ordered_json::array();
  for (const Note& n : composition.notes) {
    if (n.instrument != Instrument::Kick) continue;
    kickSamples.push_back(n.start);
  }
  // The notes aren't taken to be in time order. Sorting the samples before converting them keeps
  // kicks and kickSamples matched index by index.
  std::vector<std::int64_t> sorted = kickSamples.get<std::vector<std::int64_t>>();
  std::sort(sorted.begin(), sorted.end());
  kickSamples = sorted;
  for (std::int64_t k : sorted) kicks.push_back(secondsOf(k));
  ordered_json map = ordered_json::array();
  for (const BeatMark& m : composition.beats) map.push_back(secondsOf(m.sample));

  // ordered_json writes keys in the order they are set here, and the arrays can be moved since
  // nothing reads them afterwards.
  ordered_json root = ordered_json::object();
  root["audio"] = piece.file + ".ogg";
  root["sampleRate"] = kSampleRate;
  root["frames"] = composition.frames;
  root["description"] = piece.description;
  root["tempo"] = std::move(tempo);
  root["beats"] = std::move(beats);
  root["beatSamples"] = std::move(beatSamples);
  root["downbeats"] = std::move(downbeats);
  root["kicks"] = std::move(kicks);
  root["kickSamples"] = std::move(kickSamples);
  root["map"] = std::move(map);
  return root.dump(1) + "\n";
}

}  // namespace songgen
