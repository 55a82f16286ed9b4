#pragma once
// A linked GLSL program built from one source per stage. The sources leave out the #version
// line: it is put in front at compile time from the context (330 core on desktop GL, 300 es on
// GLES), so every shader keeps to what both dialects share.

#include <epoxy/gl.h>

#include <string>

namespace render {

class ProgramCache;

// The first lines every shader gets on this context: the version, and default precisions on GLES.
std::string glslPrologue();

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; `defines` go in after the prologue (e.g. "#define LIT\n"). On failure
  // `error` names the program and carries the driver's log. With a cache (which the context
  // must support: ProgramCache::supported) the program is loaded from it when it holds these
  // sources for this driver, and stored in it when built.
  bool build(const std::string& name, const std::string& defines, const char* vertexSource,
             const char* fragmentSource, std::string& error, ProgramCache* cache = nullptr);

  GLuint id() const { return id_; }
  // -1 when the program has no such uniform (the driver may drop unused ones).
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  GLuint id_ = 0;
};

}  // namespace render
