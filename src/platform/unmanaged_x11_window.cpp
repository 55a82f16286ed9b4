// Kept apart from window.cpp: the X11 headers SDL_syswm.h brings define names (Window, None,
// Status) that would clash there.
#include "platform/unmanaged_x11_window.h"

#include <SDL2/SDL_syswm.h>

namespace platform {

#if defined(PULSERUN_X11) && defined(SDL_VIDEO_DRIVER_X11)

namespace {

bool x11Info(SDL_Window* window, SDL_SysWMinfo& info) {
  SDL_VERSION(&info.version);
  return SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11 &&
         info.info.x11.display;
}

}  // namespace

bool unmanagedX11Window(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!x11Info(window, info)) return false;
  Display* display = info.info.x11.display;
  // A window manager that follows the desktop conventions names a window of its own on the root
  // window under this property, as long as it runs.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return true;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* value = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                        XA_WINDOW, &type, &format, &count, &remaining, &value);
  const bool managed = status == Success && type == XA_WINDOW && count == 1 && value &&
                       *reinterpret_cast<::Window*>(value) != None;
  if (value) XFree(value);
  return !managed;
}

void placeX11Window(SDL_Window* window, const SDL_Rect& place) {
  SDL_SysWMinfo info;
  if (!x11Info(window, info) || place.w <= 0 || place.h <= 0) return;
  XMoveResizeWindow(info.info.x11.display, info.info.x11.window, place.x, place.y,
                    static_cast<unsigned>(place.w), static_cast<unsigned>(place.h));
  XSync(info.info.x11.display, False);
}

#else

bool unmanagedX11Window(SDL_Window*) {
  return false;
}

void placeX11Window(SDL_Window*, const SDL_Rect&) {}

#endif

}  // namespace platform
