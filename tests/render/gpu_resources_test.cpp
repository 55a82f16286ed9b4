// The GPU copies of meshes and textures: made once, made again after a change, and dropped once
// the resource is freed, even when a new one takes the freed one's address.
#include <gtest/gtest.h>

#include "art/art.h"
#include "gl_fixture.h"
#include "render/gpu_resources.h"

namespace {

class GpuResourcesTest : public test_support::RenderTest {};

TEST_F(GpuResourcesTest, UploadsOnceAndAgainAfterARevision) {
  render::GpuResources resources;
  auto mesh = art::box(engine::vec3(1.0f));
  render::MeshEntry* entry = resources.mesh(mesh);
  ASSERT_TRUE(entry && entry->usable);
  EXPECT_EQ(entry->boundsMax, engine::vec3(0.5f));
  resources.upload(*entry);
  const GLuint vao = entry->vao;
  EXPECT_TRUE(entry->uploaded);
  EXPECT_EQ(resources.mesh(mesh), entry);
  EXPECT_TRUE(entry->uploaded) << "nothing changed";

  for (auto& p : mesh->positions) p *= 2.0f;
  mesh->touch();
  resources.mesh(mesh);
  EXPECT_FALSE(entry->uploaded);
  EXPECT_EQ(entry->boundsMax, engine::vec3(1.0f));
  resources.upload(*entry);
  EXPECT_EQ(entry->vao, vao) << "the same GL objects take the new data";

  auto texture = engine::Texture::make("t", 4, 4);
  render::TextureEntry* t = resources.texture(texture);
  const GLuint id = resources.upload(*t);
  EXPECT_NE(id, 0u);
  texture->setPixel(0, 0, engine::Color::black());
  resources.texture(texture);
  EXPECT_FALSE(t->uploaded);
  resources.clear();
}

TEST_F(GpuResourcesTest, FreedResourcesGoWithTheirGlObjects) {
  render::GpuResources resources;
  auto kept = art::box(engine::vec3(1.0f));
  auto freed = art::box(engine::vec3(1.0f));
  resources.upload(*resources.mesh(kept));
  resources.upload(*resources.mesh(freed));
  resources.upload(*resources.texture(engine::Texture::make("gone", 2, 2)));
  EXPECT_EQ(resources.meshCount(), 2u);
  freed.reset();
  resources.dropFreed();
  EXPECT_EQ(resources.meshCount(), 1u);
  EXPECT_EQ(resources.textureCount(), 0u);

  // A new mesh where a freed one lived is a new mesh, not the old one's copy.
  alignas(engine::Mesh) unsigned char storage[sizeof(engine::Mesh)];
  auto inStorage = [&](float size) {
    auto* m = new (storage) engine::Mesh(*art::box(engine::vec3(size)));
    return std::shared_ptr<engine::Mesh>(m, [](engine::Mesh* p) { p->~Mesh(); });
  };
  auto first = inStorage(1.0f);
  resources.upload(*resources.mesh(first));
  first.reset();
  auto second = inStorage(3.0f);
  render::MeshEntry* entry = resources.mesh(second);
  EXPECT_FALSE(entry->uploaded);
  EXPECT_EQ(entry->boundsMax, engine::vec3(1.5f));
  second.reset();
  resources.clear();
}

}  // namespace
