#pragma once
// The GL driver (Mesa) and SDL keep some memory from making a window and a context until the
// process ends, and free it never. In a build with LeakSanitizer that would fail every run that
// opens a window, so what is allocated while this scope is open is left out of the leak check.
// Elsewhere it does nothing.
//
//   { DriverAllocations scope; context = SDL_GL_CreateContext(window); }

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {

class DriverAllocations {
 public:
#if defined(__SANITIZE_ADDRESS__)
  DriverAllocations() {
    __lsan_disable();
  }
  ~DriverAllocations() {
    __lsan_enable();
  }
#else
  DriverAllocations() {}  // user-provided, so a scope object is not an unused variable
#endif
  DriverAllocations(const DriverAllocations&) = delete;
  DriverAllocations& operator=(const DriverAllocations&) = delete;
};

}  // namespace platform
