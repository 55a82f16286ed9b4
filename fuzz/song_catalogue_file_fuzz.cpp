// The player's catalogue as pulserun import and pulserun songs remove edit it: the file is read
// as it stands (any JSON, any fields), a song is looked up by audio path and removed by name, a
// new song is added with the next progress key, removed again, and the file is saved.
//
// Beyond not crashing: the key a new song gets is one the loader accepts (1000 or more, within
// an int) and no other song of the file holds, nor gets again after its removal; a file with no
// key left takes no song; the saved file opens again.

#include <cstdint>
#include <fstream>
#include <limits>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "catalogue/catalogue_loader.h"
#include "fuzz_check.h"
#include "song_import/song_catalogue_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = fuzz::scratchFolder() / "songs" / "catalogue.json";
  std::filesystem::create_directories(file.parent_path());
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  std::string error;
  std::optional<pulserun::SongCatalogueFile> catalogue =
      pulserun::SongCatalogueFile::open(file, error);
  if (!catalogue) {
    fuzz::check(!error.empty(), "a refused catalogue without a message");
    return 0;
  }
  (void)catalogue->usesAudio("night_drive.ogg");
  // pulserun songs remove: the first song that has a name, in a file that may have no counter.
  if (const auto* first = catalogue->find("Night Drive")) {
    const auto key = first->find("progressKey");
    const bool keyed = key != first->end() && key->is_number_integer() &&
                       key->get<std::int64_t>() >= kFirstImportedProgressKey &&
                       key->get<std::int64_t>() < std::numeric_limits<std::int32_t>::max();
    const std::int64_t removedKey = keyed ? key->get<std::int64_t>() : 0;
    fuzz::check(catalogue->remove("Night Drive").has_value(), "a song found was not removed");
    const auto after = catalogue->nextProgressKey();
    fuzz::check(!keyed || !after || *after > removedKey,
                "a removed song's key would be given again");
  }

  const std::optional<std::int32_t> next = catalogue->nextProgressKey();
  // Import refuses a file that has no key left to give.
  if (!next) {
    fuzz::check(!catalogue->add({{"s_Name", "Fuzzed Import"}}), "a song added without a key");
    return 0;
  }
  const std::int32_t key = *next;
  fuzz::check(key >= kFirstImportedProgressKey, "a new song's progress key below 1000");
  fuzz::check(catalogue->add({{"s_Name", "Fuzzed Import"}, {"audio", "fuzzed.ogg"}}),
              "a song with a key to give was not added");
  fuzz::check(catalogue->save().empty(), "the catalogue could not be saved");

  // Every key the saved file's songs hold: the new one must appear once.
  std::ifstream in(file, std::ios::binary);
  const auto root = nlohmann::json::parse(in, nullptr, false);
  fuzz::check(root.is_object() && root.contains("songs"), "the saved catalogue is no catalogue");
  std::multiset<std::int64_t> keys;
  for (const auto& song : root.at("songs"))
    if (song.is_object() && song.contains("progressKey") &&
        song.at("progressKey").is_number_integer())
      keys.insert(song.at("progressKey").get<std::int64_t>());
  fuzz::check(keys.count(key) == 1, "the new song's progress key is another song's too");

  catalogue->remove("Fuzzed Import");
  fuzz::check(catalogue->save().empty(), "the catalogue could not be saved after a removal");
  fuzz::check(pulserun::SongCatalogueFile::open(file, error).has_value(),
              "the saved catalogue does not open again");
  const auto after = catalogue->nextProgressKey();
  fuzz::check(!after || *after > key, "a removed song's key would be given again");
  return 0;
}
