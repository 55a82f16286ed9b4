#pragma once
// A file's bytes mapped read-only into memory: only the pages that are read become resident, so
// a font whose tables are looked up a few glyphs at a time costs what it is used for, not its
// whole size.

#include <cstddef>
#include <string>

namespace render {

class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // False when the file cannot be opened or read, or is empty.
  bool open(const std::string& path);

  const unsigned char* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  unsigned char* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace render
