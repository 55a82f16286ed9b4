#pragma once
// A catalogue file as text to edit: `pulserun import` adds a song to it and `pulserun songs
// remove` takes one out. Everything else in the file (other songs, their field order, fields the
// game does not know) is kept as it was. Saving is atomic (song_import/atomic_file.h).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace pulserun {

class SongCatalogueFile {
 public:
  // The file, or an empty catalogue when there is none yet; empty with `error` set when it
  // exists but is not a catalogue ({"songs": [...]}).
  static std::optional<SongCatalogueFile> open(const std::filesystem::path& file,
                                               std::string& error);

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path folder() const { return path_.parent_path(); }

  // Every record, in the file's order (a hand edit may leave one that is not an object).
  const nlohmann::ordered_json& songs() const { return root_.at("songs"); }
  // The record of the song named `name`, or nullptr.
  const nlohmann::ordered_json* find(const std::string& name) const;
  // The same record, to change in place before save().
  nlohmann::ordered_json* findToChange(const std::string& name);
  // The record of a song whose name the song list shows like `name` (catalogue/song_name.h),
  // or nullptr.
  const nlohmann::ordered_json* findLookingLike(const std::string& name) const;
  // Whether some song's "audio" is `relative`.
  bool usesAudio(const std::string& relative) const;
  // The progress key the next imported song gets: 1000 at first, then one more than any given
  // before, even if that song has been removed since. Empty when the file already holds the
  // last one an int can carry (only a hand edit gets there): no song can be added.
  std::optional<std::int32_t> nextProgressKey() const;
  // Appends `record` with the key nextProgressKey() gives; false, adding nothing, without one.
  bool add(nlohmann::ordered_json record);
  // Takes out the song named `name`; its record, or nothing when there is none.
  std::optional<nlohmann::ordered_json> remove(const std::string& name);

  // Writes the catalogue (making its folder if needed); an empty text when written.
  std::string save() const;

 private:
  // The next key as a wider number, past the last int when none is left.
  std::int64_t nextKey() const;

  std::filesystem::path path_;
  nlohmann::ordered_json root_;
};

}  // namespace pulserun
