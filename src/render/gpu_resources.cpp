/*
 * Keeps one entry per mesh or texture address and brings its GL copy up to date on demand. Looking
 * a resource up refreshes its entry and clears the flags that a new revision or a new owner makes
 * stale; the upload calls then do GL work only where `uploaded` is false. Texture facts wait until
 * one is asked for, while mesh facts are worked out at lookup. Entry pointers survive later
 * lookups, as the map's nodes do not move, but not the erasing of their entry by dropFreed() or
 * clear().
 */
#include "render/gpu_resources.h"

#include <algorithm>
#include <vector>

#include "render/mip_levels.h"

namespace render {

namespace {

// The same object, not merely one at the same address.
template <class T, class U>
bool sameOwner(const std::weak_ptr<T>& a, const std::shared_ptr<U>& b) {
  // Compares control blocks, which works even when `a` has expired. The weak pointer keeps the old
  // block allocated, so a new resource cannot have the same one.
  return !a.owner_before(b) && !b.owner_before(a);
}

void measure(MeshEntry& e) {
  const engine::Mesh& m = *e.mesh;
  e.usable = m.valid() && !m.positions.empty() && !m.indices.empty();
  // Starting from the first position rather than from zero keeps the origin out of the box of a
  // mesh that lies away from it.
  e.boundsMin = e.boundsMax = m.positions.empty() ? engine::vec3(0.0f) : m.positions[0];
  for (const engine::vec3& p : m.positions) {
    e.boundsMin = glm::min(e.boundsMin, p);
    e.boundsMax = glm::max(e.boundsMax, p);
  }
  e.flat = !m.normals.empty();
  // For unit normals 0.999 allows about 2.5 degrees from the first one, so rounding does not make
  // a flat mesh count as curved.
  for (const engine::vec3& n : m.normals)
    if (glm::dot(n, m.normals[0]) < 0.999f) {
      e.flat = false;
      break;
    }
  e.measured = true;
}

// Finds or adds the entry but leaves `source` as it was, since the owner check needs the old one;
// the caller sets it afterwards. When the address has a new owner the GL names stay in the entry,
// and the next upload refills them.
template <class Map, class Entry, class Ptr>
Entry* find(Map& map, const Ptr& resource) {
  if (!resource) return nullptr;
  auto [it, inserted] = map.try_emplace(resource.get());
  Entry& e = it->second;
  if (!inserted && !sameOwner(e.source, resource)) {
    // Another resource now lives at a freed one's address.
    e.uploaded = false;
    e.measured = false;
  }
  return &e;
}

}  // namespace

// Makes no GL call: the GL objects go in clear(), which has to run while the context is still
// current.
GpuResources::~GpuResources() = default;

MeshEntry* GpuResources::mesh(const std::shared_ptr<engine::Mesh>& mesh) {
  MeshEntry* e = find<decltype(meshes_), MeshEntry>(meshes_, mesh);
  if (!e) return nullptr;
  e->source = mesh;
  e->mesh = mesh.get();
  // A new entry's revision is 0, which a new mesh's may equal, so `measured` is tested as well.
  if (!e->measured || e->revision != mesh->revision) {
    measure(*e);
    e->uploaded = false;
    e->revision = mesh->revision;
  }
  return e;
}

TextureEntry* GpuResources::texture(const std::shared_ptr<const engine::Texture>& texture) {
  TextureEntry* e = find<decltype(textures_), TextureEntry>(textures_, texture);
  if (!e) return nullptr;
  e->source = texture;
  e->texture = texture.get();
  if (e->revision != texture->revision) {
    e->uploaded = false;
    e->measured = false;
    e->revision = texture->revision;
  }
  return e;
}

// The converted pointer shares the control block, so both overloads reach the same entry and the
// owner check still holds.
TextureEntry* GpuResources::texture(const std::shared_ptr<engine::Texture>& texture) {
  return this->texture(std::shared_ptr<const engine::Texture>(texture));
}

namespace {

void measure(TextureEntry& e) {
  e.texture->paint();
  const std::vector<std::uint8_t>& p = e.texture->pixels;
  e.invisible = !p.empty();
  e.uniform = p.size() >= 4;
  e.opaque = !p.empty();
  // Each flag starts true and is cleared by the first pixel that breaks it; the scan ends once all
  // three are false. Opaque red followed by a clear pixel loses `invisible` at the first and the
  // other two at the second. A texture without pixels gets false for all three.
  for (std::size_t i = 0; i + 3 < p.size() && (e.invisible || e.uniform || e.opaque); i += 4) {
    e.invisible = e.invisible && p[i + 3] == 0;
    e.opaque = e.opaque && p[i + 3] == 255;
    e.uniform =
        e.uniform && p[i] == p[0] && p[i + 1] == p[1] && p[i + 2] == p[2] && p[i + 3] == p[3];
  }
  e.measured = true;
}

}  // namespace

bool GpuResources::invisible(TextureEntry& e) {
  if (!e.measured) measure(e);
  return e.invisible;
}

bool GpuResources::opaque(TextureEntry& e) {
  if (!e.measured) measure(e);
  return e.opaque;
}

bool GpuResources::uniform(TextureEntry& e) {
  if (!e.measured) measure(e);
  return e.uniform;
}

void GpuResources::upload(MeshEntry& e) {
  // An unusable mesh leaves with `uploaded` still false.
  if (e.uploaded || !e.usable) return;
  const engine::Mesh& m = *e.mesh;
  // position 3, normal 3, uv 2 floats, colour 4 bytes.
  struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    std::uint8_t colour[4];
  };
  std::vector<Vertex> vertices(m.positions.size());
  auto byte = [](float v) {
    // Adding a half rounds to the nearest byte: 0.5 gives 128, and 1.0 gives 255.5, cut to 255.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    Vertex& v = vertices[i];
    const engine::vec3 p = m.positions[i];
    // An empty array gets a default for each vertex; one that is not empty is indexed by position,
    // so it must be at least as long as `positions`.
    const engine::vec3 n = m.normals.empty() ? engine::kUp : m.normals[i];
    const engine::vec2 uv = m.uvs.empty() ? engine::vec2(0.0f) : m.uvs[i];
    const engine::Color c = m.colors.empty() ? engine::Color::white() : m.colors[i];
    v = {{p.x, p.y, p.z},
         {n.x, n.y, n.z},
         {uv.x, uv.y},
         {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}};
  }
  if (!e.vao) {
    glGenVertexArrays(1, &e.vao);
    glGenBuffers(1, &e.vertexBuffer);
    glGenBuffers(1, &e.indexBuffer);
  }
  // Bound before the index buffer because the vertex array records that binding, along with the
  // attribute pointers, which take whichever array buffer is bound when they are set.
  glBindVertexArray(e.vao);
  glBindBuffer(GL_ARRAY_BUFFER, e.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
               vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(m.indices.size() * sizeof(std::uint32_t)), m.indices.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(kPositionAttribute);
  glVertexAttribPointer(kPositionAttribute, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(kNormalAttribute);
  glVertexAttribPointer(kNormalAttribute, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(kUvAttribute);
  glVertexAttribPointer(kUvAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(kColourAttribute);
  glVertexAttribPointer(kColourAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, colour)));
  // Unbound so that a later index buffer binding does not land in this mesh's vertex array.
  glBindVertexArray(0);
  e.indexCount = static_cast<GLsizei>(m.indices.size());
  e.uploaded = true;
}

GLuint GpuResources::upload(TextureEntry& e) {
  if (e.uploaded) return e.id;
  const engine::Texture& t = *e.texture;
  t.paint();
  if (!e.id) glGenTextures(1, &e.id);
  glBindTexture(GL_TEXTURE_2D, e.id);
  // The cast comes before the multiplication, so a large size does not overflow int. A texture
  // that fails this test becomes a single magenta texel.
  const bool ok = t.width > 0 && t.height > 0 &&
                  t.pixels.size() >= static_cast<std::size_t>(t.width) * t.height * 4;
  static const std::uint8_t kMagenta[4] = {255, 0, 255, 255};
  // Context state that other code may have changed: with an alignment of 8, a row of three texels
  // (12 bytes) would be read as 16.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows go bottom first, as the texture stores them.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, ok ? t.width : 1, ok ? t.height : 1, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, ok ? t.pixels.data() : kMagenta);
  const bool linear = t.filter == engine::TextureFilter::Linear;
  // Every texture gets its mipmaps, so that a sampler that asks for them finds it complete.
  if (ok) {
    const std::vector<MipLevel> levels = mipLevelsBelow(t.pixels.data(), t.width, t.height);
    for (std::size_t i = 0; i < levels.size(); ++i)
      glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), GL_RGBA8, levels[i].width,
                   levels[i].height, 0, GL_RGBA, GL_UNSIGNED_BYTE, levels[i].pixels.data());
    // The last level's index equals the number of levels below the base: 4×2 has 2×1 and 1×1, so
    // 2. It also keeps smaller levels left from an earlier, larger image out of use.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.size()));
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
  const GLint wrap = t.wrap == engine::TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  e.uploaded = true;
  return e.id;
}

// Leaves `uploaded` alone, so an entry must not be used after this; both callers erase it.
void GpuResources::release(MeshEntry& e) {
  if (e.vao) glDeleteVertexArrays(1, &e.vao);
  if (e.vertexBuffer) glDeleteBuffers(1, &e.vertexBuffer);
  if (e.indexBuffer) glDeleteBuffers(1, &e.indexBuffer);
  e.vao = e.vertexBuffer = e.indexBuffer = 0;
}

void GpuResources::release(TextureEntry& e) {
  if (e.id) glDeleteTextures(1, &e.id);
  e.id = 0;
}

// Needs a current context. erase() returns the next iterator, which is why the loops advance only
// past entries they keep.
void GpuResources::dropFreed() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.source.expired()) {
      release(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.source.expired()) {
      release(it->second);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

void GpuResources::clear() {
  for (auto& [key, e] : meshes_) release(e);
  for (auto& [key, e] : textures_) release(e);
  meshes_.clear();
  textures_.clear();
}

}  // namespace render
