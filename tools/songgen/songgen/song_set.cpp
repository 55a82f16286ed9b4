/*
 * Turns lists of song definitions into files on disk, one runParallel job per song. Both writers
 * make the folder first and collect the jobs' error texts after runParallel returns. A job touches
 * only its own slot or files, so nothing here takes a lock. The game's set ends with a catalogue
 * built from the beat times the jobs left behind, while a test piece gets a label file beside its
 * audio.
 */
#include "songgen/song_set.h"

#include <stdexcept>

#include "songgen/audio_file.h"
#include "songgen/catalogue_writer.h"
#include "songgen/mixer.h"
#include "songgen/parallel.h"
#include "songgen/testset.h"

namespace songgen {
namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

bool makeFolder(const std::filesystem::path& folder, std::vector<std::string>& errors) {
  std::error_code ec;
  // The return value is also false for a folder that already exists, so only the error code tells
  // success from failure.
  std::filesystem::create_directories(folder, ec);
  if (ec) errors.push_back("cannot make " + folder.string() + ": " + ec.message());
  return !ec;
}

}  // namespace

SongSetResult writeSongSet(const std::vector<SongDefinition>& songs,
                           const std::filesystem::path& folder, unsigned threads) {
  SongSetResult result;
  if (!makeFolder(folder / "audio", result.errors)) return result;
  // Sized before the jobs start: each one assigns to its own index, and a vector growing meanwhile
  // would move the others' slots.
  result.songs.resize(songs.size());
  const std::vector<std::string> errors = runParallel(songs.size(), threads, [&](std::size_t i) {
    RenderedSong& r = result.songs[i];
    r = renderSong(songs[i]);
    if (songs[i].placeholder()) return;
    if (std::string e = writeFileAtomically(folder / audioPath(songs[i]), r.audio); !e.empty()) {
      throw std::runtime_error(e);
    }
    // clear() alone keeps the capacity; shrinking asks for the memory back, so a long set needn't
    // hold every encoded file until the end.
    r.audio.clear();
    r.audio.shrink_to_fit();
  });
  for (const std::string& e : errors) {
    if (!e.empty()) result.errors.push_back(e);
  }
  if (!result.errors.empty()) return result;

  std::vector<std::string> beatTimes;
  for (const RenderedSong& r : result.songs) beatTimes.push_back(r.beatTimes);
  if (std::string e =
          writeFileAtomically(folder / "catalogue.json", bytesOf(catalogueJson(songs, beatTimes)));
      !e.empty()) {
    result.errors.push_back(e);
  }
  return result;
}

std::vector<std::string> writeTestSet(const std::filesystem::path& folder, unsigned threads) {
  std::vector<std::string> problems;
  if (!makeFolder(folder, problems)) return problems;
  const std::vector<TestPiece> pieces = testPieces();
  const std::vector<std::string> errors = runParallel(pieces.size(), threads, [&](std::size_t i) {
    const TestPiece& p = pieces[i];
    const Composition c = compose(p.song);
    StereoBuffer sound = mixSong(c);
    float peak = 0.0f;
    const std::vector<std::uint8_t> audio =
        encodeWithoutClipping(sound, streamSerial(p.song), peak);
    std::string e = writeFileAtomically(folder / (p.file + ".ogg"), audio);
    if (e.empty()) e = writeFileAtomically(folder / (p.file + ".json"), bytesOf(testLabels(p, c)));
    if (!e.empty()) throw std::runtime_error(p.file + ": " + e);
  });
  for (const std::string& e : errors) {
    if (!e.empty()) problems.push_back(e);
  }
  return problems;
}

}  // namespace songgen
