#include "audio/sndfile_clip_reader.h"

#include "audio/mp3_priming.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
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

// An MP3 without a Xing header does not say how long it is: libsndfile estimates its frames from
// its size and bit rate, and the estimate may run past the end. Its length is then the last frame
// that reads, found by halving (each try decodes one MPEG frame).
sf_count_t framesThatRead(SNDFILE* sound, sf_count_t promised) {
  std::array<short, 64> frame{};
  const auto reads = [&](sf_count_t at) {
    return sf_seek(sound, at, SEEK_SET) >= 0 && sf_readf_short(sound, frame.data(), 1) == 1;
  };
  if (!reads(0)) return 0;
  sf_count_t readable = 0, beyond = promised;
  while (beyond - readable > 1) {
    const sf_count_t middle = readable + (beyond - readable) / 2;
    (reads(middle) ? readable : beyond) = middle;
  }
  return readable + 1;
}

// Why libsndfile could not open `path`, in the game's words: its own texts ("Format not
// recognised.", "Error in WAV file. No 'data' chunk marker.") name its workings, not what the
// file is.
std::string whyNotOpened(const std::string& quoted, int code, int systemError) {
  switch (code) {
    case SF_ERR_UNRECOGNISED_FORMAT:
      return quoted + " is not an audio file the game can read (WAV, OGG, FLAC or MP3)";
    case SF_ERR_UNSUPPORTED_ENCODING:
      return quoted + " holds its sound in an encoding the game cannot read (it reads WAV, " +
             "OGG/Vorbis, FLAC and MP3)";
    case SF_ERR_SYSTEM:
      return quoted + " cannot be read" +
             (systemError != 0 ? ": " + std::string(std::strerror(systemError)) : std::string());
    default:  // malformed, or one of the formats' own faults
      return quoted + " is damaged, or is not the audio its name says: its header cannot be " +
             "read (the game reads WAV, OGG, FLAC and MP3)";
  }
}

// libsndfile hands a file it does not recognise to the MPEG decoder when its name ends in .mp3,
// and that decoder prints its own notes ("Illegal Audio-MPEG-Header") on the standard error. A
// file named so that holds no ID3 tag and no MPEG frame start in its first 64 KiB is not one.
bool namedMpegButIsNot(const std::filesystem::path& file) {
  std::string extension = file.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension != ".mp3" && extension != ".mp2" && extension != ".mp1") return false;
  std::ifstream in(file, std::ios::binary);
  std::string head(64 * 1024, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  if (head.rfind("ID3", 0) == 0) return false;
  for (std::size_t i = 0; i + 1 < head.size(); ++i) {
    const auto first = static_cast<unsigned char>(head[i]);
    const auto second = static_cast<unsigned char>(head[i + 1]);
    if (first == 0xFF && (second & 0xE0) == 0xE0) return false;  // a frame's 11 sync bits
  }
  return true;
}

}  // namespace

std::variant<engine::AudioClip, std::string> readClipHeader(const std::filesystem::path& file) {
  const std::string path = file.string();
  const std::string quoted = "'" + path + "'";
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (!std::filesystem::exists(status)) return quoted + " does not exist";
  if (std::filesystem::is_directory(status)) return quoted + " is a folder, not an audio file";
  if (!std::filesystem::is_regular_file(status)) return quoted + " is not a regular file";
  if (std::filesystem::file_size(file, ec) == 0 && !ec) return quoted + " is empty";

  if (namedMpegButIsNot(file)) return whyNotOpened(quoted, SF_ERR_UNRECOGNISED_FORMAT, 0);

  SF_INFO info{};
  SNDFILE* sound = nullptr;
  {
    // libsndfile keeps the reason an open failed in one place for the whole process: files
    // checked on several threads at once (an import's workers) take turns, so each reads its own.
    static std::mutex opening;
    const std::lock_guard<std::mutex> hold(opening);
    errno = 0;
    sound = sf_open(path.c_str(), SFM_READ, &info);
    if (sound == nullptr) return whyNotOpened(quoted, sf_error(nullptr), errno);
  }
  bool complete = info.frames <= 0 || info.channels <= 0 || lastFrameReads(sound, info);
  const bool mpeg = (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG;
  if (!complete && mpeg && info.frames != SF_COUNT_MAX && info.channels <= 64) {
    info.frames = framesThatRead(sound, info.frames);
    complete = true;
  }
  sf_close(sound);

  if (info.samplerate <= 0 || info.channels <= 0)
    return quoted + " is damaged: its header gives no sample rate or no channels";
  if (info.frames <= 0) return quoted + " holds no sound";
  if (!complete) {
    if (info.frames == SF_COUNT_MAX) return quoted + " is cut short (its length cannot be read)";
    std::ostringstream why;
    why << quoted << " is cut short (its header promises "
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
  if (mpeg)
    if (const std::optional<MusicSpan> music = untrimmedMp3Span(file)) clip.frames = music->frames;
  clip.length = static_cast<double>(clip.frames) / info.samplerate;
  return clip;
}

}  // namespace audio
