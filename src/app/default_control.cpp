#include "app/default_control.h"

#include <initializer_list>

#include "app/tappable_control.h"

namespace pulserun {

namespace {

// In the order a screen that shows several prefers them: tapping to continue after a paid-out
// video comes before the offer's own button, the next song before a replay.
constexpr std::initializer_list<const char*> kConfirmHandlers = {
    "CLickToPlay",         "btnCenterClick", "ClickContinue", "btnContinueClick",
    "btnPlayNewSongClick", "btnRePlayClick", "btnTapClick",   "btnHowToPlayClick",
};
constexpr std::initializer_list<const char*> kRetryHandlers = {"btnRedoClick", "btnRePlayClick",
                                                               "btnSaveClick", "btnAddClick"};
constexpr std::initializer_list<const char*> kResetHandlers = {"btnResetClick", "btnSettingsClick"};

std::initializer_list<const char*> handlersOf(KeyControl key) {
  switch (key) {
    case KeyControl::Retry:
      return kRetryHandlers;
    case KeyControl::Reset:
      return kResetHandlers;
    case KeyControl::Confirm:
      break;
  }
  return kConfirmHandlers;
}

}  // namespace

std::optional<ControlOnScreen> keyControl(KeyControl key, engine::World& world,
                                          engine::PointerDispatcher& pointer) {
  for (const char* handler : handlersOf(key))
    if (auto at = tappable(world, pointer, handler, std::nullopt))
      return ControlOnScreen{handler, *at};
  return std::nullopt;
}

}  // namespace pulserun
