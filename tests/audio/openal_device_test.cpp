// The OpenAL device on a loopback device: streamed and in-memory clips come out sample for sample
// where they should, through seeks, loops and the clip's end, at their own level under the
// master's headroom; the song clock follows, never below what was heard across a pause, and a lost
// device plays on silent.
#include "audio/openal_device.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 44100;
constexpr int kBlock = 512;  // frames rendered per call, as a small mixing period

// A silent stereo WAV with a one-sample spike on the left at every `every` frames from 0.
engine::AudioClipRef spikes(const fs::path& path, double seconds, int every) {
  const auto frames = static_cast<sf_count_t>(seconds * kRate);
  std::vector<short> samples(static_cast<std::size_t>(frames * 2), 0);
  for (sf_count_t f = 0; f < frames; f += every) samples[static_cast<std::size_t>(f * 2)] = 20000;
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  sf_writef_short(file, samples.data(), frames);
  sf_close(file);
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = path.stem().string();
  clip->path = path.string();
  clip->sampleRate = kRate;
  clip->channels = 2;
  clip->frames = frames;
  clip->length = static_cast<double>(frames) / kRate;
  return clip;
}

class OpenAlDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    device_ = audio::OpenAlDevice::openLoopback(
        kRate, [this](const std::string& line) { messages_.push_back(line); }, error);
    if (!device_) GTEST_SKIP() << error;
    device_->setClock([this] { return static_cast<double>(rendered_) / kRate + steadyAhead_; });
  }

  // Renders `seconds` in blocks, updating the device after each like a frame; returns the frames
  // (counted from the first rendered now) where a left-channel spike came out.
  std::vector<long> render(double seconds) {
    std::vector<long> found;
    std::vector<std::int16_t> block(kBlock * 2);
    const long blocks = std::lround(seconds * kRate / kBlock);
    const long start = rendered_;
    for (long b = 0; b < blocks; ++b) {
      device_->renderLoopback(block.data(), kBlock);
      for (int f = 0; f < kBlock; ++f)
        if (block[static_cast<std::size_t>(f * 2)] > 10000) found.push_back(rendered_ + f - start);
      rendered_ += kBlock;
      device_->update(static_cast<double>(kBlock) / kRate);
      positions_.push_back(voice_ ? voice_->position() : 0.0);
    }
    return found;
  }

  std::unique_ptr<engine::AudioVoice>& voiceFor(engine::AudioClipRef clip) {
    voice_ = device_->createVoice();
    voice_->setClip(std::move(clip));
    return voice_;
  }

  test_support::TempFolder dir_{"pulserun-openal"};
  std::unique_ptr<audio::OpenAlDevice> device_;
  std::unique_ptr<engine::AudioVoice> voice_;
  std::vector<std::string> messages_;
  std::vector<double> positions_;
  long rendered_ = 0;
  double steadyAhead_ = 0.0;  // steady time that passed with nothing rendered
};

// Spikes `step` apart from `first`, as they come out: the mixer delays every sample by the same
// few frames (its resampler's history), well under a millisecond or two.
constexpr long kMixerDelay = 44;

std::vector<long> every(long first, long step, long count) {
  std::vector<long> v;
  for (long i = 0; i < count; ++i) v.push_back(first + i * step + kMixerDelay);
  return v;
}

TEST_F(OpenAlDeviceTest, AStreamedSongComesOutWhereItShouldThroughSeeksAndItsEnd) {
  // 6 s with a spike every 0.5 s: longer than the in-memory limit, so it streams through many
  // buffers.
  auto& voice = voiceFor(spikes(dir_ / "song.wav", 6.0, kRate / 2));
  voice->play();
  EXPECT_EQ(render(2.0), every(0, kRate / 2, 4));
  EXPECT_NEAR(voice->position(), 2.0, 0.03);

  // Seek to 3.25 s: the next spike, the one at 3.5 s, comes 0.25 s later.
  voice->setPosition(3.25);
  EXPECT_NEAR(voice->position(), 3.25, 1e-3);
  const std::vector<long> afterSeek = render(1.0);
  ASSERT_FALSE(afterSeek.empty());
  EXPECT_EQ(afterSeek.front(), kRate / 4 + kMixerDelay);

  // The clip ends at 6 s: the voice stops and goes back to the start.
  render(2.0);
  EXPECT_FALSE(voice->playing());
  EXPECT_DOUBLE_EQ(voice->position(), 0.0);
  EXPECT_THAT(messages_, ::testing::IsEmpty());
}

