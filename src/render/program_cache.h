#pragma once
// Linked shader programs kept on disk between runs in the driver's own binary form
// (glGetProgramBinary). Loading one skips compiling its sources, which on a software renderer
// costs time and several MB that stay for the life of the context. A binary is keyed by the
// driver, the number of processors the process may run on and the program's full sources; one
// the driver refuses (another driver version, a damaged file) is built again from source and its
// file replaced. Nothing here is ever an error: without a cache the programs are only compiled as
// usual.

#include <epoxy/gl.h>

#include <filesystem>
#include <string>

namespace render {

class ProgramCache {
 public:
  explicit ProgramCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // Whether the current context can hand out and take back program binaries.
  static bool supported();
  // The key of a program: the driver's names and version, the processors this process may run
  // on, and the sources.
  static std::string keyFor(const std::string& vertexSource, const std::string& fragmentSource);

  // Gives `program` (fresh from glCreateProgram) the stored binary for `key`; false when there
  // is none or the driver does not take it.
  bool load(const std::string& key, GLuint program);
  // Stores a linked program's binary under `key`, written whole or not at all.
  void store(const std::string& key, GLuint program);

  const std::filesystem::path& folder() const { return folder_; }

  // What this cache has done since restartCounts() (or since it was made): binaries given to
  // programs, stored binaries refused (by the driver, or damaged), binaries written.
  void restartCounts() { loaded_ = refused_ = stored_ = 0; }
  int loaded() const { return loaded_; }
  int refused() const { return refused_; }
  int stored() const { return stored_; }

 private:
  std::filesystem::path fileFor(const std::string& key) const;
  std::filesystem::path folder_;
  int loaded_ = 0, refused_ = 0, stored_ = 0;
};

}  // namespace render
