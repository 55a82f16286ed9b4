#pragma once
// How long this process has run, so a launch can be measured from the moment the program was
// started (loading its libraries included), not only from main.

namespace platform {

// Seconds since the process started, to the kernel's clock tick (10 ms on most systems); 0 when
// the system does not say.
double secondsSinceProcessStart();

}  // namespace platform
