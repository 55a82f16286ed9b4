#include "render/program_cache.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace render {

namespace {

constexpr char kMagic[4] = {'P', 'R', 'P', 'B'};

std::string glString(GLenum name) {
  const GLubyte* s = glGetString(name);
  return s ? reinterpret_cast<const char*>(s) : "";
}

// FNV-1a, 64 bits: stable from run to run, which std::hash does not promise.
std::uint64_t fnv1a(const std::string& text) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// llvmpipe takes a binary back only in a process that may run on as many processors as the one
// that made it: under another count (taskset, a container's CPU set, a benchmark that pins) it
// refuses every stored binary, however the sources match. Keyed by the count, launches under
// different counts keep binaries of their own instead of each replacing the others'.
int usableProcessors() {
  cpu_set_t processors;
  CPU_ZERO(&processors);
  if (sched_getaffinity(0, sizeof processors, &processors) != 0) return 0;
  return CPU_COUNT(&processors);
}

// Gives `program` the binary held in `bytes` (the magic, the driver's format, its binary); false
// when they are damaged or the driver does not take them.
bool giveBinary(const std::vector<char>& bytes, GLuint program) {
  constexpr std::size_t kHeader = sizeof kMagic + sizeof(std::uint32_t);
  if (bytes.size() <= kHeader || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return false;
  std::uint32_t format = 0;
  std::memcpy(&format, bytes.data() + sizeof kMagic, sizeof format);
  // A format this driver does not know would be a GL error, not merely a refusal.
  GLint count = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &count);
  std::vector<GLint> formats(static_cast<std::size_t>(std::max(count, 0)));
  if (!formats.empty()) glGetIntegerv(GL_PROGRAM_BINARY_FORMATS, formats.data());
  if (std::find(formats.begin(), formats.end(), static_cast<GLint>(format)) == formats.end())
    return false;
  glProgramBinary(program, format, bytes.data() + kHeader,
                  static_cast<GLsizei>(bytes.size() - kHeader));
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  return linked == GL_TRUE;
}

}  // namespace

bool ProgramCache::supported() {
  // Desktop GL has program binaries in core from 4.1, or earlier through the extension; OpenGL ES
  // has them from 3.0.
  const bool entry = epoxy_is_desktop_gl() ? epoxy_gl_version() >= 41 ||
                                                 epoxy_has_gl_extension("GL_ARB_get_program_binary")
                                           : epoxy_gl_version() >= 30;
  if (!entry) return false;
  // A driver may offer the functions and yet no format, which leaves nothing to store.
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  return formats > 0;
}

std::string ProgramCache::keyFor(const std::string& vertexSource,
                                 const std::string& fragmentSource) {
  const std::string all = glString(GL_VENDOR) + '\n' + glString(GL_RENDERER) + '\n' +
                          glString(GL_VERSION) + '\n' + std::to_string(usableProcessors()) + '\n' +
                          vertexSource + '\0' + fragmentSource;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fnv1a(all)));
  return hex;
}

std::filesystem::path ProgramCache::fileFor(const std::string& key) const {
  return folder_ / (key + ".program");
}

bool ProgramCache::load(const std::string& key, GLuint program) {
  std::ifstream in(fileFor(key), std::ios::binary);
  if (!in) return false;
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  const bool taken = giveBinary(bytes, program);
  ++(taken ? loaded_ : refused_);
  return taken;
}

void ProgramCache::store(const std::string& key, GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0) return;
  std::vector<char> binary(static_cast<std::size_t>(length));
  GLenum format = 0;
  GLsizei written = 0;
  glGetProgramBinary(program, length, &written, &format, binary.data());
  if (written <= 0) return;
  std::error_code ignored;
  std::filesystem::create_directories(folder_, ignored);
  // Written beside the file under a name of this process's own, then renamed over it: a reader
  // (another copy of the game) sees the old file or the new one, never half of one.
  const std::filesystem::path file = fileFor(key);
  std::filesystem::path part = file;
  part += ".part" + std::to_string(::getpid());
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    const auto format32 = static_cast<std::uint32_t>(format);
    out.write(kMagic, sizeof kMagic);
    out.write(reinterpret_cast<const char*>(&format32), sizeof format32);
    out.write(binary.data(), written);
    if (!out.flush()) {
      out.close();
      std::filesystem::remove(part, ignored);
      return;
    }
  }
  std::filesystem::rename(part, file, ignored);
  if (ignored)
    std::filesystem::remove(part, ignored);
  else
    ++stored_;
}

}  // namespace render
