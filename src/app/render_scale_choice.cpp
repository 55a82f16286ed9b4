/*
 * Tries the given option, then the stored text, then falls back to a default setting; only the
 * first case can write to the store.
 */
#include "app/render_scale_choice.h"

#include "catalogue/player_prefs_controller.h"
#include "engine/settings_store.h"

namespace pulserun {

render::RenderScaleSetting chooseRenderScale(const PlayOptions& options,
                                             engine::SettingsStore* store, bool keepTheGivenOne,
                                             std::string_view command, std::ostream& err) {
  if (options.renderScale) {
    // The store may be null, and the option still applies to this launch. It is kept as text, the
    // form that parseRenderScale reads further down.
    if (store && keepTheGivenOne)
      store->setString(prefs_key::kRenderScale, options.renderScale->text());
    return *options.renderScale;
  }
  if (!store || !store->hasKey(prefs_key::kRenderScale)) return {};
  const std::string stored = store->getString(prefs_key::kRenderScale);
  std::string error;
  if (std::optional<render::RenderScaleSetting> setting = render::parseRenderScale(stored, error))
    return *setting;
  err << command << ": the stored \"" << prefs_key::kRenderScale << "\": " << error
      << "; the scale adapts instead\n";
  return {};
}

}  // namespace pulserun
