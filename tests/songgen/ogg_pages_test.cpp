// Rewriting Ogg serial numbers: the stream stays valid (checksums, decoding) and a buffer that is
// not whole Ogg pages is refused with a reason.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "songgen/audio_file.h"
#include "songgen/ogg_pages.h"

using ::testing::HasSubstr;
using namespace songgen;

namespace {

// Encodes a one-second tone as Ogg Vorbis, rewrites its serial number in place and walks the pages
// by hand to check the result. The rewrite returns an empty string on success and a reason on
// failure, so both tests compare its text. The damaged inputs are cut or joined from the same
// tone.
std::vector<std::uint8_t> tone() {
  StereoBuffer sound(kSampleRate);
  for (std::size_t i = 0; i < sound.frames(); ++i) {
    sound.left[i] = sound.right[i] = 0.3f * std::sin(static_cast<float>(i) * 0.06f);
  }
  return std::get<std::vector<std::uint8_t>>(encodeAudio(sound, AudioFormat::OggVorbis, 77));
}

TEST(OggPages, TheRewrittenStreamIsValidOgg) {
  std::vector<std::uint8_t> bytes = tone();
  ASSERT_EQ(rewriteOggSerial(bytes, 0xC0FFEE), "");
  const std::vector<std::uint32_t> serials = oggSerials(bytes);
  ASSERT_GE(serials.size(), 3u);
  for (std::uint32_t s : serials) EXPECT_EQ(s, 0xC0FFEEu);

  // Every page's checksum matches its bytes (with the checksum field read as zero).
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::vector<std::uint8_t> page;
    // Byte 26 holds the number of segments and the bytes from 27 on their lengths. Two segments of
    // 255 and 10 bytes give a page of 27 + 2 + 265 = 294 bytes.
    const std::size_t segments = bytes[at + 26];
    std::size_t length = 27 + segments;
    for (std::size_t k = 0; k < segments; ++k) length += bytes[at + 27 + k];
    // A copy, because the checksum field is zeroed below and `bytes` must stay whole for decoding.
    page.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
    // The checksum is little-endian. The top byte is made unsigned before the shift, as a value of
    // 128 or more would not fit in an int.
    const std::uint32_t stored =
        page[22] | page[23] << 8 | page[24] << 16 | static_cast<std::uint32_t>(page[25]) << 24;
    std::memset(&page[22], 0, 4);
    EXPECT_EQ(oggCrc(page.data(), page.size()), stored) << "page at byte " << at;
    at += length;
  }
  auto decoded = decodeAudio(bytes);
  ASSERT_TRUE(std::holds_alternative<StereoBuffer>(decoded)) << std::get<std::string>(decoded);
  EXPECT_EQ(std::get<StereoBuffer>(decoded).frames(), static_cast<std::size_t>(kSampleRate));
}

TEST(OggPages, ABufferThatIsNotWholePagesIsRefused) {
  const std::vector<std::uint8_t> good = tone();
  std::vector<std::uint8_t> other = tone();
  // The same tone under serial 5, so that joined behind `good` it reads as another stream,
  // starting at byte good.size().
  ASSERT_EQ(rewriteOggSerial(other, 5), "");
  std::vector<std::uint8_t> twoStreams = good;
  twoStreams.insert(twoStreams.end(), other.begin(), other.end());
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::string message;
  };
  // Dropping ten bytes leaves the last page shorter than its own header says; the offset in that
  // message is left open.
  const Case cases[] = {
      {{}, "the Ogg stream is empty"},
      {std::vector<std::uint8_t>(good.begin(), good.end() - 10), "no whole Ogg page at byte"},
      {{'R', 'I', 'F', 'F', 0, 0, 0, 0}, "no whole Ogg page at byte 0"},
      {twoStreams, "a second Ogg stream starts at byte " + std::to_string(good.size())},
  };
  for (const Case& c : cases) {
    // The rewrite works on the buffer it is given, and the case is const.
    std::vector<std::uint8_t> bytes = c.bytes;
    EXPECT_THAT(rewriteOggSerial(bytes, 1), HasSubstr(c.message));
  }
}

}  // namespace
