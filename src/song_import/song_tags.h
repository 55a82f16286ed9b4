#pragma once
// The title, artist and embedded cover picture a music file's tags give (ID3v2 in MP3 and WAV,
// Vorbis comments in FLAC, Ogg Vorbis and Opus), read with TagLib. (MP4 files are not among them:
// libsndfile does not decode AAC, so the import never takes one.)

#include <filesystem>
#include <string>

namespace song_import {

struct SongTags {
  std::string title;    // UTF-8, blanks around it taken off; empty when the tags give none
  std::string artist;   // the same
  std::string picture;  // the bytes of the embedded picture (the front cover when marked so)
};

// Whatever the file's tags hold; a file without tags, or one TagLib cannot read, gives none.
SongTags readSongTags(const std::filesystem::path& file);

}  // namespace song_import
