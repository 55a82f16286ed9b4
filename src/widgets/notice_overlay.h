#pragma once
// The overlay a session keeps over every scene for short notices ("Sound off"): its own canvas,
// drawn above every scene's, outliving scene loads, with a plate and a label low in the middle of
// the screen that catch no pointers.

class ScreenNotice;

namespace engine {
class World;
}

namespace scenes {

// Above every scene's canvas.
inline constexpr int kNoticeSortingOrder = 1000;

ScreenNotice& buildNoticeOverlay(engine::World& world);

}  // namespace scenes
