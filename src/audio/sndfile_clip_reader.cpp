#include "audio/sndfile_clip_reader.h"

#include <sndfile.h>

#include <system_error>

namespace audio {

std::variant<engine::AudioClip, std::string> readClipHeader(const std::filesystem::path& file) {
  const std::string path = file.string();
  const std::string head = "cannot open '" + path + "' as audio: ";
  // libsndfile's own text for these cases ("System error.") does not say what is wrong.
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (!std::filesystem::exists(status)) return head + "no such file";
  if (!std::filesystem::is_regular_file(status)) return head + "not a regular file";

  SF_INFO info{};
  SNDFILE* sound = sf_open(path.c_str(), SFM_READ, &info);
  if (sound == nullptr) return head + sf_strerror(nullptr);
  sf_close(sound);

  if (info.samplerate <= 0 || info.channels <= 0) {
    return head + "the header gives no sample rate or no channels";
  }
  if (info.frames <= 0) return head + "it holds no sound";

  engine::AudioClip clip;
  clip.name = file.stem().string();
  clip.path = path;
  clip.sampleRate = info.samplerate;
  clip.channels = info.channels;
  clip.frames = info.frames;
  clip.length = static_cast<double>(info.frames) / info.samplerate;
  return clip;
}

}  // namespace audio
