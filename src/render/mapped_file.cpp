/*
 * Maps a whole file for reading and unmaps it on destruction or when another is opened, so
 * pointers from data() last only until then.
 */
#include "render/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace render {

MappedFile::~MappedFile() {
  if (data_) munmap(data_, size_);
}

bool MappedFile::open(const std::string& path) {
  if (data_) munmap(data_, size_);
  data_ = nullptr;
  size_ = 0;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  void* mapped = MAP_FAILED;
  // mmap refuses a length of zero, so an empty file fails here, as do folders and devices.
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
    mapped = mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);  // the mapping keeps the file
  if (mapped == MAP_FAILED) return false;
  data_ = static_cast<unsigned char*>(mapped);
  size_ = static_cast<std::size_t>(info.st_size);
  return true;
}

}  // namespace render
