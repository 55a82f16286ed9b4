#pragma once
// What the settings screen may change of the window the game is shown in: fullscreen and how
// frames are paced. A window offers it in the World's services (engine/app_services.h); headless
// there is none, and the screen leaves those rows out.

#include <optional>
#include <string>

namespace engine {

// Vsync waits for the display; a cap sleeps out the rest of each frame's share of that rate;
// uncapped draws as fast as it can.
enum class FramePacing { Vsync, Cap30, Cap60, Cap120, Uncapped };

// "vsync", "cap30", "cap60", "cap120" or "uncapped".
const char* framePacingName(FramePacing pacing);
std::optional<FramePacing> parseFramePacing(const std::string& name);
// The seconds a frame is given, or 0 when nothing paces it from the game's side (vsync paces
// itself, uncapped is not paced).
double framePacingSeconds(FramePacing pacing);

class DisplayControls {
 public:
  virtual ~DisplayControls() = default;
  virtual bool fullscreen() const = 0;
  virtual void setFullscreen(bool on) = 0;
  virtual FramePacing framePacing() const = 0;
  virtual void setFramePacing(FramePacing pacing) = 0;
};

}  // namespace engine
