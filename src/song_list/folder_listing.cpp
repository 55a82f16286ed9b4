/*
 * Reads one folder into a list of its subfolders and audio files, sorted for display. listFolder
 * filters entries as it walks the directory, then sorts light keys and moves the entries into that
 * order. A folder that cannot be opened comes back as an empty listing with the reason in `error`.
 */
#include "song_list/folder_listing.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <system_error>

namespace {

std::string lowered(std::string text) {
  // tolower is undefined for negative values, which a plain char may hold for bytes above 127,
  // hence the cast.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

bool isAudioFileName(const std::filesystem::path& file) {
  static constexpr std::array<std::string_view, 6> kExtensions = {".wav", ".flac", ".ogg",
                                                                  ".oga", ".opus", ".mp3"};
  const std::string extension = lowered(file.extension().string());
  return std::find(kExtensions.begin(), kExtensions.end(), extension) != kExtensions.end();
}

FolderListing listFolder(const std::filesystem::path& folder) {
  FolderListing listing;
  listing.folder = folder;
  std::error_code ec;
  std::filesystem::directory_iterator it(
      folder, std::filesystem::directory_options::skip_permission_denied, ec);
  if (ec) {
    listing.error = "cannot open the folder " + folder.string() + ": " + ec.message();
    return listing;
  }
  for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) {
      listing.error = "cannot read the whole folder " + folder.string() + ": " + ec.message();
      break;
    }
    const std::filesystem::path& path = it->path();
    std::string name = path.filename().string();
    if (name.empty() || name.front() == '.') continue;
    // A separate code, so that one unreadable entry is skipped without touching the `ec` that
    // steers the walk.
    std::error_code kindError;
    // A link to a folder is walked into as the folder it leads to.
    const bool isFolder = it->is_directory(kindError);
    if (kindError) continue;  // a broken link leads nowhere
    if (!isFolder && !isAudioFileName(path)) continue;
    listing.entries.push_back({path, std::move(name), isFolder});
  }
  // Each name is lowered once, not at every comparison: a folder may hold thousands.
  std::vector<std::pair<std::string, std::size_t>> order;
  order.reserve(listing.entries.size());
  for (std::size_t i = 0; i < listing.entries.size(); ++i)
    order.emplace_back(lowered(listing.entries[i].name), i);
  const std::vector<FolderEntry>& entries = listing.entries;
  std::sort(order.begin(), order.end(), [&entries](const auto& a, const auto& b) {
    const FolderEntry& left = entries[a.second];
    const FolderEntry& right = entries[b.second];
    if (left.folder != right.folder) return left.folder;
    // Names equal but for case are told apart by their original bytes, so "ABC" comes before "abc"
    // on every run.
    return a.first != b.first ? a.first < b.first : left.name < right.name;
  });
  std::vector<FolderEntry> sorted;
  sorted.reserve(entries.size());
  // Moving waits until the sort is done, since the comparison reads the entries. Each index occurs
  // once in `order`, so no entry is moved twice.
  for (const auto& [key, index] : order) sorted.push_back(std::move(listing.entries[index]));
  listing.entries = std::move(sorted);
  return listing;
}
