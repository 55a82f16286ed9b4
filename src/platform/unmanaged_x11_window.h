#pragma once
// A window on an X display where no window manager runs. There nobody acts on a fullscreen
// request: SDL takes the window for resized to the screen at once, but the X server keeps it as
// it was, so a full-screen picture would be drawn into the old window. Such a window is placed
// by hand. On any other display, or where the game is built without X11, these do nothing.

#include <SDL2/SDL_rect.h>
#include <SDL2/SDL_video.h>

namespace platform {

// Whether `window` is on an X display with no window manager running.
bool unmanagedX11Window(SDL_Window* window);

// Moves and resizes `window` on the X server to `place` (screen pixels) and waits until the
// server has done so; SDL learns the new size from the configure event that follows, as it
// would from a window manager.
void placeX11Window(SDL_Window* window, const SDL_Rect& place);

}  // namespace platform
