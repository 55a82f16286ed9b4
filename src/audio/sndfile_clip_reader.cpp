#include "audio/sndfile_clip_reader.h"

#include <sndfile.h>

#include <array>
#include <sstream>
#include <system_error>

namespace audio {

namespace {

// A header can promise more than the file holds: a download or a copy that stopped part way
// still opens, and an Ogg stream cut inside a page even reports a length of millions of years.
// A run of such a song would lose its music part way and its clock with it, so the last frame
// the header promises must be there to read.
bool lastFrameReads(SNDFILE* sound, const SF_INFO& info) {
  if (sf_seek(sound, info.frames - 1, SEEK_SET) < 0) return false;
  std::array<short, 64> frame{};  // one frame; libsndfile reads at most `channels` samples
  if (info.channels > static_cast<int>(frame.size())) return true;  // not worth refusing
  return sf_readf_short(sound, frame.data(), 1) == 1;
}

}  // namespace

std::variant<engine::AudioClip, std::string> readClipHeader(const std::filesystem::path& file) {
  const std::string path = file.string();
  const std::string head = "cannot open '" + path + "' as audio: ";
  // libsndfile's own text for these cases ("System error.", "Format not recognised.") does not
  // say what is wrong.
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (!std::filesystem::exists(status)) return head + "no such file";
  if (!std::filesystem::is_regular_file(status)) return head + "not a regular file";
  if (std::filesystem::file_size(file, ec) == 0 && !ec) return head + "the file is empty";

  SF_INFO info{};
  SNDFILE* sound = sf_open(path.c_str(), SFM_READ, &info);
  if (sound == nullptr) return head + sf_strerror(nullptr);
  const bool complete = info.frames <= 0 || info.channels <= 0 || lastFrameReads(sound, info);
  sf_close(sound);

  if (info.samplerate <= 0 || info.channels <= 0) {
    return head + "the header gives no sample rate or no channels";
  }
  if (info.frames <= 0) return head + "it holds no sound";
  if (!complete) {
    if (info.frames == SF_COUNT_MAX)
      return head + "the file is cut short (its length cannot be read)";
    std::ostringstream why;
    why << head << "the file is cut short (its header promises "
        << static_cast<double>(info.frames) / info.samplerate
        << " s of sound, and the end is missing)";
    return why.str();
  }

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
