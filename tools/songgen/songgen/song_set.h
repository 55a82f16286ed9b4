#pragma once
// Writing whole sets: the game's song set (catalogue.json and audio/<file>.ogg) and the labelled
// test material, each song on its own thread. Files appear whole or not at all, and the catalogue
// is written last, so a failed run never leaves a catalogue that names missing audio.

#include <filesystem>
#include <string>
#include <vector>

#include "songgen/song_definition.h"
#include "songgen/song_render.h"

namespace songgen {

struct SongSetResult {
  std::vector<RenderedSong> songs;  // audio bytes dropped once written
  std::vector<std::string> errors;  // empty when all went well
};

SongSetResult writeSongSet(const std::vector<SongDefinition>& songs,
                           const std::filesystem::path& folder, unsigned threads);

// Writes <file>.ogg and <file>.json for every test piece; returns the errors.
std::vector<std::string> writeTestSet(const std::filesystem::path& folder, unsigned threads);

}  // namespace songgen
