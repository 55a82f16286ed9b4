#include "app/default_control.h"

#include "app/tappable_control.h"

namespace pulserun {

namespace {

// In the order a screen that shows several prefers them: tapping to continue after a paid-out
// video comes before the offer's own button, the next song before a replay.
constexpr const char* kDefaultHandlers[] = {
    "CLickToPlay",         "btnCenterClick", "ClickContinue", "btnContinueClick",
    "btnPlayNewSongClick", "btnRePlayClick", "btnTapClick",
};

}  // namespace

std::optional<ControlOnScreen> defaultControl(engine::World& world,
                                              engine::PointerDispatcher& pointer) {
  for (const char* handler : kDefaultHandlers)
    if (auto at = tappable(world, pointer, handler, std::nullopt))
      return ControlOnScreen{handler, *at};
  return std::nullopt;
}

}  // namespace pulserun
