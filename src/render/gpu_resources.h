#pragma once
// The GPU copies of the World's meshes and textures, keyed by the resource's address and held by
// weak reference: a resource is uploaded on first use and again when its revision changes, and
// its GL objects go once the resource itself is freed (a new resource at a freed one's address is
// told apart by its control block). A mesh's bounds are worked out without touching GL, so that
// building a frame's draw lists needs no GL call.

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/colour.h"
#include "engine/mesh.h"
#include "engine/texture.h"

namespace render {

struct MeshEntry {
  std::weak_ptr<const engine::Mesh> source;
  const engine::Mesh* mesh = nullptr;
  std::uint64_t revision = 0;
  bool measured = false;
  bool uploaded = false;
  // CPU facts of the current revision.
  engine::vec3 boundsMin{0.0f};
  engine::vec3 boundsMax{0.0f};
  bool flat = false;    // every normal the same: a flat surface needs no per-pixel light
  bool usable = false;  // valid and not empty
  // GL objects.
  GLuint vao = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  GLsizei indexCount = 0;
};

struct TextureEntry {
  std::weak_ptr<const engine::Texture> source;
  const engine::Texture* texture = nullptr;
  std::uint64_t revision = 0;
  bool uploaded = false;
  GLuint id = 0;
  // What its pixels are like, worked out on first asking for each revision.
  bool measured = false;
  bool invisible = false;  // every pixel fully transparent
  bool uniform = false;    // every pixel the same
  bool opaque = false;     // every pixel fully opaque
};

class GpuResources {
 public:
  GpuResources() = default;
  ~GpuResources();
  GpuResources(const GpuResources&) = delete;
  GpuResources& operator=(const GpuResources&) = delete;

  // The entry of a live resource, its CPU facts up to date; nullptr for a null pointer.
  MeshEntry* mesh(const std::shared_ptr<engine::Mesh>& mesh);
  TextureEntry* texture(const std::shared_ptr<engine::Texture>& texture);
  // For a texture the renderer owns itself.
  TextureEntry* texture(const std::shared_ptr<const engine::Texture>& texture);

  // Whether every pixel of the texture is fully transparent (so drawing it shows nothing), and
  // whether every pixel is the same (so one colour stands for it).
  static bool invisible(TextureEntry& entry);
  static bool uniform(TextureEntry& entry);
  static bool opaque(TextureEntry& entry);

  // Makes the GL copy current (uploads after a change); needs a current context.
  void upload(MeshEntry& entry);
  GLuint upload(TextureEntry& entry);

  // Deletes the GL objects of resources that have been freed.
  void dropFreed();
  // Deletes every GL object (the context is going).
  void clear();

  std::size_t meshCount() const { return meshes_.size(); }
  std::size_t textureCount() const { return textures_.size(); }

  // The vertex layout of uploaded meshes, for the instanced draws that add their own attributes.
  static constexpr GLuint kPositionAttribute = 0;
  static constexpr GLuint kNormalAttribute = 1;
  static constexpr GLuint kUvAttribute = 2;
  static constexpr GLuint kColourAttribute = 3;

 private:
  void release(MeshEntry& entry);
  void release(TextureEntry& entry);

  std::unordered_map<const engine::Mesh*, MeshEntry> meshes_;
  std::unordered_map<const engine::Texture*, TextureEntry> textures_;
};

}  // namespace render
