#pragma once
// A song as the definitions file describes it: what the catalogue shows (name, unlock type,
// distanceBeat) and what the composer needs (seed, style, tempo, swing, key, mode, structure).
// The file, tools/songgen/songs.json, is the one place the shipped songs are defined:
//   {"songs": [{"name": "Morning Lanes", "file": "morning_lanes", "typeSong": "Default",
//               "distanceBeat": 0.4, "seed": 11, "style": "gentle", "tempo": 96, "key": "C",
//               "scale": "major", "swing": 0, "structure": "intro:8 verse:8 chorus:8 outro:8"}]}
// A song without "file" is a placeholder: it gets a beat map but no audio.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "songgen/scale.h"
#include "songgen/style.h"

namespace songgen {

enum class SectionKind { Intro, Verse, Chorus, Breakdown, Drop, Outro };
const char* sectionName(SectionKind kind);

struct SectionSpec {
  SectionKind kind = SectionKind::Verse;
  int bars = 8;
};

// From bar `bar` on the tempo is `bpm`; with `ramp` it glides there from the previous tempo over
// the bars before, beat by beat. Used by the labelled test material.
struct TempoChange {
  int bar = 0;
  double bpm = 120.0;
  bool ramp = false;
};

struct SongDefinition {
  std::string name;
  std::string file;  // audio file stem; empty for a placeholder
  std::string typeSong = "Default";
  float distanceBeat = 0.3f;
  std::uint64_t seed = 1;
  const Style* style = nullptr;
  double tempo = 120.0;
  double swing = 0.0;
  Scale scale;
  std::vector<SectionSpec> structure;
  std::vector<TempoChange> tempoChanges;
  float introGainDb = 0.0f;  // the intro played this much quieter (test material)

  bool placeholder() const { return file.empty(); }
  int bars() const;
};

// The songs, or a message naming the file, the song and the field, e.g.
// "songs.json: song 3 (\"Glass Harbor\"): tempo is 300; it must be from 60 to 200 BPM".
std::variant<std::vector<SongDefinition>, std::string> parseDefinitions(
    std::string_view jsonText, std::string_view sourceName);
std::variant<std::vector<SongDefinition>, std::string> loadDefinitions(
    const std::filesystem::path& file);

// "intro:8 verse:16 ...": the sections in order; an empty result and `error` set when malformed.
std::vector<SectionSpec> parseStructure(std::string_view text, std::string& error);

}  // namespace songgen
