/*
 * Converts sound between a StereoBuffer and encoded bytes in memory, with libsndfile doing the
 * coding through callbacks that treat a byte vector as a file. Encoding and decoding each keep a
 * Memory on the stack, which must outlive the open handle that points at it. Disk files are
 * touched only by writeFileAtomically and the decodeAudio that takes a path. Failures come back as
 * text; where a function returns just a string, an empty one means success.
 */
#include "songgen/audio_file.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "songgen/ogg_pages.h"

namespace songgen {
namespace {

// libsndfile's virtual I/O over a growing byte buffer.
struct Memory {
  std::vector<std::uint8_t> bytes;
  // May lie past the end of bytes after a seek: a read there gives nothing, and a write fills the
  // gap with zeros.
  sf_count_t at = 0;
};

sf_count_t memoryLength(void* user) {
  return static_cast<sf_count_t>(static_cast<Memory*>(user)->bytes.size());
}
sf_count_t memorySeek(sf_count_t offset, int whence, void* user) {
  auto* m = static_cast<Memory*>(user);
  sf_count_t to = offset;
  if (whence == SEEK_CUR) to += m->at;
  if (whence == SEEK_END) to += static_cast<sf_count_t>(m->bytes.size());
  // A target before the start is pulled to 0, not refused.
  m->at = std::max<sf_count_t>(0, to);
  return m->at;
}
sf_count_t memoryRead(void* out, sf_count_t count, void* user) {
  auto* m = static_cast<Memory*>(user);
  const auto size = static_cast<sf_count_t>(m->bytes.size());
  // With 10 bytes, the position at 8 and 4 asked for, this gives 2; the short count is how the
  // library learns of the end.
  const sf_count_t n = std::clamp<sf_count_t>(size - m->at, 0, count);
  if (n > 0) std::memcpy(out, m->bytes.data() + m->at, static_cast<std::size_t>(n));
  m->at += n;
  return n;
}
sf_count_t memoryWrite(const void* in, sf_count_t count, void* user) {
  auto* m = static_cast<Memory*>(user);
  const auto end = static_cast<std::size_t>(m->at + count);
  // Grows only when the write passes the end, so going back to overwrite a header keeps what
  // follows: 4 bytes written at 4 into a 100-byte buffer leave its size at 100.
  if (m->bytes.size() < end) m->bytes.resize(end);
  std::memcpy(m->bytes.data() + m->at, in, static_cast<std::size_t>(count));
  m->at += count;
  return count;
}
sf_count_t memoryTell(void* user) {
  return static_cast<Memory*>(user)->at;
}

}  // namespace

std::variant<std::vector<std::uint8_t>, std::string> encodeAudio(const StereoBuffer& sound,
                                                                 AudioFormat format,
                                                                 std::uint32_t serial) {
  SF_VIRTUAL_IO io{memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
  Memory memory;
  SF_INFO info{};
  info.samplerate = kSampleRate;
  info.channels = 2;
  info.format = format == AudioFormat::OggVorbis ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS)
                                                 : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &memory);
  // A failed open leaves no handle to ask, so null is passed to get the library's general error.
  if (!file) return std::string("cannot start the encoder: ") + sf_strerror(nullptr);
  if (format == AudioFormat::OggVorbis) {
    double quality = 0.45;  // about 128 kbit/s for a stereo mix
    // The quality has to be set before the first samples are written.
    sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
  }
  // libsndfile's Vorbis writer wants the sound in small blocks.
  constexpr std::size_t kBlock = 4096;
  std::vector<float> interleaved(kBlock * 2);
  for (std::size_t at = 0; at < sound.frames(); at += kBlock) {
    // The last block may be short: 10000 frames go out as 4096, 4096 and 1808.
    const std::size_t n = std::min(kBlock, sound.frames() - at);
    for (std::size_t i = 0; i < n; ++i) {
      interleaved[2 * i] = sound.left[at + i];
      interleaved[2 * i + 1] = sound.right[at + i];
    }
    if (sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(n)) !=
        static_cast<sf_count_t>(n)) {
      // The reason is copied out before the close, which ends the handle it is asked from.
      std::string why = sf_strerror(file);
      sf_close(file);
      return "the encoder stopped: " + why;
    }
  }
  // Closing writes out the rest of the stream through memoryWrite, so the bytes are complete only
  // from here on, and the serial rewrite below has to come after it.
  if (sf_close(file) != 0) return std::string("the encoder failed to finish");
  if (format == AudioFormat::OggVorbis) {
    if (std::string e = rewriteOggSerial(memory.bytes, serial); !e.empty()) return e;
  }
  // memory.bytes is a member, not a local variable, so without the move the return would copy it.
  return std::move(memory.bytes);
}

