#pragma once
// Decodes an audio file piece by piece with libsndfile into 16-bit samples at the level it was
// authored at (mono stays mono, more than two channels fold down to stereo), so a song is streamed
// and never decoded whole. Seeks and loops: with `loop`, reading past the end goes on from the
// start.
//
// Nothing is normalised: integer PCM comes out as it is stored (16-bit samples exactly), float
// data (float WAV, Ogg Vorbis, ...) as it is, times 32768; a float sample beyond full scale is
// clipped, never wrapped.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace audio {

class SoundStream {
 public:
  // Opens `path`; nullptr with `error` set when it cannot be read as audio.
  static std::unique_ptr<SoundStream> open(const std::string& path, std::string& error);
  ~SoundStream();
  SoundStream(const SoundStream&) = delete;
  SoundStream& operator=(const SoundStream&) = delete;

  int sampleRate() const { return sampleRate_; }
  int outputChannels() const { return outputChannels_; }  // 1 or 2
  std::int64_t frames() const { return frames_; }

  // Decodes up to `frames` frames into `out` (replacing its content); returns the frames
  // decoded, 0 at the end (never 0 while looping, unless the file holds no sound).
  std::int64_t read(std::int64_t frames, bool loop, std::vector<std::int16_t>& out);
  // Moves to `frame` (clamped to the file).
  void seek(std::int64_t frame);
  // The next frame read() decodes.
  std::int64_t frame() const { return next_; }

 private:
  SoundStream() = default;
  struct File;
  std::unique_ptr<File> file_;
  int sampleRate_ = 0;
  int fileChannels_ = 0;
  int outputChannels_ = 0;
  std::int64_t frames_ = 0;
  std::int64_t next_ = 0;
  // Frames the file decodes to before the music (an MP3 whose decoder leaves its delay in:
  // audio/mp3_priming.h); positions are the music's, from its first frame.
  std::int64_t skip_ = 0;
  std::vector<float> scratch_;
};

}  // namespace audio
