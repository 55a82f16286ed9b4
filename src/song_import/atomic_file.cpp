/*
 * Puts bytes into place through a hidden temporary file: writeFileAtomically fills and syncs it,
 * gives it ordinary permissions and renames it over the target. copyFileAtomically reads its
 * source whole into memory and then takes the same route. Errors come back as text built from
 * errno.
 */
#include "song_import/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace pulserun {
namespace {

std::string failure(const std::filesystem::path& file, const char* what) {
  return std::string("cannot ") + what + " " + file.string() + ": " + std::strerror(errno);
}

// write may take fewer bytes than it was given, so the loop drops what went out and offers the
// rest. A return of 0 counts as failure, or the loop could spin forever.
bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Flushes a folder's entries (the rename) to the disk; failure here is not worth refusing for.
void syncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string writeFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
  const std::filesystem::path folder = file.parent_path();
  // For songs/a.json this gives songs/.a.json.XXXXXX; mkstemp then overwrites the six X in place,
  // which is why the string must be writable.
  std::string temporary = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return failure(file, "write");
  const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
  // close and unlink may change errno, and failure() reads it for the message.
  const int savedErrno = errno;
  ::close(fd);
  if (!written) {
    ::unlink(temporary.c_str());
    errno = savedErrno;
    return failure(file, "write");
  }
  // mkstemp makes the file private; the catalogue and the audio are ordinary files.
  if (::chmod(temporary.c_str(), 0644) != 0 || ::rename(temporary.c_str(), file.c_str()) != 0) {
    const int e = errno;
    ::unlink(temporary.c_str());
    errno = e;
    return failure(file, "write");
  }
  syncFolder(folder);
  return {};
}

std::string copyFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::ifstream in(from, std::ios::binary);
  if (!in) return failure(from, "read");
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  if (in.bad()) return failure(from, "read");
  std::error_code ec;
  if (std::filesystem::exists(to, ec)) return to.string() + " already exists";
  return writeFileAtomically(to, bytes);
}

}  // namespace pulserun
