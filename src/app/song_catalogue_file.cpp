/*
 * Keeps a catalogue as one JSON tree in memory: open() reads it or starts an empty one, the
 * lookups scan its songs array, add() and remove() change only the tree, and nothing reaches the
 * disk until save(). Entries that are not JSON objects are passed over, not refused, and save()
 * writes them back. The tree also carries a counter that keeps progress keys from being used
 * twice.
 */
#include "app/song_catalogue_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "app/atomic_file.h"
#include "catalogue/catalogue_loader.h"

namespace pulserun {

using nlohmann::ordered_json;

// A missing file is an empty catalogue, not an error. The other methods index the songs array
// without a check, so they rely on the shape tested here.
std::optional<SongCatalogueFile> SongCatalogueFile::open(const std::filesystem::path& file,
                                                         std::string& error) {
  SongCatalogueFile catalogue;
  catalogue.path_ = file;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    catalogue.root_ = {{"songs", ordered_json::array()}};
    return catalogue;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read " + file.string();
    return std::nullopt;
  }
  // With exceptions off, bad JSON comes back as a discarded value, which the next test must catch.
  catalogue.root_ = ordered_json::parse(std::istreambuf_iterator<char>(in), {}, nullptr, false);
  if (catalogue.root_.is_discarded() || !catalogue.root_.is_object() ||
      !catalogue.root_.contains("songs") || !catalogue.root_["songs"].is_array()) {
    error = file.string() +
            " is not a song catalogue (a JSON object like {\"songs\": [...]}); "
            "'pulserun catalogue check " +
            file.string() + "' says what is wrong";
    return std::nullopt;
  }
  return catalogue;
}

// The pointer is into the tree, so it must not be kept across add() or remove().
const ordered_json* SongCatalogueFile::find(const std::string& name) const {
  for (const ordered_json& song : root_["songs"])
    if (song.is_object() && song.value("s_Name", std::string()) == name) return &song;
  return nullptr;
}

bool SongCatalogueFile::usesAudio(const std::string& relative) const {
  for (const ordered_json& song : root_["songs"])
    if (song.is_object() && song.value("audio", std::string()) == relative) return true;
  return false;
}

// Takes the largest of the first imported key, the stored counter and each song's key plus one: a
// counter of 12 beside a song with key 14 gives 15, if the first key is lower.
std::int32_t SongCatalogueFile::nextProgressKey() const {
  std::int64_t next = kFirstImportedProgressKey;
  if (const auto it = root_.find(kNextProgressKeyField);
      it != root_.end() && it->is_number_integer())
    next = std::max(next, it->get<std::int64_t>());
  for (const ordered_json& song : root_["songs"]) {
    if (!song.is_object()) continue;
    if (const auto it = song.find("progressKey"); it != song.end() && it->is_number_integer())
      next = std::max(next, it->get<std::int64_t>() + 1);
  }
  return static_cast<std::int32_t>(next);
}

void SongCatalogueFile::add(ordered_json record) {
  const std::int32_t key = nextProgressKey();
  record["progressKey"] = key;
  root_["songs"].push_back(std::move(record));
  root_[kNextProgressKeyField] = key + 1;
}

std::optional<ordered_json> SongCatalogueFile::remove(const std::string& name) {
  ordered_json& songs = root_["songs"];
  for (auto it = songs.begin(); it != songs.end(); ++it) {
    if (!it->is_object() || it->value("s_Name", std::string()) != name) continue;
    ordered_json removed = *it;
    // Keep the counter past the removed song's key, so no later song inherits its progress.
    root_[kNextProgressKeyField] = nextProgressKey();
    songs.erase(it);
    return removed;
  }
  return std::nullopt;
}

std::string SongCatalogueFile::save() const {
  std::error_code ec;
  // An empty folder() means the current folder.
  std::filesystem::create_directories(folder().empty() ? "." : folder(), ec);
  if (ec) return "cannot make the folder " + folder().string() + ": " + ec.message();
  return writeFileAtomically(path_, root_.dump(2) + "\n");
}

}  // namespace pulserun
