#include "audio/mp3_priming.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace audio {

namespace {

// mpg123's own delay: the synthesis filter bank's, in every MP3 decoder.
constexpr std::int64_t kDecoderDelay = 529;
// An ID3v2 tag's header, and the most of a tag read to find the comment in.
constexpr std::size_t kTagHeader = 10;
constexpr std::size_t kLargestTagRead = 1 << 20;

// The size of the tag after its header: four bytes of seven bits each.
std::size_t tagSize(std::string_view header) {
  std::size_t size = 0;
  for (std::size_t i = 6; i < kTagHeader; ++i)
    size = (size << 7) | (static_cast<unsigned char>(header[i]) & 0x7f);
  return size;
}

}  // namespace

std::optional<ItunesPriming> readItunesPriming(std::string_view fileStart) {
  if (fileStart.size() < kTagHeader || fileStart.substr(0, 3) != "ID3") return std::nullopt;
  const std::string_view tag = fileStart.substr(kTagHeader, tagSize(fileStart));
  // The comment's description, then its text (Latin-1, as iTunes writes it).
  const std::string_view marker("iTunSMPB\0", 9);
  const std::size_t at = tag.find(marker);
  if (at == std::string_view::npos) return std::nullopt;
  std::array<std::int64_t, 4> words{};
  std::size_t read = 0;
  std::size_t i = at + marker.size();
  while (read < words.size() && i < tag.size()) {
    const char c = tag[i];
    if (c == ' ') {
      ++i;
      continue;
    }
    if (!std::isxdigit(static_cast<unsigned char>(c))) break;
    std::size_t end = i;
    std::uint64_t value = 0;
    while (end < tag.size() && end - i < 16 &&
           std::isxdigit(static_cast<unsigned char>(tag[end]))) {
      const char digit = static_cast<char>(std::tolower(static_cast<unsigned char>(tag[end++])));
      value =
          value * 16 + static_cast<std::uint64_t>(digit <= '9' ? digit - '0' : digit - 'a' + 10);
    }
    words[read++] = static_cast<std::int64_t>(value & 0x7fffffffffffffffull);
    i = end;
  }
  // Figures past a year of sound are no song's (and would overflow when added up).
  constexpr std::int64_t kMost = std::int64_t{1} << 40;
  if (read < words.size() || words[3] <= 0 || words[1] > kMost || words[3] > kMost)
    return std::nullopt;
  return ItunesPriming{words[1], words[3]};
}

std::optional<MusicSpan> untrimmedMp3Span(const std::filesystem::path& file) {
  // The tag's header first: a file without a tag costs ten bytes.
  std::ifstream in(file, std::ios::binary);
  std::string start(kTagHeader, '\0');
  in.read(start.data(), static_cast<std::streamsize>(start.size()));
  if (in.gcount() != static_cast<std::streamsize>(kTagHeader) || start.rfind("ID3", 0) != 0)
    return std::nullopt;
  start.resize(kTagHeader + std::min(tagSize(start), kLargestTagRead));
  in.read(start.data() + kTagHeader, static_cast<std::streamsize>(start.size() - kTagHeader));
  start.resize(kTagHeader + static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  const std::optional<ItunesPriming> priming = readItunesPriming(start);
  if (!priming) return std::nullopt;

  SF_INFO info{};
  std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> sound(sf_open(file.c_str(), SFM_READ, &info),
                                                    sf_close);
  if (!sound || (info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_MPEG || info.channels <= 0)
    return std::nullopt;
  // Counted by decoding: only what the decoder gives tells whether it dropped the delay itself.
  std::vector<float> chunk(static_cast<std::size_t>(16384 * info.channels));
  std::int64_t decoded = 0;
  for (sf_count_t got; (got = sf_readf_float(sound.get(), chunk.data(), 16384)) > 0;)
    decoded += got;
  const MusicSpan span{priming->delay + kDecoderDelay, priming->length};
  if (decoded < span.skip + span.frames) return std::nullopt;  // trimmed already, or not this song
  return span;
}

}  // namespace audio