TEST_F(OpenAlDeviceTest, ASoundComesOutAtItsOwnLevelUnderTheMastersHeadroom) {
  auto& voice = voiceFor(spikes(dir_ / "song.wav", 6.0, kRate / 2));
  voice->play();
  std::vector<std::int16_t> block(kBlock * 2);
  int loudest = 0;
  for (int b = 0; b < kRate / kBlock; ++b) {
    device_->renderLoopback(block.data(), kBlock);
    for (std::int16_t s : block) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
  }
  EXPECT_NEAR(loudest, 20000 * audio::OpenAlDevice::kMasterGain, 2.0);  // (and dither)
}

TEST_F(OpenAlDeviceTest, TheSongClockFollowsTheSoundAndNeverRunsBackwards) {
  auto& voice = voiceFor(spikes(dir_ / "song.wav", 8.0, kRate));
  voice->play();
  render(7.0);
  for (std::size_t i = 1; i < positions_.size(); ++i)
    ASSERT_GE(positions_[i], positions_[i - 1]) << "block " << i;
  // After the first second, within 2 ms of what has been rendered (the loopback adds no latency).
  for (std::size_t i = 100; i < positions_.size(); ++i) {
    const double rendered = static_cast<double>((i + 1) * kBlock) / kRate;
    ASSERT_NEAR(positions_[i], rendered, 0.002) << "block " << i;
  }
}

TEST_F(OpenAlDeviceTest, AfterAPauseAndResumeTheSongClockNeverReadsBelowWhatWasHeard) {
  auto& voice = voiceFor(spikes(dir_ / "song.wav", 8.0, kRate));
  voice->play();
  render(2.0);
  // A frame in which the mixer did not move: the clock runs on a little ahead of the sound's
  // offset, and the game pauses there.
  steadyAhead_ = 0.03;
  device_->update(0.03);
  const double offset = audio::OpenAlDevice::rawPosition(*voice);
  voice->pause();
  const double heard = voice->position();
  ASSERT_GT(heard, offset + 0.02);
  render(0.5);
  EXPECT_DOUBLE_EQ(voice->position(), heard) << "held while paused";
  voice->play();
  EXPECT_GE(voice->position(), heard) << "at once";
  positions_.clear();
  render(1.0);
  for (std::size_t i = 0; i < positions_.size(); ++i)
    ASSERT_GE(positions_[i], i ? positions_[i - 1] : heard) << "block " << i;
}

TEST_F(OpenAlDeviceTest, ShortSoundsPlayFromMemoryAndLoop) {
  // 1 s, looping, a spike every 0.25 s: four spikes a second, on and on.
  auto& voice = voiceFor(spikes(dir_ / "click.wav", 1.0, kRate / 4));
  voice->setLoop(true);
  voice->play();
  EXPECT_EQ(render(2.0), every(0, kRate / 4, 8));
  EXPECT_TRUE(voice->playing());
  voice->pause();
  const double held = voice->position();
  EXPECT_THAT(render(0.5), ::testing::IsEmpty());
  EXPECT_DOUBLE_EQ(voice->position(), held);
}

TEST_F(OpenAlDeviceTest, MutingSilencesTheSoundButNotTheSong) {
  auto& voice = voiceFor(spikes(dir_ / "song.wav", 6.0, kRate / 2));
  voice->play();
  device_->setMuted(true);
  EXPECT_THAT(render(1.0), ::testing::IsEmpty());
  EXPECT_NEAR(voice->position(), 1.0, 0.03) << "the song goes on";
  device_->setMuted(false);
  EXPECT_FALSE(render(1.0).empty()) << "heard again (the gain ramps up over the first moments)";
}

