/*
 * Turns a vertex and a fragment source into one linked program, first by trying a binary from the
 * cache, otherwise by compiling, linking and storing the result. Either route replaces the held
 * program only after success, so a failed build leaves an earlier one usable. The GL calls, the
 * destructor's included, need the context current.
 */
#include "render/gl_program.h"

#include <vector>

#include "render/program_cache.h"

namespace render {

namespace {

// The reported length counts the closing NUL and is 0 when there is no log, so the buffer holds at
// least one zero byte and reads as an empty string then.
std::string infoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
  if (isProgram)
    glGetProgramInfoLog(object, length, nullptr, log.data());
  else
    glGetShaderInfoLog(object, length, nullptr, log.data());
  return log.data();
}

// Returns 0 on failure, with the shader already deleted and `error` filled; on success the caller
// must delete the shader.
GLuint compile(GLenum stage, const std::string& source, std::string& error) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  error = infoLog(shader, false);
  glDeleteShader(shader);
  return 0;
}

}  // namespace

std::string glslPrologue() {
  if (epoxy_is_desktop_gl()) return "#version 330 core\n";
  return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(const std::string& name, const std::string& defines, const char* vertexSource,
                      const char* fragmentSource, std::string& error, ProgramCache* cache) {
  const std::string head = glslPrologue() + defines;
  const std::string vertex = head + vertexSource, fragment = head + fragmentSource;
  // Taken from the complete texts, so the prologue and `defines` count towards the key too.
  const std::string key = cache ? ProgramCache::keyFor(vertex, fragment) : "";
  if (cache) {
    GLuint program = glCreateProgram();
    if (cache->load(key, program)) {
      if (id_) glDeleteProgram(id_);
      id_ = program;
      return true;
    }
    glDeleteProgram(program);
  }
  std::string log;
  GLuint vs = compile(GL_VERTEX_SHADER, vertex, log);
  if (!vs) {
    error = "the " + name + " vertex shader does not compile: " + log;
    return false;
  }
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, log);
  if (!fs) {
    glDeleteShader(vs);
    error = "the " + name + " fragment shader does not compile: " + log;
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  // The hint takes effect at the next link, so it has to come before glLinkProgram.
  if (cache) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
  glLinkProgram(program);
  // Detached as well as deleted, so the driver can free their compiled forms now, not with the
  // program.
  glDetachShader(program, vs);
  glDetachShader(program, fs);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = "the " + name + " shaders do not link: " + infoLog(program, true);
    glDeleteProgram(program);
    return false;
  }
  if (cache) cache->store(key, program);
  if (id_) glDeleteProgram(id_);
  id_ = program;
  return true;
}

}  // namespace render
