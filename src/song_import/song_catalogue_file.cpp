/*
 * Holds a catalogue as a JSON tree in memory and looks up, appends and removes songs there; the
 * disk is written only by save(). Lookups pass over records that are not objects and read a field
 * that is not text as missing, so an odd hand edit does not stop them. add() and remove() both
 * store the next free key beside the songs, which is how a key stays used up after its song is
 * gone.
 */
#include "song_import/song_catalogue_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <utility>

#include "catalogue/catalogue_loader.h"
#include "catalogue/song_name.h"
#include "song_import/atomic_file.h"

namespace pulserun {

using nlohmann::ordered_json;

namespace {

// A song's text field; empty when it is missing or, in a hand-edited file, not a text.
std::optional<std::string> textField(const ordered_json& song, const char* field) {
  const auto it = song.find(field);
  if (it == song.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// One past the last key an int carries: what a key at or past it counts as.
constexpr std::int64_t kNoKeyLeft = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;

}  // namespace

std::optional<SongCatalogueFile> SongCatalogueFile::open(const std::filesystem::path& file,
                                                         std::string& error) {
  SongCatalogueFile catalogue;
  catalogue.path_ = file;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    // The nested braces make an object with the single key "songs", because the one element is a
    // pair that starts with a string.
    catalogue.root_ = {{"songs", ordered_json::array()}};
    return catalogue;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read " + file.string();
    return std::nullopt;
  }
  // No callback, and false turns exceptions off: broken JSON comes back as a discarded value,
  // which the next test catches before it looks for any field.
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

const ordered_json* SongCatalogueFile::find(const std::string& name) const {
  // The first match wins when names repeat. A song without a text name gives an empty optional,
  // which equals no string, so it is not found even when `name` is empty.
  for (const ordered_json& song : root_["songs"])
    if (song.is_object() && textField(song, "s_Name") == name) return &song;
  return nullptr;
}

ordered_json* SongCatalogueFile::findToChange(const std::string& name) {
  // The cast only takes back the const that as_const added; this object itself may be changed. The
  // pointer leads into the song array, so it must not be kept across add() or remove().
  return const_cast<ordered_json*>(std::as_const(*this).find(name));
}

const ordered_json* SongCatalogueFile::findLookingLike(const std::string& name) const {
  for (const ordered_json& song : root_["songs"]) {
    if (!song.is_object()) continue;
    if (const std::optional<std::string> own = textField(song, "s_Name"))
      if (songNamesLookAlike(*own, name)) return &song;
  }
  return nullptr;
}

bool SongCatalogueFile::usesAudio(const std::string& relative) const {
  for (const ordered_json& song : root_["songs"])
    if (song.is_object() && textField(song, "audio") == relative) return true;
  return false;
}

std::int64_t SongCatalogueFile::nextKey() const {
  // Counted in a wider number and capped, so a hand-edited key of any size cannot overflow it.
  auto capped = [](const ordered_json& n) {
    // Compared while still unsigned, since a value above the signed 64-bit range could turn
    // negative when converted. Negative keys need no lower limit: they lose to the starting key in
    // the max below.
    if (n.is_number_unsigned())
      return n.get<std::uint64_t>() >= static_cast<std::uint64_t>(kNoKeyLeft)
                 ? kNoKeyLeft
                 : n.get<std::int64_t>();
    return std::min(n.get<std::int64_t>(), kNoKeyLeft);
  };
  std::int64_t next = kFirstImportedProgressKey;
  if (const auto it = root_.find(kNextProgressKeyField);
      it != root_.end() && it->is_number_integer())
    next = std::max(next, capped(*it));
  for (const ordered_json& song : root_["songs"]) {
    if (!song.is_object()) continue;
    // Limiting the key to kNoKeyLeft - 1 before adding one keeps the sum at kNoKeyLeft at most.
    // Key 1004 asks for 1005; key 2147483647 or anything larger gives 2147483648, which
    // nextProgressKey() reports as none left.
    if (const auto it = song.find("progressKey"); it != song.end() && it->is_number_integer())
      next = std::max(next, std::min(capped(*it), kNoKeyLeft - 1) + 1);
  }
  return next;
}

std::optional<std::int32_t> SongCatalogueFile::nextProgressKey() const {
  const std::int64_t next = nextKey();
  if (next >= kNoKeyLeft) return std::nullopt;
  return static_cast<std::int32_t>(next);
}

bool SongCatalogueFile::add(ordered_json record) {
  const std::optional<std::int32_t> key = nextProgressKey();
  if (!key) return false;
  // Replaces any key the record already had.
  record["progressKey"] = *key;
  root_["songs"].push_back(std::move(record));
  // Widened before the addition, because the last key, 2147483647, plus one does not fit an int.
  root_[kNextProgressKeyField] = std::int64_t{*key} + 1;
  return true;
}

std::optional<ordered_json> SongCatalogueFile::remove(const std::string& name) {
  ordered_json& songs = root_["songs"];
  for (auto it = songs.begin(); it != songs.end(); ++it) {
    if (!it->is_object() || textField(*it, "s_Name") != name) continue;
    // A copy, since the erase destroys the element. nextKey() also has to run while the song is
    // still listed, as its key may be the highest: removing key 1007 then leaves the counter at
    // 1008 or more.
    ordered_json removed = *it;
    // Keep the counter past the removed song's key, so no later song inherits its progress. It
    // is written after the erase: adding the field to the file's object can move `songs`.
    const std::int64_t next = nextKey();
    songs.erase(it);
    root_[kNextProgressKeyField] = next;
    return removed;
  }
  return std::nullopt;
}

std::string SongCatalogueFile::save() const {
  std::error_code ec;
  // A bare file name has an empty parent path, which cannot be created as a folder, so the current
  // folder stands in for it.
  std::filesystem::create_directories(folder().empty() ? "." : folder(), ec);
  if (ec) return "cannot make the folder " + folder().string() + ": " + ec.message();
  return writeFileAtomically(path_, root_.dump(2) + "\n");
}

}  // namespace pulserun
