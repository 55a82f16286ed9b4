/*
 * On start, puts shared scenery meshes into a tile's renderers, skipping absent ones; without a
 * track builder it shows variant 0.
 */
#include "run/art/scenery_variant.h"

#include "engine/renderer.h"
#include "run/art/scenery_props.h"
#include "run/track/spawn_object.h"

void SceneryVariant::onStart() {
  const int variant = trackBuilder ? trackBuilder->sceneryVariant() : 0;
  const scenes::SceneryProps& look = scenes::sceneryProps(variant, layout);
  if (props) props->mesh = look.solid;
  if (lights) lights->mesh = look.lights;
}
