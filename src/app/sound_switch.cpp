/*
 * Flips the device's mute flag and reads it back afterwards, so the notice names the state now in
 * force.
 */
#include "app/sound_switch.h"

#include "app/game_session.h"
#include "audio/openal_device.h"

namespace pulserun {

void switchSound(audio::OpenAlDevice* sound, GameSession& session) {
  if (!sound) {
    session.showNotice(kNoSoundNotice);
    return;
  }
  sound->setMuted(!sound->muted());
  session.showNotice(sound->muted() ? kSoundOffNotice : kSoundOnNotice);
}

}  // namespace pulserun
