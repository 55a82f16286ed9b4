/*
 * Turns a song list into one JSON text, pairing each song with its beat string by index and
 * keeping keys in the order they are written. A song without a file name gets a stem made from its
 * title, while audio paths use the file name alone.
 */
#include "songgen/catalogue_writer.h"

#include <cctype>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace songgen {
namespace {

// Floats written with the shortest digits that read back as the same float: 0.4, not
// 0.4000000059604645.
using CatalogueJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                           std::int64_t, std::uint64_t, float>;

// Each run of characters other than letters and digits becomes one underscore, with none at either
// end: "Hello, World!" gives hello_world.
std::string stemOf(const SongDefinition& song) {
  if (!song.file.empty()) return song.file;
  std::string stem;
  for (char c : song.name) {
    // The cast matters: isalnum is undefined for negative char values.
    if (std::isalnum(static_cast<unsigned char>(c))) {
      stem += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (!stem.empty() && stem.back() != '_') {
      stem += '_';
    }
  }
  while (!stem.empty() && stem.back() == '_') stem.pop_back();
  return stem;
}

}  // namespace

std::string audioPath(const SongDefinition& song) {
  return "audio/" + song.file + ".ogg";
}

std::string catalogueJson(const std::vector<SongDefinition>& songs,
                          const std::vector<std::string>& beatTimes) {
  CatalogueJson list = CatalogueJson::array();
  for (std::size_t i = 0; i < songs.size(); ++i) {
    const SongDefinition& s = songs[i];
    CatalogueJson record = CatalogueJson::object();
    // The id is the song's position, so reordering the list renumbers the songs.
    record["id"] = static_cast<std::int64_t>(i);
    record["s_Name"] = s.name;
    record["name_bin"] = stemOf(s);
    record["distanceBeat"] = s.distanceBeat;
    record["distanceBeatNew"] = s.distanceBeat;
    record["filterBeat"] = false;
    record["typeSong"] = s.typeSong;
    // The tempo the song is composed at, for the list to show; a song whose tempo changes has none.
    if (s.tempoChanges.empty()) record["bpm"] = static_cast<float>(s.tempo);
    record["audio"] = s.placeholder() ? CatalogueJson(nullptr) : CatalogueJson(audioPath(s));
    // at() throws if there are fewer beat strings than songs; extras are ignored.
    record["s_TimeBeat"] = beatTimes.at(i);
    list.push_back(std::move(record));
  }
  CatalogueJson root = CatalogueJson::object();
  root["songs"] = std::move(list);
  return root.dump(2) + "\n";
}

}  // namespace songgen
