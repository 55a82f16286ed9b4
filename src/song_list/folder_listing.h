#pragma once
// What the folder browser lists of a folder: the folders in it and the audio files it could
// import (known by their extension), folders first, each group by name without regard to case.
// Hidden entries (a name starting with '.') are left out, as a file manager leaves them.

#include <filesystem>
#include <string>
#include <vector>

struct FolderEntry {
  std::filesystem::path path;
  std::string name;  // the file name as UTF-8
  bool folder = false;
};

struct FolderListing {
  std::filesystem::path folder;
  std::vector<FolderEntry> entries;
  std::string error;  // why the folder could not be read; entries are empty then
};

// The audio files an import reads: .wav .flac .ogg .oga .opus .mp3, in any case.
bool isAudioFileName(const std::filesystem::path& file);

FolderListing listFolder(const std::filesystem::path& folder);
