// The shirt colour widget (the run's dancer texture on a material of its own) and the option
// toggle (stored "option" between 1 and 2, and its label).
#include <memory>

#include "catalogue/player_prefs_controller.h"
#include "engine/renderer.h"
#include "engine/ui_text.h"
#include "run/flow/choose_option.h"
#include "run/hud/change_mau_ao.h"
#include "run/track/spawn_object.h"
#include "support/widget_fixture.h"

namespace {

class ChangeMauAoTest : public WidgetTest {
 protected:
  void SetUp() override {
    // The track builder is only asked for its textures; its own steps are not run here.
    engine::SceneObject& holder = world.createObject("SpawnObject");
    holder.setActive(false);
    builder = &holder.addComponent<SpawnObject>();
    for (int i = 0; i < 3; ++i)
      builder->shirtTextures.push_back(engine::Texture::make("shirt", 2, 2));
  }
  // The widget on `o`, handed the track builder as the scene's builder hands it.
  ChangeMauAo& dress(engine::SceneObject& o) {
    ChangeMauAo& widget = o.addComponent<ChangeMauAo>();
    widget.trackBuilder = builder;
    return widget;
  }

  SpawnObject* builder = nullptr;
};

TEST_F(ChangeMauAoTest, WearsTheRunsDancerTextureOnAMaterialOfItsOwn) {
  builder->setShirtChoice(2);
  auto shared = std::make_shared<engine::Material>();
  engine::SceneObject& shirt = world.createObject("shirt");
  auto& renderer = shirt.addComponent<engine::MeshRenderer>(nullptr, shared);
  engine::SceneObject& other = world.createObject("other");
  auto& otherRenderer = other.addComponent<engine::MeshRenderer>(nullptr, shared);
  ChangeMauAo& widget = dress(shirt);
  frames(1);
  EXPECT_EQ(widget.renderer(), &renderer);
  EXPECT_EQ(renderer.sharedMaterial()->mainTexture, builder->shirtTextures[2]);
  EXPECT_EQ(otherRenderer.sharedMaterial()->mainTexture, nullptr);  // nobody else changes
}

TEST_F(ChangeMauAoTest, SaysWhatIsMissingInsteadOfFailing) {
  builder->setShirtChoice(5);
  world.createObject("shirt").addComponent<engine::MeshRenderer>();
  dress(*world.findByName("shirt"));
  dress(world.createObject("bare"));
  frames(1);
  EXPECT_TRUE(world.log().contains(
      "ChangeMauAo on \"shirt\": shirt texture 5 is not among the track builder's 3 "
      "texturesEnemy"));
  EXPECT_TRUE(world.log().contains("ChangeMauAo on \"bare\": the object has no MeshRenderer"));
}

class ChooseOptionTest : public WidgetTest {
 protected:
  ChooseOption& toggle() {
    engine::SceneObject& o = world.createObject("option");
    label = &world.createObject("label", &o).addComponent<engine::Text>("Choose");
    ChooseOption& option = o.addComponent<ChooseOption>();
    option.label = label;
    return option;
  }
  engine::Text* label = nullptr;
};

TEST_F(ChooseOptionTest, AFirstStartStoresOneAndEachPressFlipsBetweenOneAndTwo) {
  ChooseOption& option = toggle();
  frames(1);
  EXPECT_EQ(world.settings().getInt(prefs_key::kOption), 1);
  EXPECT_EQ(label->text, "Choose");  // the label waits for the first press

  option.setOption();
  EXPECT_EQ(world.settings().getInt(prefs_key::kOption), 2);
  EXPECT_EQ(label->text, "Option 2");
  option.setOption();
  EXPECT_EQ(world.settings().getInt(prefs_key::kOption), 1);
  EXPECT_EQ(label->text, "Option 1");
}

TEST_F(ChooseOptionTest, AStoredChoiceIsKeptAndAnUnexpectedValueFlipsToOne) {
  world.settings().setInt(prefs_key::kOption, 2);
  ChooseOption& option = toggle();
  frames(1);
  EXPECT_EQ(world.settings().getInt(prefs_key::kOption), 2);

  world.settings().setInt(prefs_key::kOption, 7);
  option.setOption();
  EXPECT_EQ(label->text, "Option 1");
}

}  // namespace
