#pragma once
// M in the window: the sound off or on, and a short notice over the game that says which, since
// nothing else on screen would. Without a sound device the game is silent already, and says so.

namespace audio {
class OpenAlDevice;
}

namespace pulserun {

class GameSession;

inline constexpr const char* kSoundOffNotice = "Sound off";
inline constexpr const char* kSoundOnNotice = "Sound on";
inline constexpr const char* kNoSoundNotice = "No sound device";

// `sound` may be null: the game plays silent.
void switchSound(audio::OpenAlDevice* sound, GameSession& session);

}  // namespace pulserun