TEST_F(OpenAlDeviceTest, EachCategoryFollowsItsOwnVolume) {
  auto& voice = voiceFor(spikes(dir_ / "song.wav", 6.0, kRate / 2));
  voice->setCategory(engine::AudioCategory::Effects);
  voice->play();
  device_->setCategoryVolume(engine::AudioCategory::Music, 0.0f);
  EXPECT_EQ(render(1.0).size(), 2u) << "the music's volume leaves an effect alone";
  device_->setCategoryVolume(engine::AudioCategory::Effects, 0.0f);
  render(0.1);  // the gain ramps down
  EXPECT_THAT(render(1.0), ::testing::IsEmpty());
}

TEST_F(OpenAlDeviceTest, ALostDevicePlaysOnSilentAndSaysSoOnce) {
  auto& voice = voiceFor(spikes(dir_ / "song.wav", 6.0, kRate / 2));
  voice->play();
  render(1.0);
  device_->declareLost("the sound device was disconnected");
  device_->declareLost("the sound device was disconnected");
  EXPECT_THAT(render(1.0), ::testing::IsEmpty()) << "no sound once the device is gone";
  EXPECT_NEAR(voice->position(), 2.0, 0.03) << "the position goes on with real time";
  EXPECT_TRUE(voice->playing());
  EXPECT_THAT(messages_, ::testing::ElementsAre("the sound device was disconnected; the game goes "
                                                "on without sound"));
}

// A song file broken or cut short after the catalogue read it: the song plays on without its
// sound, on the game's clock, so the run it times neither stalls nor jumps back to 0.
TEST_F(OpenAlDeviceTest, AFileThatIsNotAudioIsReportedAndPlaysOnSilent) {
  const fs::path bad = dir_ / "bad.ogg";
  std::ofstream(bad) << "not audio at all";
  auto clip = std::make_shared<engine::AudioClip>();
  clip->path = bad.string();
  clip->length = 10.0;
  auto& voice = voiceFor(clip);
  voice->play();
  EXPECT_THAT(render(1.0), ::testing::IsEmpty());
  EXPECT_TRUE(voice->playing());
  EXPECT_NEAR(voice->position(), 1.0, 0.03);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_THAT(messages_[0], ::testing::HasSubstr("cannot open '" + bad.string() + "' as audio"));
  EXPECT_THAT(messages_[0], ::testing::HasSubstr("plays on without sound"));
}

TEST_F(OpenAlDeviceTest, AFileCutShortAfterLoadingPlaysOnSilentFromWhereItStopped) {
  const fs::path song = dir_ / "song.wav";
  engine::AudioClipRef clip = spikes(song, 4.0, kRate / 2);  // its length read whole: 4 s
  // Cut to 1.5 s of sound (a 44-byte header, then 4 bytes a stereo frame).
  fs::resize_file(song, 44 + static_cast<std::uintmax_t>(1.5 * kRate) * 4);
  auto& voice = voiceFor(clip);
  voice->play();
  const std::vector<long> heard = render(3.0);
  ASSERT_FALSE(heard.empty());
  EXPECT_LT(heard.back(), 1.6 * kRate) << "what the file still holds is played";
  EXPECT_TRUE(voice->playing());
  EXPECT_NEAR(voice->position(), 3.0, 0.05) << "the position goes on with the game";
  for (std::size_t i = 1; i < positions_.size(); ++i)
    ASSERT_GE(positions_[i], positions_[i - 1] - 1e-6) << "never back, at block " << i;
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_THAT(messages_[0], ::testing::HasSubstr("cannot be read past 1.5 s"));
  render(1.2);
  EXPECT_FALSE(voice->playing()) << "it ends at its length";
}

}  // namespace
