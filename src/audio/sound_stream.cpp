/*
 * Pulls 16-bit samples out of an audio file through one libsndfile handle. open() reads the header
 * and fixes the output layout, after which read() decodes onward from next_ and seek() moves it.
 * next_ and the library's own file position must move together, because read() works out from
 * next_ alone where the song ends or wraps.
 */
#include "audio/sound_stream.h"

#include <sndfile.h>

#include <algorithm>

namespace audio {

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
  // From here the stream owns the handle, so the early return below closes it too.
  s->file_->handle = handle;
  if (info.samplerate <= 0 || info.channels <= 0) {
    error = "cannot open '" + path + "' as audio: the header gives no sample rate or no channels";
    return nullptr;
  }
  // Decoded floats are scaled to the 16-bit range and clipped, not wrapped.
  sf_command(handle, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
  s->sampleRate_ = info.samplerate;
  s->fileChannels_ = info.channels;
  s->outputChannels_ = info.channels == 1 ? 1 : 2;
  s->frames_ = info.frames;
  return s;
}

SoundStream::~SoundStream() = default;

void SoundStream::seek(std::int64_t frame) {
  next_ = std::clamp<std::int64_t>(frame, 0, frames_);
  sf_seek(file_->handle, next_, SEEK_SET);
}

std::int64_t SoundStream::read(std::int64_t frames, bool loop, std::vector<std::int16_t>& out) {
  out.clear();
  std::int64_t done = 0;
  while (done < frames) {
    if (next_ >= frames_) {
      // Without the check for zero frames, looping over a file with no sound would spin forever.
      if (!loop || frames_ == 0) break;
      seek(0);
    }
    // A request never crosses the end: 1000 frames wanted at frame 47900 of 48000 decode 100,
    // wrap, then decode 900.
    const std::int64_t want = std::min(frames - done, frames_ - next_);
    scratch_.resize(static_cast<std::size_t>(want * fileChannels_));
    const sf_count_t got = sf_readf_short(file_->handle, scratch_.data(), want);
    if (got <= 0) {
      // The header promised more than the file holds (a cut file): treat it as the end.
      frames_ = next_;
      continue;
    }
    next_ += got;
    for (sf_count_t f = 0; f < got; ++f) {
      const std::int16_t* in = &scratch_[static_cast<std::size_t>(f * fileChannels_)];
      if (fileChannels_ <= 2) {
        out.insert(out.end(), in, in + outputChannels_);
      } else {
        // Fold: even channels left, odd right, averaged.
        int left = 0, right = 0, nl = 0, nr = 0;
        // With six channels, 0, 2 and 4 go left and 1, 3 and 5 right. This branch has at least
        // three channels, so neither count is zero.
        for (int c = 0; c < fileChannels_; ++c)
          (c % 2 == 0 ? (left += in[c], ++nl) : (right += in[c], ++nr));
        out.push_back(static_cast<std::int16_t>(left / nl));
        out.push_back(static_cast<std::int16_t>(right / nr));
      }
    }
    done += got;
  }
  return done;
}

}  // namespace audio
