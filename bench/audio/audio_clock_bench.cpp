// Figures of the window's sound on OpenAL Soft's real mixer (run with ALSOFT_DRIVERS=null where
// there is no sound card): how far the song clock strays from the sound over a song, how much CPU
// the sound takes per second of music, and the resident memory while a 10-minute song streams.
//
//   ALSOFT_DRIVERS=null ./build/release/pulserun_audio_bench [--seconds S]
#include <sndfile.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "audio/openal_device.h"

namespace fs = std::filesystem;

namespace {

// Readings come from a monotonic clock, so changes to the system time cannot bend a measurement;
// only the difference between two readings means anything.
double steadyNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// User plus system time of the whole process, so work done on the mixer's own thread is counted
// along with the caller's.
double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// VmHWM is the kernel's high-water mark in kB. It does not fall when memory is freed, so a later
// reading includes earlier peaks. Gives -1 when the line is absent.
long peakResidentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// A song-like stereo WAV of `seconds`: a tone with a click on every beat at 120 BPM.
engine::AudioClipRef writeSong(const fs::path& path, double seconds) {
  constexpr int kRate = 44100;
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  const auto frames = static_cast<sf_count_t>(seconds * kRate);
  // One second of interleaved stereo, 88200 samples, reused for every block so that memory stays
  // flat however long the song is.
  std::vector<short> block(static_cast<std::size_t>(kRate) * 2);
  for (sf_count_t start = 0; start < frames; start += kRate) {
    const sf_count_t n = std::min<sf_count_t>(kRate, frames - start);
    for (sf_count_t f = 0; f < n; ++f) {
      const sf_count_t at = start + f;
      // The phase comes from the frame's place in the whole song, not in the block, so the tone
      // runs on without a jump at block edges.
      const double tone = 3000.0 * std::sin(2.0 * M_PI * 220.0 * static_cast<double>(at) / kRate);
      // A beat falls every 22050 frames (0.5 s) and its click lasts 200 frames, about 4.5 ms, in
      // the left channel only. Tone and click peak at 15000 together, within a short's range.
      const double click = (at % (kRate / 2)) < 200 ? 12000.0 : 0.0;
      block[static_cast<std::size_t>(f * 2)] = static_cast<short>(tone + click);
      block[static_cast<std::size_t>(f * 2 + 1)] = static_cast<short>(tone);
    }
    sf_writef_short(file, block.data(), n);
  }
  sf_close(file);
  // The clip gets the path and format figures but no samples.
  auto clip = std::make_shared<engine::AudioClip>();
  clip->path = path.string();
  clip->sampleRate = kRate;
  clip->channels = 2;
  clip->frames = frames;
  clip->length = seconds;
  return clip;
}

// Sorts its own copy and truncates the index: with 10 values, p = 0.99 gives 8.91, so index 8, the
// second largest. Only p = 1 reaches the maximum.
double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 30.0;
  // Stopping one short of the end guarantees that a value follows the flag; if the flag is
  // repeated, the last one wins.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::stod(argv[i + 1]);

  std::string error;
  auto device =
      audio::OpenAlDevice::open([](const std::string& line) { std::puts(line.c_str()); }, error);
  if (!device) {
    std::fprintf(stderr, "audio bench: %s (set ALSOFT_DRIVERS=null without a sound card)\n",
                 error.c_str());
    return 2;
  }
  const fs::path folder = fs::temp_directory_path() / "pulserun-audio-bench";
  fs::create_directories(folder);
  std::printf("writing a 10-minute test song...\n");
  engine::AudioClipRef song = writeSong(folder / "ten-minutes.wav", 600.0);

  auto voice = device->createVoice();
  voice->setClip(song);
  // Read after the song is written, so the peak of generating it is already in this baseline.
  const long residentBefore = peakResidentKiB();
  const double cpuStart = cpuSeconds();
  voice->play();
  const double start = steadyNow();
  std::vector<double> smoothedError, rawError;
  int backwards = 0;
  double previous = -1.0;
  for (double now = start; now - start < seconds; now = steadyNow()) {
    device->update(1.0 / 60);
    const double smoothed = voice->position();
    const double heard = now - start;  // the null mixer runs at exactly real time
    if (smoothed < previous) ++backwards;
    previous = smoothed;
    // The first second is kept out of the error figures, though backward steps are counted from
    // the start.
    if (now - start > 1.0) {
      smoothedError.push_back(smoothed - heard);
      rawError.push_back(audio::OpenAlDevice::rawPosition(*voice) - heard);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(16667));
  }
  const double cpu = cpuSeconds() - cpuStart;

  // The mixer's fixed latency is one constant; what matters is how the clock strays around it.
  auto spread = [](std::vector<double> errors, double& p50, double& p99, double& worst) {
    // Errors of 20, 21 and 25 ms have centre 21 and become 1, 0 and 4, so p50 is 1 ms and the
    // worst 4 ms.
    const double centre = percentile(errors, 0.5);
    for (double& e : errors) e = std::fabs(e - centre);
    p50 = percentile(errors, 0.5) * 1000.0;
    p99 = percentile(errors, 0.99) * 1000.0;
    worst = percentile(errors, 1.0) * 1000.0;
  };
  double s50, s99, sMax, r50, r99, rMax;
  spread(smoothedError, s50, s99, sMax);
  spread(rawError, r50, r99, rMax);
  std::printf(
      "song clock over %.0f s (%zu frames): error p50 %.2f ms, p99 %.2f ms, max %.2f ms, "
      "backwards %d times\n",
      seconds, smoothedError.size(), s50, s99, sMax, backwards);
  std::printf("raw device offset for comparison: p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", r50, r99,
              rMax);
  std::printf("audio CPU: %.2f ms per second of music (the mixer thread and the stream refills)\n",
              cpu / seconds * 1000.0);
  std::printf("resident memory streaming a 10-minute song: peak %.1f MB (%.1f MB before playing)\n",
              static_cast<double>(peakResidentKiB()) / 1024.0,
              static_cast<double>(residentBefore) / 1024.0);
  fs::remove_all(folder);
  return 0;
}
