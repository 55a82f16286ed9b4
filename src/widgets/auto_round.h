#pragma once
// A spinner that can be switched on and off (the song list's disc, the result panel's next-song
// disc): when enabled it stands upright again, and while spinning it turns about its own axes by
// `axis` × `speed` degrees a second of scaled time.

#include "engine/component.h"
#include "engine/transform_math.h"

class AutoRound : public engine::Component {
 public:
  // Set by the scene's builder.
  float speed = 30.0f;
  engine::vec3 axis{0.0f, 0.0f, -1.0f};

  void startSpinning() { spinning_ = true; }
  // It stays where it has turned to.
  void stopSpinning() { spinning_ = false; }
  bool spinning() const { return spinning_; }

 protected:
  void onEnable() override;
  void onFrame() override;

 private:
  bool spinning_ = false;
};