// Writes song.ogg as song.ogg.part in the same folder, so that the rename stays within one file
// system. The target itself is not touched before the rename, so a write that fails earlier leaves
// the old file in place.
std::string writeFileAtomically(const std::filesystem::path& file,
                                const std::vector<std::uint8_t>& bytes) {
  std::filesystem::path temporary = file;
  temporary += ".part";
  {
    // The inner scope closes the stream, handing on its buffered bytes, before the rename.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot write " + temporary.string() + ": " + std::strerror(errno);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) return "cannot write " + temporary.string() + ": " + std::strerror(errno);
  }
  std::error_code ec;
  std::filesystem::rename(temporary, file, ec);
  if (ec) return "cannot move " + temporary.string() + " to " + file.string() + ": " + ec.message();
  return "";
}

std::variant<StereoBuffer, std::string> decodeAudio(const std::vector<std::uint8_t>& bytes) {
  SF_VIRTUAL_IO io{memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
  Memory memory{bytes, 0};
  SF_INFO info{};
  SNDFILE* in = sf_open_virtual(&io, SFM_READ, &info, &memory);
  if (!in) return std::string("cannot decode: ") + sf_strerror(nullptr);
  if (info.channels < 1 || info.channels > 2 || info.frames <= 0) {
    sf_close(in);
    return std::string("expected one or two channels of sound");
  }
  StereoBuffer out(static_cast<std::size_t>(info.frames));
  constexpr sf_count_t kBlock = 4096;
  std::vector<float> block(kBlock * static_cast<std::size_t>(info.channels));
  std::size_t at = 0;
  for (sf_count_t n; (n = sf_readf_float(in, block.data(), kBlock)) > 0;) {
    // The second test keeps the copy inside the buffer should the decoder deliver more frames than
    // info announced.
    for (sf_count_t i = 0; i < n && at < out.frames(); ++i, ++at) {
      const std::size_t k = static_cast<std::size_t>(i) * static_cast<std::size_t>(info.channels);
      out.left[at] = block[k];
      // Mono sound goes to both channels, so callers can count on two.
      out.right[at] = info.channels == 2 ? block[k + 1] : block[k];
    }
  }
  sf_close(in);
  // If fewer frames arrived than announced, the buffer is cut to those read, so it does not end in
  // made-up silence.
  out.left.resize(at);
  out.right.resize(at);
  return out;
}

std::variant<StereoBuffer, std::string> decodeAudio(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return "cannot open " + file.string() + ": " + std::strerror(errno);
  // The extra parentheses around the first argument keep this from being read as a function
  // declaration.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  auto decoded = decodeAudio(bytes);
  if (auto* error = std::get_if<std::string>(&decoded)) return file.string() + ": " + *error;
  return decoded;
}

// The largest absolute sample of either channel, or 0 for an empty buffer; it can exceed 1, as
// float samples are not limited.
float peakOf(const StereoBuffer& sound) {
  float peak = 0.0f;
  for (std::size_t i = 0; i < sound.frames(); ++i) {
    peak = std::max({peak, std::fabs(sound.left[i]), std::fabs(sound.right[i])});
  }
  return peak;
}

}  // namespace songgen
