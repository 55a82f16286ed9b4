// songgen: composes and renders Pulse Run's songs and writes the catalogue that lists them.
//   songgen catalogue DEFINITIONS OUTDIR [--jobs N]
//   songgen render DEFINITIONS SONG OUT.wav|OUT.ogg
//   songgen testset OUTDIR [--jobs N]
//   songgen sounds OUTDIR
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "songgen/audio_file.h"
#include "songgen/composition.h"
#include "songgen/mixer.h"
#include "songgen/parallel.h"
#include "songgen/song_definition.h"
#include "songgen/song_render.h"
#include "songgen/song_set.h"
#include "songgen/sound_effects.h"
#include "songgen/testset.h"

namespace fs = std::filesystem;
using namespace songgen;

namespace {

const char* kUsage =
    "usage: songgen catalogue DEFINITIONS OUTDIR [--jobs N]\n"
    "       songgen render DEFINITIONS SONG OUT.wav|OUT.ogg\n"
    "       songgen testset OUTDIR [--jobs N]\n"
    "       songgen sounds OUTDIR\n"
    "\n"
    "catalogue  renders every song of DEFINITIONS (tools/songgen/songs.json) to\n"
    "           OUTDIR/audio/<file>.ogg and writes OUTDIR/catalogue.json with the beat\n"
    "           map of each, exact to the sample\n"
    "render     renders one song (by index or name) to a file, for listening\n"
    "testset    writes labelled test material for beat import to OUTDIR: one .ogg and\n"
    "           one .json of its true beats per piece\n"
    "sounds     writes the game's short sounds to OUTDIR/sounds: click.ogg (a button)\n"
    "           and metronome.ogg (the audio calibration's 20 clicks at 100 BPM)\n"
    "  --jobs N  songs rendered at once (default: the processors this process may use)\n";

// jobs at 0 means --jobs was not given; the option's range starts at 1, so a user cannot ask for
// 0.
struct Args {
  std::vector<std::string> words;
  unsigned jobs = 0;
};

// Sorts the arguments into plain words and options, which may stand in any order. On false, error
// holds the reason and args may be half filled; on true, jobs is settled unless help was asked
// for.
bool parseArgs(int argc, char** argv, Args& args, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      // Help replaces the words gathered so far and ends the parsing, so a bad option after it
      // goes unnoticed.
      args.words = {"help"};
      return true;
    }
    if (a == "--jobs") {
      if (i + 1 >= argc) {
        error = "--jobs needs a number";
        return false;
      }
      try {
        // stoi throws when there is no number or it does not fit an int, and the range test throws
        // too, so these cases share one message. The index has already moved on by then, which is
        // why argv[i] in that message is the value and not "--jobs".
        const int n = std::stoi(argv[++i]);
        if (n < 1 || n > 256) throw std::out_of_range("jobs");
        args.jobs = static_cast<unsigned>(n);
      } catch (...) {
        error = std::string("--jobs takes a number from 1 to 256, not '") + argv[i] + "'";
        return false;
      }
    } else if (a.size() > 1 && a[0] == '-') {
      error = "unknown option " + a;
      return false;
    } else {
      // A lone "-" lands here as well, since the option test wants more than one character.
      args.words.push_back(a);
    }
  }
  if (args.jobs == 0) args.jobs = availableProcessors();
  return true;
}

// Ends the program with status 1 when the definitions cannot be loaded, so the commands that call
// it need no error path of their own.
std::vector<SongDefinition> definitionsOrExit(const std::string& file) {
  auto loaded = loadDefinitions(file);
  if (auto* error = std::get_if<std::string>(&loaded)) {
    std::cerr << "songgen: " << *error << "\n";
    std::exit(1);
  }
  return std::get<std::vector<SongDefinition>>(std::move(loaded));
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Seconds are cut, not rounded: 125.9 gives 2:05.
std::string minutes(double seconds) {
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", static_cast<int>(seconds) / 60,
                static_cast<int>(seconds) % 60);
  return text;
}

// The songs are rendered and written by writeSongSet; what follows is reporting. All its errors
// are printed before giving status 1, and the table appears only when there were none.
int catalogueCommand(const std::string& definitions, const fs::path& out, unsigned jobs) {
  const auto start = std::chrono::steady_clock::now();
  const std::vector<SongDefinition> songs = definitionsOrExit(definitions);
  const SongSetResult result = writeSongSet(songs, out, jobs);
  for (const std::string& e : result.errors) std::cerr << "songgen: " << e << "\n";
  if (!result.errors.empty()) return 1;
  for (std::size_t i = 0; i < songs.size(); ++i) {
    const SongDefinition& s = songs[i];
    // The results are read by the same index as the definitions, so the two lists have to stay in
    // the same order.
    const RenderedSong& r = result.songs[i];
    // The string made by minutes() is a temporary that lives until the printf call is over, so its
    // c_str() may be passed straight in.
    std::printf(
        "%2zu  %-17s %-9s %-7s %3.0f BPM  %-9s %3zu beats, %3zu kept at distanceBeat %.2f\n", i,
        s.name.c_str(), s.style->name, s.typeSong.c_str(), s.tempo,
        s.placeholder() ? "no audio" : minutes(r.seconds).c_str(), r.pieces, r.kept,
        static_cast<double>(s.distanceBeat));
  }
  std::printf("songgen: %zu songs in %.1f s on %u threads, written to %s\n", songs.size(),
              secondsSince(start), jobs, out.string().c_str());
  return 0;
}

