#pragma once
// Screen effects (post-processing) as a model: a volume component holding a profile of effect
// settings, each with an active flag and its parameters. Game code fetches a setting from the
// profile once and changes it; the renderer reads the volume each frame.
//
//   auto* chromatic = volume.profile->tryGet<ChromaticAberration>();
//   if (chromatic) chromatic->intensity = 0.4f;

#include <memory>
#include <vector>

#include "engine/colour.h"
#include "engine/component.h"

namespace engine {

struct ScreenEffectSetting {
  virtual ~ScreenEffectSetting() = default;
  bool active = true;
};

// Colour fringes towards the screen's edges.
struct ChromaticAberration : ScreenEffectSetting {
  float intensity = 0.0f;  // 0..1
};

struct Bloom : ScreenEffectSetting {
  float intensity = 0.0f;
  float threshold = 1.0f;  // brightness above which pixels glow
};

struct Vignette : ScreenEffectSetting {
  float intensity = 0.0f;  // 0..1
  float smoothness = 0.2f;
  Color color = Color::black();
};

class ScreenEffectsProfile {
 public:
  // Adds a setting of type T (or returns the one there is).
  template <class T>
  T& add() {
    if (T* existing = tryGet<T>()) return *existing;
    auto owned = std::make_unique<T>();
    T& ref = *owned;
    settings_.push_back(std::move(owned));
    return ref;
  }
  // The setting of type T, or nullptr when the profile has none.
  template <class T>
  T* tryGet() const {
    for (const auto& s : settings_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<ScreenEffectSetting>>& settings() const { return settings_; }

 private:
  std::vector<std::unique_ptr<ScreenEffectSetting>> settings_;
};

class ScreenEffectsVolume : public Component {
 public:
  ScreenEffectsVolume() : profile(std::make_shared<ScreenEffectsProfile>()) {}

  // Shared, like an authored profile asset: volumes with the same profile change together.
  std::shared_ptr<ScreenEffectsProfile> profile;
  // How much of the profile applies, 0..1.
  float weight = 1.0f;
};

}  // namespace engine
