// The libsndfile clip reader: what it reports about real WAV and OGG files, and the errors for
// files it cannot use.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/sndfile_clip_reader.h"
#include "support/temp_folder.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;
namespace fs = std::filesystem;

namespace {

// Writes small sound files with libsndfile and reads their headers back through readClipHeader,
// whose result holds either a clip or an error text. The tests for usable files compare the clip
// with the rate, channels and frames they asked writeSound for. The test for unusable files
// expects the text instead, opening with the path and ending in a reason.
class SndfileClipReader : public ::testing::Test {
 protected:
  // A sine tone in the given format, written with libsndfile.
  fs::path writeSound(const std::string& name, int format, int rate, int channels,
                      sf_count_t frames) {
    const fs::path path = dir_ / name;
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
    // EXPECT does not stop the function, so this return keeps a null handle away from the write
    // and close calls.
    if (file == nullptr) return path;
    // Samples are interleaved, so 11025 stereo frames need 22050 floats, while sf_writef_float
    // below is given the count in frames.
    std::vector<float> samples(static_cast<std::size_t>(frames * channels));
    for (std::size_t i = 0; i < samples.size(); ++i) {
      samples[i] = 0.25f * static_cast<float>(std::sin(0.05 * static_cast<double>(i)));
    }
    sf_writef_float(file, samples.data(), frames);
    // Closing completes the file, so it has to happen before a test reads the header.
    sf_close(file);
    return path;
  }

  test_support::TempFolder folder_;
  // Members are initialised in the order declared, so folder_ must stay above this reference to
  // its path.
  const fs::path& dir_ = folder_.path();
};

TEST_F(SndfileClipReader, DescribesAWavFile) {
  const fs::path path =
      writeSound("click track.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 2, 11025);
  const auto result = audio::readClipHeader(path);
  // The streamed std::get runs only when the assertion fails; on a good result it would throw,
  // because the variant then holds a clip.
  ASSERT_TRUE(std::holds_alternative<engine::AudioClip>(result)) << std::get<std::string>(result);
  const auto& clip = std::get<engine::AudioClip>(result);
  EXPECT_EQ(clip.name, "click track");
  EXPECT_EQ(clip.path, path.string());
  EXPECT_EQ(clip.sampleRate, 22050);
  EXPECT_EQ(clip.channels, 2);
  EXPECT_EQ(clip.frames, 11025);
  // 11025 frames at 22050 a second make 0.5 s; counting both channels' samples would wrongly give
  // 1 s.
  EXPECT_DOUBLE_EQ(clip.length, 0.5);
}

TEST_F(SndfileClipReader, DescribesAnOggVorbisFile) {
  const fs::path path = writeSound("song.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 1, 66150);
  const auto result = audio::readClipHeader(path);
  ASSERT_TRUE(std::holds_alternative<engine::AudioClip>(result)) << std::get<std::string>(result);
  const auto& clip = std::get<engine::AudioClip>(result);
  EXPECT_EQ(clip.name, "song");
  EXPECT_EQ(clip.sampleRate, 44100);
  EXPECT_EQ(clip.channels, 1);
  EXPECT_EQ(clip.frames, 66150);
  EXPECT_DOUBLE_EQ(clip.length, 1.5);
}

// An MP3 is read whatever the case of its name; a file only named .mp3 is refused like any
// other non-audio file, and quietly: the MPEG decoder's own notes never reach the terminal.
TEST_F(SndfileClipReader, TellsAnMp3FromAFileOnlyNamedSo) {
  const fs::path song =
      writeSound("song.MP3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 1, 44100);
  std::ofstream(dir_ / "notes.mp3") << "these are not sounds, only a name\n";

  testing::internal::CaptureStderr();
  const auto read = audio::readClipHeader(song);
  const auto refused = audio::readClipHeader(dir_ / "notes.mp3");
  const std::string printed = testing::internal::GetCapturedStderr();

  ASSERT_TRUE(std::holds_alternative<engine::AudioClip>(read)) << std::get<std::string>(read);
  EXPECT_EQ(std::get<engine::AudioClip>(read).sampleRate, 44100);
  ASSERT_TRUE(std::holds_alternative<std::string>(refused));
  EXPECT_EQ(std::get<std::string>(refused),
            "'" + (dir_ / "notes.mp3").string() +
                "' is not an audio file the game can read (WAV, OGG, FLAC or MP3)");
  EXPECT_EQ(printed, "");
}

// In the game's words: libsndfile's own texts ("Format not recognised.", "Error in WAV file.
// No 'data' chunk marker.") say nothing a player can act on.
TEST_F(SndfileClipReader, ExplainsFilesItCannotUse) {
  std::ofstream(dir_ / "notes.ogg") << "these are not sounds\n";
  std::ofstream(dir_ / "empty.wav");
  fs::create_directories(dir_ / "folder.wav");
  const fs::path silent = writeSound("silent.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 0);
  const fs::path tone = writeSound("tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 8000);
  std::string header(40, '\0');  // cut where its sound would begin
  std::ifstream(tone, std::ios::binary).read(header.data(), 40);
  std::ofstream(dir_ / "header.wav", std::ios::binary) << header;

  struct Case {
    fs::path path;
    std::string says;
  };
  const Case cases[] = {
      {dir_ / "absent.ogg", "does not exist"},
      {dir_ / "folder.wav", "is a folder, not an audio file"},
      {dir_ / "notes.ogg", "is not an audio file the game can read (WAV, OGG, FLAC or MP3)"},
      {dir_ / "empty.wav", "is empty"},
      {dir_ / "header.wav",
       "is damaged, or is not the audio its name says: its header cannot be read (the game "
       "reads WAV, OGG, FLAC and MP3)"},
      {silent, "holds no sound"},
  };
  for (const Case& c : cases) {
    const auto result = audio::readClipHeader(c.path);
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.path;
    EXPECT_EQ(std::get<std::string>(result), "'" + c.path.string() + "' " + c.says);
  }
}

}  // namespace
