/*
 * Keeps a two-way option in the settings store and shows it on a label.
 */
#include "run/flow/choose_option.h"

#include <string>

#include "catalogue/player_prefs_controller.h"
#include "engine/settings_store.h"
#include "engine/ui_text.h"

void ChooseOption::onStart() {
  if (!settings().hasKey(prefs_key::kOption)) settings().setInt(prefs_key::kOption, 1);
}

void ChooseOption::setOption() {
  engine::SettingsStore& store = settings();
  // Any value other than 1 becomes 1, so an unexpected number returns to the pair.
  store.setInt(prefs_key::kOption, store.getInt(prefs_key::kOption) == 1 ? 2 : 1);
  if (label) label->text = "Option " + std::to_string(store.getInt(prefs_key::kOption));
}