// The song and the extension are both checked before composing, so a mistyped argument fails
// straight away and not after the slow work.
int renderCommand(const std::string& definitions, const std::string& which, const fs::path& file) {
  const std::vector<SongDefinition> songs = definitionsOrExit(definitions);
  const SongDefinition* song = nullptr;
  for (std::size_t i = 0; i < songs.size(); ++i) {
    // A song matches by its exact name or by its index written plainly, "7" but not "07". The loop
    // does not stop at a match, so the last one wins: a song named "2" at index 5 is taken before
    // the song at index 2.
    if (songs[i].name == which || std::to_string(i) == which) song = &songs[i];
  }
  if (!song) {
    std::cerr << "songgen: no song '" << which << "' in " << definitions << "\n";
    return 1;
  }
  if (file.extension() != ".wav" && file.extension() != ".ogg") {
    std::cerr << "songgen: " << file << " must end in .wav or .ogg\n";
    return 1;
  }
  const Composition c = compose(*song);
  MasterReport report;
  StereoBuffer sound = mixSong(c, &report);
  std::vector<std::uint8_t> bytes;
  // Ogg streams carry a serial number, taken here from the song, while WAV has none. peak is
  // needed for the call alone; the line printed at the end shows the mixer's figure from report.
  if (file.extension() == ".ogg") {
    float peak = 0.0f;
    bytes = encodeWithoutClipping(sound, streamSerial(*song), peak);
  } else {
    auto encoded = encodeAudio(sound, AudioFormat::Wav);
    if (auto* error = std::get_if<std::string>(&encoded)) {
      std::cerr << "songgen: " << *error << "\n";
      return 1;
    }
    // The error case has returned above, so the variant holds the bytes and they can be moved out
    // without a copy.
    bytes = std::get<std::vector<std::uint8_t>>(std::move(encoded));
  }
  if (std::string e = writeFileAtomically(file, bytes); !e.empty()) {
    std::cerr << "songgen: " << e << "\n";
    return 1;
  }
  // frames counts samples per channel, so 441000 of them print as 10.0 s.
  std::printf("%s: %.1f s, %zu notes, %zu beats; gain %+.1f dB, limiter %.1f dB, peak %.3f\n",
              song->name.c_str(), static_cast<double>(c.frames) / kSampleRate, c.notes.size(),
              c.beats.size(), report.gainDb, report.deepestCutDb, static_cast<double>(report.peak));
  return 0;
}

// As with the catalogue, every error is printed before the command fails, and the list of pieces
// follows only a clean write.
int testsetCommand(const fs::path& out, unsigned jobs) {
  const std::vector<std::string> errors = writeTestSet(out, jobs);
  for (const std::string& e : errors) std::cerr << "songgen: " << e << "\n";
  if (!errors.empty()) return 1;
  for (const TestPiece& p : testPieces())
    std::printf("%-14s %s\n", p.file.c_str(), p.description.c_str());
  std::printf("songgen: test set written to %s\n", out.string().c_str());
  return 0;
}

int soundsCommand(const fs::path& out) {
  struct Sound {
    const char* file;
    StereoBuffer sound;
  };
  // The calibration screen counts on these figures: 20 clicks at 100 BPM after one beat.
  const Sound sounds[] = {{"click.ogg", buttonClick()},
                          {"metronome.ogg", metronome(100.0, 20).sound}};
  // The two files get different serials, 9001 for the click and 9002 for the metronome, and the
  // same ones on every run.
  std::uint32_t serial = 9001;
  for (const Sound& s : sounds) {
    auto encoded = encodeAudio(s.sound, AudioFormat::OggVorbis, serial++);
    if (auto* e = std::get_if<std::string>(&encoded)) {
      std::cerr << "songgen: " << s.file << ": " << *e << "\n";
      return 1;
    }
    // Repeated for each sound, which does no harm: an existing folder is left as it is. The folder
    // has to be there before the temporary file is opened in it.
    fs::create_directories(out / "sounds");
    const auto& bytes = std::get<std::vector<std::uint8_t>>(encoded);
    if (std::string e = writeFileAtomically(out / "sounds" / s.file, bytes); !e.empty()) {
      std::cerr << "songgen: " << e << "\n";
      return 1;
    }
  }
  std::printf("songgen: sounds written to %s\n", (out / "sounds").string().c_str());
  return 0;
}

}  // namespace

// Exit status: 0 when the command succeeded or help was asked for, 1 when a command failed, 2 when
// the command line was not understood.
int main(int argc, char** argv) {
  Args args;
  std::string error;
  if (!parseArgs(argc, argv, args, error)) {
    std::cerr << "songgen: " << error << "\n" << kUsage;
    return 2;
  }
  const auto& w = args.words;
  // The plain word "help" works like --help, because parseArgs reduces that option to this same
  // single word.
  if (w.size() == 1 && w[0] == "help") {
    std::cout << kUsage;
    return 0;
  }
  // A command is matched by its name together with its word count, the name included, so a missing
  // or extra word falls through to the usage text. --jobs is accepted with render and sounds too
  // but changes nothing there.
  if (w.size() == 3 && w[0] == "catalogue") return catalogueCommand(w[1], w[2], args.jobs);
  if (w.size() == 4 && w[0] == "render") return renderCommand(w[1], w[2], w[3]);
  if (w.size() == 2 && w[0] == "testset") return testsetCommand(w[1], args.jobs);
  if (w.size() == 2 && w[0] == "sounds") return soundsCommand(w[1]);
  std::cerr << kUsage;
  return 2;
}
