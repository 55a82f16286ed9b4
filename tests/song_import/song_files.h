#pragma once
// Music files for the import's tests: drum loops written in any format libsndfile writes, tagged
// and given pictures with TagLib itself, and small images to stand for covers.

#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "app/import_settings.h"
#include "beatmap/synthetic_song.h"
#include "song_import/import_outcome.h"

namespace import_test {

namespace fs = std::filesystem;

inline constexpr int kWav = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
inline constexpr int kFlac = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
inline constexpr int kVorbis = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
inline constexpr int kOpus = SF_FORMAT_OGG | SF_FORMAT_OPUS;
inline constexpr int kMp3 = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;

// A steady drum loop of `bpm`, 24 s long (a beat map needs 20 s).
inline void writeLoop(const fs::path& file, double bpm, int format = kWav) {
  fs::create_directories(file.parent_path());
  // Opus is written at 48 kHz only; the loop then plays a little faster, which is no matter here.
  const double rate = format == kOpus ? 48000.0 : 44100.0;
  beat_test::writeSound(file, beat_test::drumLoop({.bpm = bpm, .seconds = 24}).samples, rate, 1,
                        format);
}

// An import into `catalogue`, with `workers` threads (0: one per core).
inline song_import::ImportSettings importInto(const fs::path& catalogue, int workers = 0) {
  song_import::ImportSettings settings = pulserun::gameImportSettings();
  settings.catalogue = catalogue;
  settings.workers = workers;
  return settings;
}

inline void setTags(const fs::path& file, const std::string& title, const std::string& artist) {
  TagLib::FileRef ref(file.c_str());
  ref.tag()->setTitle(TagLib::String(title, TagLib::String::UTF8));
  ref.tag()->setArtist(TagLib::String(artist, TagLib::String::UTF8));
  ref.save();
}

inline void embedPicture(const fs::path& file, const std::string& bytes) {
  const TagLib::ByteVector data(bytes.data(), static_cast<unsigned>(bytes.size()));
  if (file.extension() == ".flac") {
    TagLib::FLAC::File flac(file.c_str());
    auto* picture = new TagLib::FLAC::Picture;  // the file owns it
    picture->setType(TagLib::FLAC::Picture::FrontCover);
    picture->setMimeType("image/png");
    picture->setData(data);
    flac.addPicture(picture);
    flac.save();
  } else {
    TagLib::MPEG::File mp3(file.c_str());
    auto* frame = new TagLib::ID3v2::AttachedPictureFrame;  // the tag owns it
    frame->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
    frame->setMimeType("image/png");
    frame->setPicture(data);
    mp3.ID3v2Tag(true)->addFrame(frame);
    mp3.save();
  }
}

// A small image in one flat colour, as PNG or JPEG bytes.
std::string imageBytes(bool jpeg, unsigned char red);

inline std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void writeBytes(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

inline nlohmann::json readJson(const fs::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in);
}

// The catalogue's songs by the file each was imported from.
inline std::map<std::string, nlohmann::json> recordsBySource(const fs::path& catalogue) {
  std::map<std::string, nlohmann::json> records;
  const nlohmann::json whole = readJson(catalogue);
  for (const nlohmann::json& song : whole["songs"])
    records[song["source"]["path"].get<std::string>()] = song;
  return records;
}

}  // namespace import_test
