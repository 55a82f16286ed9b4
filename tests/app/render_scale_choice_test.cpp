#include "app/render_scale_choice.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/settings_store.h"

namespace {

using pulserun::chooseRenderScale;
using pulserun::PlayOptions;

// The option wins and is kept for later launches (unless measuring); without it the stored
// setting holds; a stored value that is no scale is named and the scale adapts.
TEST(RenderScaleChoice, TheOptionThenTheStoreThenAdapting) {
  engine::MemorySettingsStore store;
  std::ostringstream err;
  PlayOptions options;
  EXPECT_FALSE(chooseRenderScale(options, &store, true, "pulserun", err).fixed);

  options.renderScale = render::RenderScaleSetting{0.7f};
  EXPECT_FLOAT_EQ(*chooseRenderScale(options, &store, false, "pulserun", err).fixed, 0.7f);
  EXPECT_FALSE(store.hasKey("renderScale")) << "a measurement keeps the player's setting";
  chooseRenderScale(options, &store, true, "pulserun", err);
  EXPECT_EQ(store.getString("renderScale"), "0.7");

  PlayOptions later;
  EXPECT_FLOAT_EQ(*chooseRenderScale(later, &store, true, "pulserun", err).fixed, 0.7f);
  EXPECT_TRUE(err.str().empty());

  store.setString("renderScale", "tiny");
  EXPECT_FALSE(chooseRenderScale(later, &store, true, "pulserun", err).fixed);
  EXPECT_NE(err.str().find("\"renderScale\""), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("'tiny'"), std::string::npos) << err.str();
  EXPECT_EQ(store.getString("renderScale"), "tiny") << "nothing stored is lost";
}

}  // namespace
