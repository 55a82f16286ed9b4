#include "audio/sound_stream.h"

#include "audio/mp3_priming.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

namespace audio {

namespace {

// libsndfile hands integer PCM over as the stored value over 32768 (so 16-bit samples come back
// exactly) and float data as it is.
std::int16_t toSample(float value) {
  const float scaled = value * 32768.0f;
  if (!(scaled > -32768.0f)) return -32768;  // (and NaN, from a damaged float file)
  if (scaled >= 32767.0f) return 32767;
  return static_cast<std::int16_t>(std::lrint(scaled));
}

}  // namespace

struct SoundStream::File {
  SNDFILE* handle = nullptr;
  ~File() {
    if (handle) sf_close(handle);
  }
};

std::unique_ptr<SoundStream> SoundStream::open(const std::string& path, std::string& error) {
  SF_INFO info{};
  SNDFILE* handle = sf_open(path.c_str(), SFM_READ, &info);
  if (!handle) {
    error = "cannot open '" + path + "' as audio: " + sf_strerror(nullptr);
    return nullptr;
  }
  std::unique_ptr<SoundStream> s(new SoundStream());
  s->file_ = std::make_unique<File>();
  s->file_->handle = handle;
  if (info.samplerate <= 0 || info.channels <= 0) {
    error = "cannot open '" + path + "' as audio: the header gives no sample rate or no channels";
    return nullptr;
  }
  // Integer PCM read as floats comes over 32768 (the default, said here because toSample relies
  // on it); float data is never scaled, whatever its peak.
  sf_command(handle, SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
  s->sampleRate_ = info.samplerate;
  s->fileChannels_ = info.channels;
  s->outputChannels_ = info.channels == 1 ? 1 : 2;
  s->frames_ = info.frames;
  if ((info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG) {
    if (const std::optional<MusicSpan> music = untrimmedMp3Span(path)) {
      s->skip_ = music->skip;
      s->frames_ = music->frames;
      sf_seek(handle, s->skip_, SEEK_SET);
    }
  }
  return s;
}

SoundStream::~SoundStream() = default;

void SoundStream::seek(std::int64_t frame) {
  next_ = std::clamp<std::int64_t>(frame, 0, frames_);
  sf_seek(file_->handle, next_ + skip_, SEEK_SET);
}

std::int64_t SoundStream::read(std::int64_t frames, bool loop, std::vector<std::int16_t>& out) {
  out.clear();
  std::int64_t done = 0;
  while (done < frames) {
    if (next_ >= frames_) {
      if (!loop || frames_ == 0) break;
      seek(0);
    }
    const std::int64_t want = std::min(frames - done, frames_ - next_);
    scratch_.resize(static_cast<std::size_t>(want * fileChannels_));
    const sf_count_t got = sf_readf_float(file_->handle, scratch_.data(), want);
    if (got <= 0) {
      // The header promised more than the file holds (a cut file): treat it as the end.
      frames_ = next_;
      continue;
    }
    next_ += got;
    for (sf_count_t f = 0; f < got; ++f) {
      const float* in = &scratch_[static_cast<std::size_t>(f * fileChannels_)];
      if (fileChannels_ <= 2) {
        for (int c = 0; c < outputChannels_; ++c) out.push_back(toSample(in[c]));
      } else {
        // Fold: even channels left, odd right, averaged.
        float left = 0.0f, right = 0.0f;
        int leftCount = 0, rightCount = 0;
        for (int c = 0; c < fileChannels_; ++c)
          (c % 2 == 0 ? (left += in[c], ++leftCount) : (right += in[c], ++rightCount));
        out.push_back(toSample(left / static_cast<float>(leftCount)));
        out.push_back(toSample(right / static_cast<float>(rightCount)));
      }
    }
    done += got;
  }
  return done;
}

}  // namespace audio
